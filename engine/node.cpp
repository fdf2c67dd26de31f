/*
 * Keeps a tree of reference-counted nodes and walks it to place, colour and draw them. Setters
 * only store values and mark the cached matrix dirty; the matrix and the child order are worked
 * out again when next asked for. Entering or leaving a running scene passes down the tree and
 * resumes or pauses each node's timers and actions, which live in the Director's scheduler and
 * action manager. Walks that call overridable methods go over a retained snapshot of the children,
 * because such calls may change the tree.
 */
#include "engine/node.h"

#include <algorithm>
#include <cmath>

#include "engine/action.h"
#include "engine/director.h"
#include "engine/log.h"

namespace engine {

namespace {

constexpr float kDegreesToRadians = 3.14159265358979323846f / 180.0f;
// Shares the per-node key space of schedule(), so callers must not use this key for their own
// timers.
const char* const kUpdateKey = "@update";

// One counter for all nodes. Numbers are not reused, so siblings with equal z still have a strict
// order.
uint64_t g_nextArrival = 1;

// Adding 127 rounds to nearest instead of down: 128 * 127 = 16256 gives 64, where plain division
// gives 63. Multiplying by 255 leaves a value unchanged.
uint8_t multiplyOpacity(uint8_t a, uint8_t b) { return static_cast<uint8_t>((a * b + 127) / 255); }

Color3B multiplyColor(const Color3B& a, const Color3B& b) {
  return {multiplyOpacity(a.r, b.r), multiplyOpacity(a.g, b.g), multiplyOpacity(a.b, b.b)};
}

}  // namespace

Node::Node() = default;

// Timers go first: the callback made by scheduleUpdate() captures a raw `this` and must not
// outlive the node. Children lose their parent pointer before the release, since one that is also
// retained elsewhere lives on and would otherwise point at a destroyed node.
Node::~Node() {
  if (Director* director = Director::existing()) {
    director->actionManager().forgetTarget(this);
    director->scheduler().unscheduleAllForTarget(this);
  }
  for (Node* child : children_) {
    child->parent_ = nullptr;
    child->release();
  }
  children_.clear();
  if (userObject_) userObject_->release();
}

Node* Node::create() {
  return createAutoreleased<Node>([](Node* n) { return n->init(); });
}

// Tells whether `node` is this node or one of its ancestors, by walking up the parent chain.
// addChild() uses it to refuse a cycle, which would make the upward and downward walks endless.
bool Node::isAncestorOrSelf(const Node* node) const {
  for (const Node* p = this; p; p = p->parent_) {
    if (p == node) return true;
  }
  return false;
}

void Node::addChild(Node* child) {
  if (!child) {
    log(">> Fail! Node::addChild: null child");
    return;
  }
  // Goes through the virtual overload, so a subclass that overrides it sees these additions too.
  addChild(child, child->localZOrder_, -1);
}

void Node::addChild(Node* child, int localZOrder, int tag) {
  if (!child) {
    log(">> Fail! Node::addChild: null child");
    return;
  }
  if (child->parent_) {
    log(">> Fail! Node::addChild: the child already has a parent");
    return;
  }
  if (isAncestorOrSelf(child)) {
    log(">> Fail! Node::addChild: a node cannot be added below itself");
    return;
  }
  if (tag != -1) child->tag_ = tag;
  insertChild(child, localZOrder);
  // After the insertion, so that onEnter() already finds the parent set. Below a node that is not
  // running, the child waits for this node's own onEnter().
  if (running_) child->onEnter();
}

// Relies on addChild() having checked that the child has no parent and makes no cycle. The
// reference taken here is given back by detachChild(), removeAllChildren() or the destructor.
void Node::insertChild(Node* child, int z) {
  child->retain();
  child->parent_ = this;
  child->localZOrder_ = z;
  child->orderOfArrival_ = g_nextArrival++;
  children_.push_back(child);
  childrenSorted_ = false;
}

void Node::detachChild(Node* child, bool cleanup) {
  // Out of the list first, so a callback below that removes it again finds nothing.
  auto it = std::find(children_.begin(), children_.end(), child);
  if (it == children_.end()) return;
  children_.erase(it);
  // The callbacks still see parent() set, and the list's reference keeps the child alive through
  // them. The release comes last because it may destroy the child.
  if (child->running_) child->onExit();
  if (cleanup) child->cleanup();
  child->parent_ = nullptr;
  child->release();
}

void Node::removeChild(Node* child, bool cleanup) {
  if (!child || child->parent_ != this) return;
  detachChild(child, cleanup);
}

void Node::removeFromParent(bool cleanup) {
  if (parent_) parent_->removeChild(this, cleanup);
}

void Node::removeAllChildren(bool cleanup) {
  std::vector<Node*> old;
  // Empties the list before any callback runs. If onExit() or cleanup() removes one of these
  // children again, detachChild() does not find it, so it is released only once.
  old.swap(children_);
  for (Node* child : old) {
    if (child->running_) child->onExit();
    if (cleanup) child->cleanup();
    child->parent_ = nullptr;
    child->release();
  }
}

void Node::removeChildByTag(int tag, bool cleanup) {
  if (Node* child = getChildByTag(tag)) removeChild(child, cleanup);
}

Node* Node::getChildByTag(int tag) const {
  // Searches in drawing order, so among children with the same tag the one drawn first is
  // returned.
  for (Node* child : children()) {
    if (child->tag_ == tag) return child;
  }
  return nullptr;
}

Node* Node::getChildByName(const std::string& name) const {
  for (Node* child : children()) {
    if (child->name_ == name) return child;
  }
  return nullptr;
}

const std::vector<Node*>& Node::children() const {
  sortAllChildren();
  return children_;
}

// Const because getters and lookups call it; the list and its flag are mutable. std::sort is not
// stable, but arrival numbers differ between siblings, so the result is still fully determined.
void Node::sortAllChildren() const {
  if (childrenSorted_) return;
  std::sort(children_.begin(), children_.end(), [](const Node* a, const Node* b) {
    if (a->localZOrder_ != b->localZOrder_) return a->localZOrder_ < b->localZOrder_;
    return a->orderOfArrival_ < b->orderOfArrival_;
  });
  childrenSorted_ = true;
}

void Node::reorderChild(Node* child, int localZOrder) {
  if (!child || child->parent_ != this) return;
  child->localZOrder_ = localZOrder;
  // A new arrival number moves the child behind its siblings of equal z, even when the z order
  // itself does not change.
  child->orderOfArrival_ = g_nextArrival++;
  childrenSorted_ = false;
}

void Node::setLocalZOrder(int z) {
  if (parent_) {
    // The parent must learn of the change to mark its list unsorted; without a parent, the value
    // is just kept for a later addChild().
    parent_->reorderChild(this, z);
  } else {
    localZOrder_ = z;
  }
}

// Transform.

void Node::setPosition(float x, float y) {
  if (position_.x == x && position_.y == y) return;
  position_ = {x, y};
  markTransformDirty();
}

void Node::setAnchorPoint(const Vec2& anchor) {
  if (anchor == anchorPoint_) return;
  anchorPoint_ = anchor;
  markTransformDirty();
}

Vec2 Node::anchorPointInPoints() const {
  return {anchorPoint_.x * contentSize_.width, anchorPoint_.y * contentSize_.height};
}

void Node::setIgnoreAnchorPointForPosition(bool ignore) {
  if (ignore == ignoreAnchorPointForPosition_) return;
  ignoreAnchorPointForPosition_ = ignore;
  markTransformDirty();
}

void Node::setContentSize(const Size& size) {
  if (size == contentSize_) return;
  contentSize_ = size;
  markTransformDirty();
}

void Node::setScale(float scale) { setScale(scale, scale); }

void Node::setScale(float sx, float sy) {
  scaleX_ = sx;
  scaleY_ = sy;
  markTransformDirty();
}

void Node::setScaleX(float sx) {
  scaleX_ = sx;
  markTransformDirty();
}

void Node::setScaleY(float sy) {
  scaleY_ = sy;
  markTransformDirty();
}

void Node::setRotation(float degrees) {
  rotation_ = degrees;
  markTransformDirty();
}

void Node::setSkewX(float degrees) {
  skewX_ = degrees;
  markTransformDirty();
}

void Node::setSkewY(float degrees) {
  skewY_ = degrees;
  markTransformDirty();
}

// Rebuilds the matrix only when a setter has marked it dirty. Example: content 100 x 40, anchor
// (0.5, 0.5), scale 2, position (10, 10). The anchor is (50, 20) in points, so the local origin
// goes to (-50, -20), then (-100, -40), then (-90, -30).
const AffineTransform& Node::nodeToParentTransform() const {
  if (!transformDirty_) return transform_;
  Vec2 anchor = anchorPointInPoints();
  Vec2 place = position_;
  // Adding the anchor back makes the position that of the unscaled bottom-left corner. In the
  // example above the place becomes (60, 30) and the origin lands at (-40, -10); at scale 1 it
  // would land exactly at (10, 10).
  if (ignoreAnchorPointForPosition_) place += anchor;

  AffineTransform t = AffineTransform::translation(-anchor.x, -anchor.y);
  if (skewX_ != 0 || skewY_ != 0) {
    AffineTransform skew;
    skew.b = std::tan(skewY_ * kDegreesToRadians);
    skew.c = std::tan(skewX_ * kDegreesToRadians);
    t = t.multiply(skew);
  }
  t = t.multiply(AffineTransform::scaling(scaleX_, scaleY_));
  if (rotation_ != 0) t = t.multiply(AffineTransform::rotationClockwise(rotation_));
  t.tx += place.x;
  t.ty += place.y;
  transform_ = t;
  transformDirty_ = false;
  return transform_;
}

// Multiplies up to the root on every call. Only the single steps are cached, so a moved ancestor
// needs no notice to its descendants.
AffineTransform Node::nodeToWorldTransform() const {
  AffineTransform t = nodeToParentTransform();
  for (const Node* p = parent_; p; p = p->parent_) t = t.multiply(p->nodeToParentTransform());
  return t;
}

Rect Node::boundingBox() const {
  return nodeToParentTransform().apply(Rect(0, 0, contentSize_.width, contentSize_.height));
}

Vec2 Node::convertToNodeSpace(const Vec2& world) const { return worldToNodeTransform().apply(world); }

Vec2 Node::convertToWorldSpace(const Vec2& local) const { return nodeToWorldTransform().apply(local); }

Vec2 Node::convertToNodeSpaceAR(const Vec2& world) const { return convertToNodeSpace(world) - anchorPointInPoints(); }

Vec2 Node::convertToWorldSpaceAR(const Vec2& local) const {
  return convertToWorldSpace(local + anchorPointInPoints());
}

// Opacity and colour.

void Node::setOpacity(uint8_t opacity) { opacity_ = opacity; }

// Follows the rule visit() applies from the top down: the first ancestor with cascading off ends
// the chain, and neither its opacity nor that of the nodes above it counts. Opacity 128 below a
// parent of 128 gives 64.
uint8_t Node::displayedOpacity() const {
  uint8_t value = opacity_;
  for (const Node* p = parent_; p; p = p->parent_) {
    if (!p->cascadeOpacity_) break;
    value = multiplyOpacity(value, p->opacity_);
  }
  return value;
}

void Node::setColor(const Color3B& color) { color_ = color; }

Color3B Node::displayedColor() const {
  Color3B value = color_;
  for (const Node* p = parent_; p; p = p->parent_) {
    if (!p->cascadeColor_) break;
    value = multiplyColor(value, p->color_);
  }
  return value;
}

void Node::setUserObject(Ref* object) {
  if (object == userObject_) return;
  // The new object is retained first and the old one released last, when the field no longer
  // points to it, as that release may destroy it.
  if (object) object->retain();
  Ref* old = userObject_;
  userObject_ = object;
  if (old) old->release();
}

// Actions.

Action* Node::runAction(Action* action) {
  if (!action) {
    log(">> Fail! Node::runAction: null action");
    return nullptr;
  }
  // Added paused while the node is off the running scene; onEnter() resumes it.
  Director::instance().actionManager().addAction(action, this, !running_);
  return action;
}

void Node::stopAllActions() {
  // Stopping and querying use existing() and do nothing when there is no Director, so they can
  // also be called after it is gone.
  if (Director* d = Director::existing()) d->actionManager().removeAllActionsFromTarget(this);
}

void Node::stopAction(Action* action) {
  if (Director* d = Director::existing()) d->actionManager().removeAction(action);
}

void Node::stopActionByTag(int tag) {
  if (Director* d = Director::existing()) d->actionManager().removeActionByTag(tag, this);
}

Action* Node::getActionByTag(int tag) const {
  Director* d = Director::existing();
  return d ? d->actionManager().getActionByTag(tag, const_cast<Node*>(this)) : nullptr;
}

size_t Node::numberOfRunningActions() const {
  Director* d = Director::existing();
  return d ? d->actionManager().numberOfRunningActionsInTarget(const_cast<Node*>(this)) : 0;
}

// Timers.

void Node::scheduleUpdate() {
  Director::instance().scheduler().scheduleUpdate(this, kUpdateKey, [this](float dt) { update(dt); }, !running_);
}

void Node::unscheduleUpdate() {
  if (Director* d = Director::existing()) d->scheduler().unschedule(this, kUpdateKey);
}

void Node::schedule(std::function<void(float)> callback, float interval, const std::string& key) {
  Director::instance().scheduler().schedule(this, key, std::move(callback), interval, !running_);
}

void Node::scheduleOnce(std::function<void(float)> callback, float delay, const std::string& key) {
  Director::instance().scheduler().schedule(this, key, std::move(callback), delay, !running_, 1);
}

void Node::unschedule(const std::string& key) {
  if (Director* d = Director::existing()) d->scheduler().unschedule(this, key);
}

bool Node::isScheduled(const std::string& key) const {
  Director* d = Director::existing();
  return d && d->scheduler().isScheduled(const_cast<Node*>(this), key);
}

void Node::unscheduleAllCallbacks() {
  if (Director* d = Director::existing()) d->scheduler().unscheduleAllForTarget(this);
}

void Node::pauseSchedulerAndActions() {
  if (Director* d = Director::existing()) {
    d->scheduler().pauseTarget(this);
    d->actionManager().pauseTarget(this);
  }
}

void Node::resumeSchedulerAndActions() {
  if (Director* d = Director::existing()) {
    d->scheduler().resumeTarget(this);
    d->actionManager().resumeTarget(this);
  }
}

// Life cycle.

void Node::onEnter() {
  // Set before the children are entered: a child that a callback adds to this node is then entered
  // at once by addChild().
  running_ = true;
  resumeSchedulerAndActions();
  std::vector<RefPtr<Node>> snapshot(children_.begin(), children_.end());
  for (auto& child : snapshot) {
    // Checked again for each child, because an earlier callback may have removed it or already
    // entered it.
    if (child->parent_ == this && !child->running_) child->onEnter();
  }
}

void Node::onExit() {
  pauseSchedulerAndActions();
  // Cleared before the children exit, so a child added by one of their callbacks is not entered
  // into a node that is leaving.
  running_ = false;
  std::vector<RefPtr<Node>> snapshot(children_.begin(), children_.end());
  for (auto& child : snapshot) {
    if (child->parent_ == this && child->running_) child->onExit();
  }
}

void Node::cleanup() {
  stopAllActions();
  unscheduleAllCallbacks();
  std::vector<RefPtr<Node>> snapshot(children_.begin(), children_.end());
  // Unlike the enter and exit walks, there is no parent check: a child removed during the walk is
  // still cleaned up.
  for (auto& child : snapshot) child->cleanup();
}

// Drawing.

void Node::visit(Renderer& renderer, const AffineTransform& parentWorld, uint8_t parentOpacity,
                 const Color3B& parentColor) {
  // Hides the whole subtree, as the children are reached only from here.
  if (!visible_) return;
  AffineTransform world = nodeToParentTransform().multiply(parentWorld);
  uint8_t displayed = multiplyOpacity(opacity_, parentOpacity);
  drawColor_ = multiplyColor(color_, parentColor);

  // A leaf needs neither sorting nor a snapshot.
  if (children_.empty()) {
    draw(renderer, world, displayed);
    return;
  }
  sortAllChildren();
  // With cascading off, children get 255 or white, which leaves their own values unchanged when
  // multiplied.
  uint8_t childOpacity = cascadeOpacity_ ? displayed : 255;
  Color3B childColor = cascadeColor_ ? drawColor_ : Color3B::white();
  // Held while drawing: a draw() may change the tree.
  std::vector<RefPtr<Node>> snapshot(children_.begin(), children_.end());
  size_t i = 0;
  // Children with negative z are drawn before the node and so appear behind it. The second loop
  // goes on from the same index, so no child is visited twice in this pass.
  for (; i < snapshot.size() && snapshot[i]->localZOrder_ < 0; ++i) {
    if (snapshot[i]->parent_ == this) snapshot[i]->visit(renderer, world, childOpacity, childColor);
  }
  draw(renderer, world, displayed);
  for (; i < snapshot.size(); ++i) {
    // The snapshot keeps removed children alive, but they must no longer be drawn.
    if (snapshot[i]->parent_ == this) snapshot[i]->visit(renderer, world, childOpacity, childColor);
  }
}

void Node::draw(Renderer& renderer, const AffineTransform& world, uint8_t opacity) {
  (void)renderer;
  (void)world;
  (void)opacity;
}

}  // namespace engine

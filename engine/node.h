#pragma once
// The scene-graph node: a transform (position, anchor, scale, rotation, skew),
// opacity and tint that cascade to children, a z-ordered list of children, and
// the node's actions and timers. Children are retained by their parent.
//
// Transform order, local to parent: move by -anchor (in points), skew, scale,
// rotate clockwise, move to position. Layers and scenes keep their anchor in the
// middle for scaling and rotation but are placed by their bottom-left corner
// (ignoreAnchorPointForPosition).

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/geometry.h"
#include "engine/ref.h"

namespace engine {

class Action;
class Renderer;

class Node : public Ref {
 public:
  Node();
  static Node* create();
  virtual bool init() { return true; }

  // Tree. A child may have one parent; z order first, then arrival order.
  // Without a z order the child keeps its own; tag -1 keeps the child's tag.
  void addChild(Node* child);
  virtual void addChild(Node* child, int localZOrder, int tag = -1);
  virtual void removeChild(Node* child, bool cleanup = true);
  void removeFromParent(bool cleanup = true);
  virtual void removeAllChildren(bool cleanup = true);
  void removeChildByTag(int tag, bool cleanup = true);
  Node* getChildByTag(int tag) const;
  Node* getChildByName(const std::string& name) const;
  // In drawing order (sorted by z, then arrival).
  const std::vector<Node*>& children() const;
  size_t childCount() const { return children_.size(); }
  Node* parent() const { return parent_; }
  void reorderChild(Node* child, int localZOrder);
  void sortAllChildren() const;

  // Position of the anchor point in the parent's space.
  void setPosition(float x, float y);
  void setPosition(const Vec2& p) { setPosition(p.x, p.y); }
  const Vec2& position() const { return position_; }
  float x() const { return position_.x; }
  float y() const { return position_.y; }
  void setPositionX(float x) { setPosition(x, position_.y); }
  void setPositionY(float y) { setPosition(position_.x, y); }

  // Normalized: (0,0) bottom-left, (1,1) top-right of the content.
  virtual void setAnchorPoint(const Vec2& anchor);
  const Vec2& anchorPoint() const { return anchorPoint_; }
  Vec2 anchorPointInPoints() const;
  void setIgnoreAnchorPointForPosition(bool ignore);
  bool isIgnoreAnchorPointForPosition() const { return ignoreAnchorPointForPosition_; }

  virtual void setContentSize(const Size& size);
  const Size& contentSize() const { return contentSize_; }

  void setScale(float scale);
  void setScale(float sx, float sy);
  void setScaleX(float sx);
  void setScaleY(float sy);
  float scaleX() const { return scaleX_; }
  float scaleY() const { return scaleY_; }
  // The x scale; meaningful when both are equal.
  float scale() const { return scaleX_; }

  // Degrees, clockwise on screen.
  void setRotation(float degrees);
  float rotation() const { return rotation_; }
  void setSkewX(float degrees);
  void setSkewY(float degrees);
  float skewX() const { return skewX_; }
  float skewY() const { return skewY_; }

  // Own opacity and tint; what is drawn is multiplied by the parents' displayed
  // values when cascading is on (the default).
  virtual void setOpacity(uint8_t opacity);
  uint8_t opacity() const { return opacity_; }
  uint8_t displayedOpacity() const;
  virtual void setColor(const Color3B& color);
  const Color3B& color() const { return color_; }
  Color3B displayedColor() const;
  void setCascadeOpacityEnabled(bool on) { cascadeOpacity_ = on; }
  bool isCascadeOpacityEnabled() const { return cascadeOpacity_; }
  void setCascadeColorEnabled(bool on) { cascadeColor_ = on; }
  bool isCascadeColorEnabled() const { return cascadeColor_; }

  virtual void setVisible(bool visible) { visible_ = visible; }
  bool isVisible() const { return visible_; }

  void setTag(int tag) { tag_ = tag; }
  int tag() const { return tag_; }
  void setName(const std::string& name) { name_ = name; }
  const std::string& name() const { return name_; }
  void setLocalZOrder(int z);
  int localZOrder() const { return localZOrder_; }

  // Retained; replaces (and releases) the previous one.
  void setUserObject(Ref* object);
  Ref* userObject() const { return userObject_; }
  void setUserData(void* data) { userData_ = data; }
  void* userData() const { return userData_; }

  // Geometry.
  Rect boundingBox() const;  // in the parent's space
  const AffineTransform& nodeToParentTransform() const;
  AffineTransform parentToNodeTransform() const { return nodeToParentTransform().invert(); }
  AffineTransform nodeToWorldTransform() const;
  AffineTransform worldToNodeTransform() const { return nodeToWorldTransform().invert(); }
  Vec2 convertToNodeSpace(const Vec2& world) const;
  Vec2 convertToWorldSpace(const Vec2& local) const;
  // Relative to the anchor point instead of the bottom-left corner.
  Vec2 convertToNodeSpaceAR(const Vec2& world) const;
  Vec2 convertToWorldSpaceAR(const Vec2& local) const;

  // Actions (stepped by the Director's ActionManager).
  Action* runAction(Action* action);
  void stopAllActions();
  void stopAction(Action* action);
  void stopActionByTag(int tag);
  Action* getActionByTag(int tag) const;
  size_t numberOfRunningActions() const;

  // Timers (the Director's Scheduler). The per-frame update calls update(dt).
  void scheduleUpdate();
  void unscheduleUpdate();
  virtual void update(float dt) { (void)dt; }
  // Every `interval` seconds (0: every frame), under a key unique per node.
  void schedule(std::function<void(float)> callback, float interval, const std::string& key);
  void scheduleOnce(std::function<void(float)> callback, float delay, const std::string& key);
  void unschedule(const std::string& key);
  bool isScheduled(const std::string& key) const;
  void unscheduleAllCallbacks();

  // Stops actions and timers while off the running scene; resumes them on return.
  void pauseSchedulerAndActions();
  void resumeSchedulerAndActions();

  // Called when the node joins / leaves a running scene. Overrides must call
  // the base version.
  virtual void onEnter();
  virtual void onExit();
  bool isRunning() const { return running_; }
  // Stops all actions and timers of this node and its descendants.
  virtual void cleanup();

  // Drawing. visit() draws the node and its children with the parent's world
  // transform and displayed opacity/colour; draw() draws the node itself.
  virtual void visit(Renderer& renderer, const AffineTransform& parentWorld, uint8_t parentOpacity,
                     const Color3B& parentColor);
  virtual void draw(Renderer& renderer, const AffineTransform& world, uint8_t opacity);

 protected:
  ~Node() override;

  // The displayed colour worked out by the current visit, for draw().
  const Color3B& drawColor() const { return drawColor_; }

  // Called after the transform changes (for subclasses caching geometry).
  virtual void transformChanged() {}

 private:
  void insertChild(Node* child, int z);
  void markTransformDirty() { transformDirty_ = true; transformChanged(); }
  bool isAncestorOrSelf(const Node* node) const;
  void detachChild(Node* child, bool cleanup);

  Node* parent_ = nullptr;
  mutable std::vector<Node*> children_;
  mutable bool childrenSorted_ = true;

  Vec2 position_;
  Vec2 anchorPoint_;
  Size contentSize_;
  float scaleX_ = 1, scaleY_ = 1;
  float rotation_ = 0;
  float skewX_ = 0, skewY_ = 0;
  bool ignoreAnchorPointForPosition_ = false;
  mutable AffineTransform transform_;
  mutable bool transformDirty_ = true;

  uint8_t opacity_ = 255;
  Color3B color_ = Color3B::white();
  bool cascadeOpacity_ = true;
  bool cascadeColor_ = true;
  bool visible_ = true;

  int tag_ = -1;
  std::string name_;
  int localZOrder_ = 0;
  uint64_t orderOfArrival_ = 0;
  Ref* userObject_ = nullptr;
  void* userData_ = nullptr;

  bool running_ = false;
  Color3B drawColor_ = Color3B::white();
};

}  // namespace engine

/*
 * Plays the timelines of a scene document on the nodes bound to its slots. runAnimations() leads
 * to startTimeline(), which resets what other timelines animate, applies time 0 and schedules
 * step(). Each step advances elapsed_, applies the keyframes for that moment, fires the callbacks
 * that are due and, at the end, lets finish() chain to another timeline or stop. Starting,
 * stopping and finishing all change generation_, which is how a step notices that a callback has
 * replaced the timeline it was playing. Nodes and handlers need to be bound before a timeline can
 * affect them.
 */
#include "engine/scene/animation_manager.h"

#include <algorithm>

#include "engine/director.h"
#include "engine/easing.h"
#include "engine/log.h"
#include "engine/node.h"
#include "engine/sprite.h"
#include "engine/scene/scene_document_cache.h"
#include "engine/scene/scene_easing.h"
#include "engine/scene/scene_frames.h"
#include "engine/scene/scene_layout.h"

namespace engine {

namespace {

// One scheduler entry per root node while a timeline runs.
const char* const kTimelineKey = "@scene-timeline";

float lerp(float a, float b, float t) { return a + (b - a) * t; }

// Step properties change at their keyframe whatever the ease says.
bool interpolates(SceneProperty property) {
  return property != SceneProperty::Visible && property != SceneProperty::Frame;
}

}  // namespace

AnimationManager* AnimationManager::of(Node* root) {
  return root ? dynamic_cast<AnimationManager*>(root->userObject()) : nullptr;
}

// The tables are sized from the document before the pointer is moved into document_. The manager
// comes back autoreleased, so something must retain it past the next drain; of() looks for it as
// the root's user object.
AnimationManager* AnimationManager::create(std::shared_ptr<const SceneDocument> document, const std::string& fileName,
                                           Node* root, const Size& rootContainerSize) {
  if (!document || !root) return nullptr;
  AnimationManager* manager = new AnimationManager();
  manager->nodes_.assign(document->animatedNodes.size(), nullptr);
  manager->handlers_.resize(document->callbacks.size());
  manager->document_ = std::move(document);
  manager->fileName_ = fileName;
  manager->root_ = root;
  manager->rootContainerSize_ = rootContainerSize;
  manager->autorelease();
  return manager;
}

// The scheduled lambda captures a bare pointer to this manager, so its entry must not outlive it.
AnimationManager::~AnimationManager() {
  // The root may be replacing its user object while it lives on.
  if (Director* director = Director::existing()) director->scheduler().unschedule(root_, kTimelineKey);
}

void AnimationManager::bindNode(uint32_t slot, Node* node) {
  if (slot >= nodes_.size()) return;
  nodes_[slot] = node;
  // The root is left out of holds_: it carries this manager as its user object, and a reference
  // back to it would form a cycle.
  if (node && node != root_) holds_.emplace_back(node);
}

void AnimationManager::bindCallback(uint32_t callbackIndex, SceneHandler handler) {
  if (callbackIndex < handlers_.size()) handlers_[callbackIndex] = std::move(handler);
}

bool AnimationManager::hasTimeline(const std::string& name) const { return document_->findTimeline(name) != kNoTimeline; }

std::vector<std::string> AnimationManager::timelineNames() const {
  std::vector<std::string> names;
  for (const SceneTimeline& t : document_->timelines) names.push_back(document_->string(t.name));
  return names;
}

std::string AnimationManager::runningSequenceName() const {
  return running_ >= 0 ? document_->string(document_->timelines[running_].name) : std::string();
}

// An unknown name leaves a timeline that is already running untouched.
bool AnimationManager::runAnimations(const std::string& name) {
  int32_t index = document_->findTimeline(name);
  if (index == kNoTimeline) {
    log(">> Fail! scene file %s: no timeline \"%s\"", fileName_.c_str(), name.c_str());
    return false;
  }
  startTimeline(index);
  return true;
}

bool AnimationManager::runAnimations(int timelineIndex) {
  if (timelineIndex < 0 || static_cast<size_t>(timelineIndex) >= document_->timelines.size()) {
    log(">> Fail! scene file %s: no timeline %d", fileName_.c_str(), timelineIndex);
    return false;
  }
  startTimeline(timelineIndex);
  return true;
}

// Nodes keep the values they had at this moment. The delegate is not told and lastCompleted_ does
// not change, as the timeline did not reach its end.
void AnimationManager::stopAnimations() {
  if (running_ < 0) return;
  running_ = kNoTimeline;
  ++generation_;
  unschedule();
}

void AnimationManager::startTimeline(int index) {
  const SceneDocument& doc = *document_;
  const SceneTimeline& timeline = doc.timelines[index];
  running_ = index;
  elapsed_ = 0;
  nextCallback_ = 0;
  ++generation_;

  // What only other timelines animate goes back to the file's value.
  for (const SceneAnimatedProperty& a : doc.animatedProperties) {
    // If another timeline faded a node to opacity 0 and this one has no opacity track for that
    // slot, the node gets its base opacity back. Properties with a track here are skipped because
    // applyAt() sets them just below.
    if (!a.hasBase || !nodes_[a.slot]) continue;
    bool own = false;
    for (uint32_t k = 0; k < timeline.trackCount && !own; ++k) {
      const SceneTrack& track = doc.tracks[timeline.firstTrack + k];
      own = track.slot == a.slot && track.property == a.property;
    }
    if (!own) applyValue(nodes_[a.slot], a.property, a.base);
  }
  // Shows the opening state at once instead of waiting for the first step. Callbacks at time 0 do
  // not fire here; the first step() picks them up.
  applyAt(timeline, 0);
  schedule();
}

void AnimationManager::schedule() {
  Director::instance().scheduler().scheduleUpdate(
      root_, kTimelineKey, [this](float dt) { step(dt); }, !root_->isRunning());
}

void AnimationManager::unschedule() {
  if (Director* director = Director::existing()) director->scheduler().unschedule(root_, kTimelineKey);
}

// The root's position is resolved against the container size given to create(), even if it has a
// parent; so is that of a node without a parent.
Size AnimationManager::parentSizeOf(Node* node) const {
  if (node == root_ || !node->parent()) return rootContainerSize_;
  return node->parent()->contentSize();
}

void AnimationManager::applyValue(Node* node, SceneProperty property, const SceneValue& v) {
  switch (property) {
    case SceneProperty::Position: node->setPosition(resolveScenePosition(v.position, parentSizeOf(node))); break;
    case SceneProperty::Scale: node->setScale(v.pair.x, v.pair.y); break;
    case SceneProperty::Rotation: node->setRotation(v.number); break;
    case SceneProperty::Opacity: node->setOpacity(v.byte); break;
    case SceneProperty::Color: node->setColor({v.rgb.r, v.rgb.g, v.rgb.b}); break;
    case SceneProperty::Visible: node->setVisible(v.byte != 0); break;
    case SceneProperty::Frame: {
      // A missing picture is looked for once, not on every frame it is due.
      Sprite* sprite = dynamic_cast<Sprite*>(node);
      // missingFrames_ holds string indices, so a picture that failed once is skipped for every
      // sprite of this manager and logged a single time.
      if (!sprite || missingFrames_.count(v.string)) break;
      std::string fault;
      if (!setSceneSpriteFrame(sprite, document_->string(v.string), fault)) {
        missingFrames_.insert(v.string);
        logSceneFault(*document_, fileName_, fault);
      }
      break;
    }
    default: break;
  }
}

void AnimationManager::applyBetween(Node* node, SceneProperty property, const SceneKeyframe& a,
                                    const SceneKeyframe& b, float t) {
  const SceneValue& va = a.value;
  const SceneValue& vb = b.value;
  switch (property) {
    case SceneProperty::Position: {
      // Both ends are resolved against the parent's present size before mixing, so the motion
      // follows a parent that is resized while the timeline plays.
      const Size parent = parentSizeOf(node);
      Vec2 pa = resolveScenePosition(va.position, parent);
      Vec2 pb = resolveScenePosition(vb.position, parent);
      node->setPosition(lerp(pa.x, pb.x, t), lerp(pa.y, pb.y, t));
      break;
    }
    case SceneProperty::Scale: node->setScale(lerp(va.pair.x, vb.pair.x, t), lerp(va.pair.y, vb.pair.y, t)); break;
    case SceneProperty::Rotation: node->setRotation(lerp(va.number, vb.number, t)); break;
    case SceneProperty::Opacity: node->setOpacity(lerpByte(va.byte, vb.byte, t)); break;
    case SceneProperty::Color:
      node->setColor({lerpByte(va.rgb.r, vb.rgb.r, t), lerpByte(va.rgb.g, vb.rgb.g, t), lerpByte(va.rgb.b, vb.rgb.b, t)});
      break;
    // Properties that cannot be mixed hold the earlier key's value.
    default: applyValue(node, property, va); break;
  }
}

void AnimationManager::applyAt(const SceneTimeline& timeline, float t) {
  const SceneDocument& doc = *document_;
  for (uint32_t k = 0; k < timeline.trackCount; ++k) {
    const SceneTrack& track = doc.tracks[timeline.firstTrack + k];
    Node* node = nodes_[track.slot];
    if (!node) continue;
    const SceneKeyframe* first = &doc.keyframes[track.firstKey];
    const SceneKeyframe* last = first + track.keyCount;
    // The first keyframe later than t; the segment starts just before it.
    const SceneKeyframe* next =
        std::upper_bound(first, last, t, [](float time, const SceneKeyframe& key) { return time < key.time; });
    // Before its first key a track shows that key's value, and from its last key onwards it keeps
    // the last one. The search relies on keys being sorted by time.
    if (next == first) {
      applyValue(node, track.property, first->value);
    } else if (next == last) {
      applyValue(node, track.property, (last - 1)->value);
    } else {
      // With rotation keys of 10 at time 1 and 30 at time 2, t = 1.5 gives a ratio of 0.5, and an
      // ease that leaves it at 0.5 gives 20. At exactly t = 1 the ratio is 0 and the key at time 1
      // is already the earlier one.
      const SceneKeyframe& a = *(next - 1);
      const float span = next->time - a.time;
      if (!interpolates(track.property) || span <= 0) {
        applyValue(node, track.property, a.value);
      } else {
        applyBetween(node, track.property, a, *next, sceneEase(a.ease, a.rate, (t - a.time) / span));
      }
    }
  }
}

// False when a callback started or stopped a timeline, or took the root off
// its schedule (removed it with clean-up): this step is then over.
bool AnimationManager::fireCallbacksUpTo(const SceneTimeline& timeline, double t) {
  const unsigned generation = generation_;
  Scheduler& scheduler = Director::instance().scheduler();
  // Callbacks must be sorted by time, as the loop stops at the first one still to come. With times
  // 0.1, 0.4 and 0.5, reaching t = 0.45 fires the first two and leaves nextCallback_ at 2.
  while (nextCallback_ < timeline.callbackCount) {
    const uint32_t index = timeline.firstCallback + nextCallback_;
    if (document_->callbacks[index].time > t) break;
    // Moved on before the handler runs: if the handler starts a timeline, startTimeline() sets
    // this to 0, and a later increment would skip that timeline's first callback.
    ++nextCallback_;
    if (!handlers_[index]) continue;
    SceneHandler handler = handlers_[index];  // the callback may rebind or free handlers
    handler(root_);
    if (generation_ != generation || !scheduler.isScheduled(root_, kTimelineKey)) return false;
  }
  return true;
}

void AnimationManager::step(float dt) {
  if (running_ < 0) {
    unschedule();
    return;
  }
  // A handler or the delegate may drop the last outside reference to the manager or the root, so
  // both are held until the step returns.
  RefPtr<AnimationManager> keep(this);
  RefPtr<Node> keepRoot(root_);
  const SceneTimeline& timeline = document_->timelines[running_];
  elapsed_ += dt;
  // The small tolerance absorbs rounding in the summed frame times. Time is then clamped to the
  // duration, so end keys and end callbacks are reached exactly: at 1.02 of a timeline lasting 1,
  // t is 1, and the extra 0.02 is not carried into a chained timeline.
  const bool ended = elapsed_ >= timeline.duration - 1e-6;
  const double t = ended ? timeline.duration : elapsed_;
  applyAt(timeline, static_cast<float>(t));
  // Handlers run after the nodes have been updated, so they see the state for time t. When one of
  // them replaces or stops the timeline, finish() must not run for the old one.
  if (!fireCallbacksUpTo(timeline, t)) return;
  if (ended) finish();
}

// A timeline chained to itself loops, starting again from time 0. The delegate is called last,
// once the chained timeline has started, so a delegate that runs another timeline replaces the
// chained one instead of being overridden by it.
void AnimationManager::finish() {
  const SceneTimeline& timeline = document_->timelines[running_];
  const std::string name = document_->string(timeline.name);
  const int32_t chained = timeline.chained;
  lastCompleted_ = name;
  running_ = kNoTimeline;
  ++generation_;
  if (chained != kNoTimeline) {
    startTimeline(chained);
  } else {
    unschedule();
  }
  if (delegate_) delegate_->completedAnimationSequenceNamed(name);
}

}  // namespace engine

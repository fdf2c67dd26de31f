#pragma once
// The timelines of one built scene file. The reader stores it as the root
// node's user object (AnimationManager::of(root) finds it). A running
// timeline is stepped once per frame by the Director's scheduler, on the root
// node as target: it pauses with the root (off the running scene, or
// pauseSchedulerAndActions) and stops when the root is cleaned up.
//
// Starting a timeline sets every property it animates to its value at time 0
// and returns the properties other timelines animate, and this one does not,
// to their values in the file. Callback keyframes fire on the frame that
// reaches their time (one at time 0 on the first frame after the start). At
// the end the last values are set, the callbacks left fire, the chained
// timeline (if any) starts, and then the delegate hears the name of the
// timeline that ended — so a delegate that starts another timeline wins over
// the chain.

#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

#include "engine/geometry.h"
#include "engine/ref.h"
#include "engine/scene/scene_document.h"
#include "engine/scene/selector_resolver.h"

namespace engine {

class Node;

class AnimationManagerDelegate {
 public:
  virtual ~AnimationManagerDelegate() = default;
  virtual void completedAnimationSequenceNamed(const std::string& name) = 0;
};

class AnimationManager : public Ref {
 public:
  // The manager of a node built by the SceneReader (its user object), or null.
  static AnimationManager* of(Node* root);

  // Starts the named timeline from its beginning (also when it is running
  // already). False, with a log line, when the file has no such timeline.
  bool runAnimations(const std::string& name);
  bool runAnimations(int timelineIndex);
  // Stops the running timeline where it is; no notice is sent.
  void stopAnimations();

  // "" when no timeline runs.
  std::string runningSequenceName() const;
  bool isRunning() const { return running_ >= 0; }
  // Seconds into the running timeline.
  float elapsed() const { return static_cast<float>(elapsed_); }
  // The name of the last timeline that ended, "" before any did.
  const std::string& lastCompletedSequenceName() const { return lastCompleted_; }

  // Not retained: the delegate must outlive the manager or clear itself.
  void setDelegate(AnimationManagerDelegate* delegate) { delegate_ = delegate; }
  AnimationManagerDelegate* delegate() const { return delegate_; }

  bool hasTimeline(const std::string& name) const;
  std::vector<std::string> timelineNames() const;
  int autoPlayTimeline() const { return document_->autoPlay; }
  const std::string& fileName() const { return fileName_; }
  const SceneDocument& document() const { return *document_; }
  Node* rootNode() const { return root_; }

  // Advances the running timeline by dt seconds (the scheduler calls it).
  void step(float dt);

  // Made by the SceneReader.
  static AnimationManager* create(std::shared_ptr<const SceneDocument> document, const std::string& fileName,
                                  Node* root, const Size& rootContainerSize);
  // The instance node of each animated slot (document().animatedNodes).
  void bindNode(uint32_t slot, Node* node);
  // The resolved handler of a callback keyframe (its index in document().callbacks).
  void bindCallback(uint32_t callbackIndex, SceneHandler handler);

 protected:
  ~AnimationManager() override;

 private:
  AnimationManager() = default;
  void startTimeline(int index);
  void applyAt(const SceneTimeline& timeline, float t);
  void applyValue(Node* node, SceneProperty property, const SceneValue& value);
  void applyBetween(Node* node, SceneProperty property, const SceneKeyframe& a, const SceneKeyframe& b, float t);
  Size parentSizeOf(Node* node) const;
  bool fireCallbacksUpTo(const SceneTimeline& timeline, double t);
  void finish();
  void schedule();
  void unschedule();

  std::shared_ptr<const SceneDocument> document_;
  std::string fileName_;
  Node* root_ = nullptr;  // owns this manager
  Size rootContainerSize_;
  std::vector<Node*> nodes_;          // per slot
  std::vector<RefPtr<Node>> holds_;   // keeps animated descendants alive
  std::vector<SceneHandler> handlers_;  // per document callback
  std::unordered_set<uint32_t> missingFrames_;  // frame names (string indexes) not found

  int running_ = kNoTimeline;
  double elapsed_ = 0;
  uint32_t nextCallback_ = 0;  // the first callback of the running timeline not yet fired
  unsigned generation_ = 0;    // changes whenever a timeline starts or stops
  AnimationManagerDelegate* delegate_ = nullptr;
  std::string lastCompleted_;
};

}  // namespace engine

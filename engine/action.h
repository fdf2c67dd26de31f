#pragma once
// Actions change a node over time. The ActionManager steps every running
// action once per frame with the frame's dt; finite actions map their elapsed
// time to t in [0, 1] and apply it in update(t). The first step already
// advances time: an action of d seconds is done after the frames that add up
// to d, and its last update is always update(1).
//
// An action runs on one node at a time; stop() detaches it (composite actions
// check for that after every callback, so a callback may stop or remove its
// own node safely).

#include <cstdint>

#include "engine/ref.h"

namespace engine {

class Node;

// Float frame times summed over many frames must still reach a duration.
constexpr double kActionTimeEpsilon = 1e-6;

class Action : public Ref {
 public:
  static constexpr int kInvalidTag = -1;

  virtual void startWithTarget(Node* target);
  virtual void stop();
  virtual void step(float dt) = 0;
  // Applies progress t (0..1) to the target.
  virtual void update(float t) { (void)t; }
  virtual bool isDone() const { return true; }
  // A fresh, unstarted copy (autoreleased).
  virtual Action* clone() const = 0;

  Node* target() const { return target_; }
  int tag() const { return tag_; }
  void setTag(int tag) { tag_ = tag; }
  // Changes every time the action is started or stopped.
  uint32_t runGeneration() const { return generation_; }

 protected:
  Action() = default;
  Node* target_ = nullptr;

 private:
  int tag_ = kInvalidTag;
  uint32_t generation_ = 0;
};

// An action with a duration in seconds.
class FiniteTimeAction : public Action {
 public:
  float duration() const { return duration_; }
  void setDuration(float d) { duration_ = d < 0 ? 0 : d; }
  FiniteTimeAction* clone() const override = 0;

 protected:
  float duration_ = 0;
};

// Runs for its duration; update(t) gets the fraction of it that has passed.
class ActionInterval : public FiniteTimeAction {
 public:
  void startWithTarget(Node* target) override;
  void step(float dt) override;
  bool isDone() const override;
  double elapsed() const { return elapsed_; }
  ActionInterval* clone() const override = 0;

 protected:
  bool initWithDuration(float d);

 private:
  double elapsed_ = 0;
  bool done_ = false;
};

// Happens at once: its first step calls update(1) and it is done.
class ActionInstant : public FiniteTimeAction {
 public:
  void startWithTarget(Node* target) override;
  void step(float dt) override;
  bool isDone() const override { return done_; }
  ActionInstant* clone() const override = 0;

 private:
  bool done_ = false;
};

}  // namespace engine

/*
 * Drives the start, step and stop cycle: starting resets progress, each step turns dt into a value
 * for update(), and stopping clears the target, which turns later steps into no-ops.
 */
#include "engine/action.h"

#include "engine/node.h"

namespace engine {

void Action::startWithTarget(Node* target) {
  target_ = target;
  ++generation_;
}

void Action::stop() {
  target_ = nullptr;
  ++generation_;
}

bool ActionInterval::initWithDuration(float d) {
  setDuration(d);
  return true;
}

void ActionInterval::startWithTarget(Node* target) {
  Action::startWithTarget(target);
  elapsed_ = 0;
  done_ = false;
}

void ActionInterval::step(float dt) {
  if (done_ || !target_) return;
  elapsed_ += dt;
  if (duration_ <= 0 || elapsed_ >= duration_ - kActionTimeEpsilon) {
    // Set before update(), so a callback that restarts the action leaves it running.
    done_ = true;
    update(1);
  } else {
    update(static_cast<float>(elapsed_ / duration_));
  }
}

bool ActionInterval::isDone() const { return done_; }

void ActionInstant::startWithTarget(Node* target) {
  Action::startWithTarget(target);
  done_ = false;
}

void ActionInstant::step(float dt) {
  (void)dt;
  if (done_ || !target_) return;
  done_ = true;
  update(1);
}

}  // namespace engine

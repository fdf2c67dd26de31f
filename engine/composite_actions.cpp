/*
 * Drives child actions from the parent's own time. The finite kinds receive progress t from 0 to
 * 1, turn it back into seconds and hand each child its own progress; the endless one adds up frame
 * time instead. A child goes through startWithTarget, update and stop, and a completed run ends
 * with update(1). Since that update may run callbacks that stop or restart the parent, the loops
 * compare runGeneration() with the value saved on entry and leave when they differ.
 */
#include "engine/composite_actions.h"

#include <algorithm>

#include "engine/log.h"
#include "engine/node.h"

namespace engine {

namespace {
float clamp01(double t) { return static_cast<float>(t < 0 ? 0 : (t > 1 ? 1 : t)); }

// Repeating more often than this in one frame means a tiny inner duration;
// the rest of the time is dropped rather than hanging the frame.
constexpr int kMaxCyclesPerStep = 1000;
}  // namespace

// Sequence.

Sequence* Sequence::create(const std::vector<FiniteTimeAction*>& actions) {
  return createAutoreleased<Sequence>([&](Sequence* s) {
    double total = 0;
    for (FiniteTimeAction* a : actions) {
      if (!a) continue;
      s->actions_.emplace_back(a);
      // Start times are running sums: children of 1 s and 3 s start at 0 and 1, for a total of 4.
      s->startTimes_.push_back(total);
      total += a->duration();
    }
    return s->initWithDuration(static_cast<float>(total));
  });
}

void Sequence::startWithTarget(Node* target) {
  ActionInterval::startWithTarget(target);
  current_ = 0;
  currentStarted_ = false;
}

void Sequence::stop() {
  // Only the child in progress needs stopping; earlier ones were stopped as they finished and
  // later ones have not started.
  if (currentStarted_ && current_ < actions_.size()) actions_[current_]->stop();
  currentStarted_ = false;
  ActionInterval::stop();
}

// One call can finish several children, so a long frame skips none of them. With children of 1 s
// and 3 s, t = 0.5 means 2 s: the first gets update(1) and stop, the second starts and gets (2 -
// 1) / 3 = 0.33.
void Sequence::update(float t) {
  if (!target_) return;
  const uint32_t generation = runGeneration();
  const double now = static_cast<double>(t) * duration_;
  while (current_ < actions_.size()) {
    FiniteTimeAction* child = actions_[current_].get();
    if (!currentStarted_) {
      child->startWithTarget(target_);
      currentStarted_ = true;
    }
    double start = startTimes_[current_];
    double end = start + child->duration();
    // At t = 1 the remaining children run to their end, whatever rounding did to `now`.
    if (t < 1 && now < end - kActionTimeEpsilon) {
      child->update(clamp01((now - start) / child->duration()));
      return;
    }
    child->update(1);
    // A callback stopped (or restarted) this sequence: leave it alone.
    if (runGeneration() != generation) return;
    child->stop();
    ++current_;
    currentStarted_ = false;
  }
}

Sequence* Sequence::clone() const {
  std::vector<FiniteTimeAction*> copies;
  for (const auto& a : actions_) copies.push_back(a->clone());
  return create(copies);
}

// Spawn.

Spawn* Spawn::create(const std::vector<FiniteTimeAction*>& actions) {
  return createAutoreleased<Spawn>([&](Spawn* s) {
    float longest = 0;
    for (FiniteTimeAction* a : actions) {
      if (!a) continue;
      s->actions_.emplace_back(a);
      longest = std::max(longest, a->duration());
    }
    s->finished_.assign(s->actions_.size(), false);
    return s->initWithDuration(longest);
  });
}

void Spawn::startWithTarget(Node* target) {
  ActionInterval::startWithTarget(target);
  std::fill(finished_.begin(), finished_.end(), false);
  for (auto& a : actions_) a->startWithTarget(target);
}

void Spawn::stop() {
  for (auto& a : actions_) {
    if (a->target()) a->stop();
  }
  ActionInterval::stop();
}

void Spawn::update(float t) {
  if (!target_) return;
  const uint32_t generation = runGeneration();
  const double now = static_cast<double>(t) * duration_;
  for (size_t i = 0; i < actions_.size(); ++i) {
    if (finished_[i]) continue;
    FiniteTimeAction* child = actions_[i].get();
    double d = child->duration();
    if (t >= 1 || now >= d - kActionTimeEpsilon) {
      // Marked before the update: a callback that restarts the spawn clears the flags, and marking
      // afterwards would make the new run skip this child.
      finished_[i] = true;
      child->update(1);
    } else {
      child->update(clamp01(now / d));
    }
    if (runGeneration() != generation) return;
  }
}

Spawn* Spawn::clone() const {
  std::vector<FiniteTimeAction*> copies;
  for (const auto& a : actions_) copies.push_back(a->clone());
  return create(copies);
}

// Repeat.

Repeat* Repeat::create(FiniteTimeAction* action, unsigned times) {
  if (!action) {
    log(">> Fail! Repeat: null action");
    return nullptr;
  }
  return createAutoreleased<Repeat>([&](Repeat* r) {
    r->inner_ = action;
    r->times_ = times;
    // Zero times gives a duration of 0, and the inner action is then never started.
    return r->initWithDuration(action->duration() * static_cast<float>(times));
  });
}

void Repeat::startWithTarget(Node* target) {
  ActionInterval::startWithTarget(target);
  completed_ = 0;
  if (times_ > 0) inner_->startWithTarget(target);
}

void Repeat::stop() {
  if (inner_->target()) inner_->stop();
  ActionInterval::stop();
}

void Repeat::update(float t) {
  if (!target_) return;
  const uint32_t generation = runGeneration();
  const double now = static_cast<double>(t) * duration_;
  const double d = inner_->duration();
  // Three cycles of 0.5 s last 1.5 s. At t = 0.5, `now` is 0.75, so the first cycle completes and
  // the second gets (0.75 - 0.5) / 0.5 = 0.5.
  while (completed_ < times_) {
    double cycleEnd = (completed_ + 1) * d;
    if (t < 1 && now < cycleEnd - kActionTimeEpsilon) {
      inner_->update(clamp01((now - completed_ * d) / d));
      return;
    }
    inner_->update(1);
    if (runGeneration() != generation) return;
    inner_->stop();
    ++completed_;
    if (completed_ < times_) inner_->startWithTarget(target_);
  }
}

Repeat* Repeat::clone() const { return create(inner_->clone(), times_); }

// RepeatForever.

RepeatForever* RepeatForever::create(FiniteTimeAction* action) {
  if (!action) {
    log(">> Fail! RepeatForever: null action");
    return nullptr;
  }
  return createAutoreleased<RepeatForever>([&](RepeatForever* r) {
    r->inner_ = action;
    return true;
  });
}

void RepeatForever::startWithTarget(Node* target) {
  Action::startWithTarget(target);
  cycleTime_ = 0;
  inner_->startWithTarget(target);
}

void RepeatForever::stop() {
  if (inner_->target()) inner_->stop();
  Action::stop();
}

void RepeatForever::step(float dt) {
  if (!target_) return;
  const uint32_t generation = runGeneration();
  const double d = inner_->duration();
  if (d <= 0) {
    // Instant contents run once per frame.
    inner_->update(1);
    if (runGeneration() != generation) return;
    inner_->stop();
    inner_->startWithTarget(target_);
    return;
  }
  cycleTime_ += dt;
  int cycles = 0;
  while (cycleTime_ >= d - kActionTimeEpsilon) {
    inner_->update(1);
    if (runGeneration() != generation) return;
    inner_->stop();
    // Time past the cycle's end carries over, so the loop keeps its pace: at 1.2 s with d = 0.5,
    // two cycles complete and 0.2 s remains. The max removes the tiny negative left when a cycle
    // ends within the epsilon.
    cycleTime_ = std::max(0.0, cycleTime_ - d);
    inner_->startWithTarget(target_);
    if (++cycles >= kMaxCyclesPerStep) {
      cycleTime_ = 0;
      break;
    }
  }
  inner_->update(clamp01(cycleTime_ / d));
}

RepeatForever* RepeatForever::clone() const { return create(inner_->clone()); }

}  // namespace engine

#pragma once
// Per-frame callbacks and interval timers, keyed by (target, key).
//
// Each frame the Director gives the scheduler the frame's ticks. Per-frame
// callbacks run first, in the order they were scheduled, with dt = ticks /
// 720000. Then interval timers run in schedule order: each adds the frame's
// ticks to its accumulator and fires while the accumulator holds a whole
// interval, subtracting it (a timer due several times fires that many times,
// each call getting the interval as dt). Timers of a paused target neither run
// nor accumulate. Anything scheduled during a frame first runs in the next one.
//
// Targets are not retained; a target must unschedule itself before it dies
// (Node does so in its destructor). A target is retained while its callback runs.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/clock.h"

namespace engine {

class Ref;

class Scheduler {
 public:
  using Callback = std::function<void(float)>;
  static constexpr unsigned kRepeatForever = 0xffffffffu;

  Scheduler();
  ~Scheduler();
  Scheduler(const Scheduler&) = delete;
  Scheduler& operator=(const Scheduler&) = delete;

  // Every frame. Scheduling an existing (target, key) replaces its callback and
  // keeps its place in the order.
  void scheduleUpdate(Ref* target, const std::string& key, Callback callback, bool paused);
  // Every `interval` seconds (0: every frame, in the timer phase). `repeat` is
  // the number of firings before the timer removes itself (kRepeatForever for
  // none). An existing (target, key) gets the new callback and interval.
  void schedule(Ref* target, const std::string& key, Callback callback, double interval, bool paused,
                unsigned repeat = kRepeatForever);
  void unschedule(Ref* target, const std::string& key);
  void unscheduleAllForTarget(Ref* target);
  void unscheduleAll();
  bool isScheduled(Ref* target, const std::string& key) const;

  void pauseTarget(Ref* target);
  void resumeTarget(Ref* target);
  bool isTargetPaused(Ref* target) const;

  // Runs one frame of `ticks` ticks.
  void update(int64_t ticks);
  // Ticks given to update() so far.
  int64_t elapsedTicks() const { return elapsedTicks_; }
  size_t timerCount() const;

 private:
  struct Entry;
  struct KeyHash {
    size_t operator()(const std::pair<Ref*, std::string>& k) const;
  };
  Entry* find(Ref* target, const std::string& key) const;
  void scheduleEntry(Ref* target, const std::string& key, Callback callback, bool perFrame, int64_t interval,
                     bool paused, unsigned repeat);
  void add(std::unique_ptr<Entry> entry);
  void remove(Entry* entry);
  void compact();
  void compactIfIdle();

  std::vector<std::unique_ptr<Entry>> updates_;
  std::vector<std::unique_ptr<Entry>> timers_;
  std::unordered_map<std::pair<Ref*, std::string>, Entry*, KeyHash> byKey_;
  std::unordered_map<Ref*, size_t> entriesOfTarget_;
  std::unordered_set<Ref*> pausedTargets_;
  int64_t elapsedTicks_ = 0;
  int updating_ = 0;
  bool needsCompact_ = false;
};

}  // namespace engine

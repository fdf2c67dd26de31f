#include "engine/scheduler.h"

#include <algorithm>
#include <functional>

#include "engine/log.h"
#include "engine/ref.h"

namespace engine {

struct Scheduler::Entry {
  Ref* target = nullptr;
  std::string key;
  // Shared so a callback that reschedules its own key keeps running intact.
  std::shared_ptr<Callback> callback;
  bool perFrame = false;
  int64_t interval = 0;  // ticks; 0 fires once per frame
  int64_t accumulated = 0;
  unsigned remaining = kRepeatForever;
  bool removed = false;
};

size_t Scheduler::KeyHash::operator()(const std::pair<Ref*, std::string>& k) const {
  return std::hash<const void*>()(k.first) * 31 + std::hash<std::string>()(k.second);
}

Scheduler::Scheduler() = default;
Scheduler::~Scheduler() = default;

Scheduler::Entry* Scheduler::find(Ref* target, const std::string& key) const {
  auto it = byKey_.find({target, key});
  return it == byKey_.end() ? nullptr : it->second;
}

void Scheduler::add(std::unique_ptr<Entry> entry) {
  byKey_[{entry->target, entry->key}] = entry.get();
  ++entriesOfTarget_[entry->target];
  (entry->perFrame ? updates_ : timers_).push_back(std::move(entry));
}

void Scheduler::remove(Entry* entry) {
  if (entry->removed) return;
  entry->removed = true;
  byKey_.erase({entry->target, entry->key});
  auto count = entriesOfTarget_.find(entry->target);
  if (count != entriesOfTarget_.end() && --count->second == 0) entriesOfTarget_.erase(count);
  // The callback may be the one running now, and removing many entries one
  // by one must stay cheap: dead entries are swept after the next frame.
  needsCompact_ = true;
}

void Scheduler::compactIfIdle() {
  if (updating_ == 0 && needsCompact_) compact();
}

void Scheduler::compact() {
  auto dead = [](const std::unique_ptr<Entry>& e) { return e->removed; };
  updates_.erase(std::remove_if(updates_.begin(), updates_.end(), dead), updates_.end());
  timers_.erase(std::remove_if(timers_.begin(), timers_.end(), dead), timers_.end());
  needsCompact_ = false;
}

void Scheduler::scheduleUpdate(Ref* target, const std::string& key, Callback callback, bool paused) {
  scheduleEntry(target, key, std::move(callback), true, 0, paused, kRepeatForever);
}

void Scheduler::schedule(Ref* target, const std::string& key, Callback callback, double interval, bool paused,
                         unsigned repeat) {
  if (repeat == 0) return;
  scheduleEntry(target, key, std::move(callback), false, interval > 0 ? secondsToTicks(interval) : 0, paused, repeat);
}

// An entry of the same kind under the key keeps its place (and a timer what it
// has accumulated); one of the other kind is replaced.
void Scheduler::scheduleEntry(Ref* target, const std::string& key, Callback callback, bool perFrame, int64_t interval,
                              bool paused, unsigned repeat) {
  if (!callback) {
    log(">> Fail! Scheduler: empty callback for %s", key.c_str());
    return;
  }
  if (paused && target) pausedTargets_.insert(target);
  Entry* entry = find(target, key);
  if (entry && entry->perFrame != perFrame) {
    remove(entry);
    entry = nullptr;
  }
  if (!entry) {
    auto created = std::make_unique<Entry>();
    created->target = target;
    created->key = key;
    created->perFrame = perFrame;
    entry = created.get();
    add(std::move(created));
  }
  entry->callback = std::make_shared<Callback>(std::move(callback));
  entry->interval = interval;
  entry->remaining = repeat;
}

void Scheduler::unschedule(Ref* target, const std::string& key) {
  if (Entry* entry = find(target, key)) remove(entry);
}

void Scheduler::unscheduleAllForTarget(Ref* target) {
  pausedTargets_.erase(target);
  // Most nodes that die never scheduled anything.
  if (entriesOfTarget_.count(target) == 0) return;
  for (auto* list : {&updates_, &timers_}) {
    for (auto& entry : *list) {
      if (entry->target == target && !entry->removed) remove(entry.get());
    }
  }
}

void Scheduler::unscheduleAll() {
  for (auto* list : {&updates_, &timers_}) {
    for (auto& entry : *list) {
      if (!entry->removed) remove(entry.get());
    }
  }
  pausedTargets_.clear();
}

bool Scheduler::isScheduled(Ref* target, const std::string& key) const { return find(target, key) != nullptr; }

void Scheduler::pauseTarget(Ref* target) {
  if (target) pausedTargets_.insert(target);
}

void Scheduler::resumeTarget(Ref* target) { pausedTargets_.erase(target); }

bool Scheduler::isTargetPaused(Ref* target) const { return pausedTargets_.count(target) != 0; }

size_t Scheduler::timerCount() const { return byKey_.size(); }

void Scheduler::update(int64_t ticks) {
  if (ticks < 0) ticks = 0;
  elapsedTicks_ += ticks;
  float dt = static_cast<float>(ticksToSeconds(ticks));
  ++updating_;

  // Entries scheduled during this frame wait for the next one.
  size_t updateCount = updates_.size();
  for (size_t i = 0; i < updateCount; ++i) {
    Entry* entry = updates_[i].get();
    if (entry->removed || (entry->target && pausedTargets_.count(entry->target))) continue;
    RefPtr<Ref> hold(entry->target);
    auto callback = entry->callback;
    (*callback)(dt);
  }

  size_t timerCount = timers_.size();
  for (size_t i = 0; i < timerCount; ++i) {
    Entry* entry = timers_[i].get();
    if (entry->removed || (entry->target && pausedTargets_.count(entry->target))) continue;
    RefPtr<Ref> hold(entry->target);
    if (entry->interval == 0) {
      auto callback = entry->callback;
      (*callback)(dt);
      if (!entry->removed && entry->remaining != kRepeatForever && --entry->remaining == 0) remove(entry);
      continue;
    }
    entry->accumulated += ticks;
    // A callback may give its own timer a new interval; one of 0 (every
    // frame) takes effect from the next frame.
    while (!entry->removed && entry->interval > 0 && entry->accumulated >= entry->interval) {
      const int64_t interval = entry->interval;
      entry->accumulated -= interval;
      auto callback = entry->callback;
      (*callback)(static_cast<float>(ticksToSeconds(interval)));
      if (entry->removed) break;
      if (entry->remaining != kRepeatForever && --entry->remaining == 0) {
        remove(entry);
        break;
      }
      // A target paused by its own callback stops firing for now.
      if (entry->target && pausedTargets_.count(entry->target)) break;
    }
  }

  --updating_;
  compactIfIdle();
}

}  // namespace engine

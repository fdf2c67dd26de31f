/*
 * Keeps one entry per target, holding its actions in run order, and steps them in update(). Slots
 * and entries stay in place while stepping: a stopped action leaves a null slot, a dropped target
 * leaves an entry marked removed, and compact() sweeps both when no update() is running. A map
 * leads from a node to its current entry, while paused nodes sit in a separate set so that a pause
 * outlives the entry.
 */
#include "engine/action_manager.h"

#include <algorithm>

#include "engine/action.h"
#include "engine/log.h"
#include "engine/node.h"

namespace engine {

struct ActionManager::Entry {
  Node* target = nullptr;
  // Stopped actions leave an empty slot until the next sweep, so indices hold
  // while the list is being stepped.
  std::vector<RefPtr<Action>> actions;
  // Number of non-empty slots in actions; at zero update() skips the entry.
  size_t live = 0;
  bool paused = false;
  bool removed = false;
};

ActionManager::ActionManager() = default;

ActionManager::~ActionManager() { removeAllActions(); }

ActionManager::Entry* ActionManager::entryFor(Node* target) const {
  auto it = byTarget_.find(target);
  return it == byTarget_.end() ? nullptr : it->second;
}

void ActionManager::addAction(Action* action, Node* target, bool paused) {
  if (!action || !target) {
    log(">> Fail! ActionManager: null action or target");
    return;
  }
  // An action has a single target and a single progress, so it can sit in one slot at a time.
  if (action->target()) {
    log(">> Fail! ActionManager: the action already runs on a node");
    return;
  }
  // Passing false does not resume a paused node; the set decides below.
  if (paused) pausedTargets_.insert(target);
  Entry* entry = entryFor(target);
  if (!entry) {
    auto created = std::make_unique<Entry>();
    created->target = target;
    entry = created.get();
    entries_.push_back(std::move(created));
    // During update() an earlier entry of this node may still be in entries_, marked removed; the
    // map now names the new one.
    byTarget_[target] = entry;
  }
  entry->paused = pausedTargets_.count(target) != 0;
  entry->actions.emplace_back(action);
  ++entry->live;
  action->startWithTarget(target);
}

void ActionManager::stopAndClear(Entry* entry, size_t index) {
  // The slot is emptied and the count lowered before stop() runs, so a stop() that calls back into
  // the manager finds consistent state. The local reference keeps the action alive until then.
  RefPtr<Action> action = std::move(entry->actions[index]);
  entry->actions[index] = nullptr;
  if (!action) return;
  --entry->live;
  needsCompact_ = true;
  action->stop();
}

void ActionManager::removeAction(Action* action) {
  if (!action || !action->target()) return;
  Entry* entry = entryFor(action->target());
  if (!entry) return;
  for (size_t i = 0; i < entry->actions.size(); ++i) {
    if (entry->actions[i] == action) {
      stopAndClear(entry, i);
      return;
    }
  }
}

void ActionManager::removeAllActionsFromTarget(Node* target) {
  Entry* entry = entryFor(target);
  if (!entry) return;
  // Unmapped before the first stop(), so an action added to the node from there gets a fresh entry
  // instead of this one.
  byTarget_.erase(target);
  entry->removed = true;
  needsCompact_ = true;
  for (size_t i = 0; i < entry->actions.size(); ++i) stopAndClear(entry, i);
}

void ActionManager::forgetTarget(Node* target) {
  removeAllActionsFromTarget(target);
  pausedTargets_.erase(target);
}

void ActionManager::removeActionByTag(int tag, Node* target) {
  Entry* entry = entryFor(target);
  if (!entry) return;
  for (size_t i = 0; i < entry->actions.size(); ++i) {
    if (entry->actions[i] && entry->actions[i]->tag() == tag) {
      stopAndClear(entry, i);
      return;
    }
  }
}

void ActionManager::removeAllActionsByTag(int tag, Node* target) {
  Entry* entry = entryFor(target);
  if (!entry) return;
  for (size_t i = 0; i < entry->actions.size(); ++i) {
    if (entry->actions[i] && entry->actions[i]->tag() == tag) stopAndClear(entry, i);
  }
}

void ActionManager::removeAllActions() {
  // Nodes are collected first, because a stop() that adds an action could grow entries_ during the
  // loop.
  std::vector<Node*> targets;
  for (const auto& entry : entries_) {
    if (!entry->removed) targets.push_back(entry->target);
  }
  for (Node* target : targets) removeAllActionsFromTarget(target);
  pausedTargets_.clear();
  if (updating_ == 0) compact();
}

Action* ActionManager::getActionByTag(int tag, Node* target) const {
  Entry* entry = entryFor(target);
  if (!entry) return nullptr;
  for (const auto& action : entry->actions) {
    if (action && action->tag() == tag) return action.get();
  }
  return nullptr;
}

size_t ActionManager::numberOfRunningActionsInTarget(Node* target) const {
  Entry* entry = entryFor(target);
  return entry ? entry->live : 0;
}

size_t ActionManager::numberOfRunningActions() const {
  size_t count = 0;
  for (const auto& entry : entries_) {
    if (!entry->removed) count += entry->live;
  }
  return count;
}

void ActionManager::pauseTarget(Node* target) {
  if (!target) return;
  pausedTargets_.insert(target);
  if (Entry* entry = entryFor(target)) entry->paused = true;
}

void ActionManager::resumeTarget(Node* target) {
  pausedTargets_.erase(target);
  if (Entry* entry = entryFor(target)) entry->paused = false;
}

bool ActionManager::isTargetPaused(Node* target) const { return pausedTargets_.count(target) != 0; }

void ActionManager::update(float dt) {
  // A counter rather than a flag, so a nested update() leaves the sweep to the outermost one.
  ++updating_;
  // Targets and actions added while stepping wait for the next frame.
  const size_t entryCount = entries_.size();
  for (size_t i = 0; i < entryCount; ++i) {
    // Entries are separate heap objects, so this pointer survives a reallocation of entries_ when
    // a callback adds a target.
    Entry* entry = entries_[i].get();
    if (entry->removed || entry->paused || entry->live == 0) continue;
    RefPtr<Node> holdTarget(entry->target);
    const size_t actionCount = entry->actions.size();
    for (size_t j = 0; j < actionCount; ++j) {
      if (entry->removed || entry->paused) break;
      RefPtr<Action> action = entry->actions[j];
      if (!action) continue;
      action->step(dt);
      if (entry->removed) break;
      // The slot is compared again because the callback may have removed the action. If it was
      // also run again, it sits in a later slot and must not be stopped here.
      if (entry->actions[j] == action && action->isDone()) stopAndClear(entry, j);
    }
  }
  --updating_;
  if (updating_ == 0 && needsCompact_) compact();
}

// Call only while updating_ is 0, since it shifts indices. Slots A, null, B become A, B; an entry
// left with no actions is dropped, but its node stays paused if it was.
void ActionManager::compact() {
  for (auto& entry : entries_) {
    if (entry->removed) continue;
    auto& list = entry->actions;
    list.erase(std::remove_if(list.begin(), list.end(), [](const RefPtr<Action>& a) { return !a; }), list.end());
    if (list.empty()) {
      auto it = byTarget_.find(entry->target);
      if (it != byTarget_.end() && it->second == entry.get()) byTarget_.erase(it);
      entry->removed = true;
    }
  }
  entries_.erase(std::remove_if(entries_.begin(), entries_.end(), [](const std::unique_ptr<Entry>& e) { return e->removed; }),
                 entries_.end());
  needsCompact_ = false;
}

}  // namespace engine

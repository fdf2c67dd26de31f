#pragma once
// Steps every running action once per frame, target by target in the order
// the targets got their first action, and each target's actions in the order
// they were run. Actions added during a step are first stepped in the next
// frame. Finished actions are stopped and dropped.
//
// Targets are not retained (a Node removes its actions when it dies), but the
// target and the action are held while an action steps, so an action's
// callback may remove and release its own node.
//
// A paused target stays paused until resumed, also while it has no actions:
// actions run on it later wait too (a paused unit that is given a new step).

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/ref.h"

namespace engine {

class Action;
class Node;

class ActionManager {
 public:
  ActionManager();
  ~ActionManager();
  ActionManager(const ActionManager&) = delete;
  ActionManager& operator=(const ActionManager&) = delete;

  // Starts the action on the target. Refused (log line) when it already runs.
  void addAction(Action* action, Node* target, bool paused);
  void removeAction(Action* action);
  void removeAllActionsFromTarget(Node* target);
  // Its actions and its pause: the target is going away.
  void forgetTarget(Node* target);
  // The first action with the tag.
  void removeActionByTag(int tag, Node* target);
  void removeAllActionsByTag(int tag, Node* target);
  void removeAllActions();
  Action* getActionByTag(int tag, Node* target) const;
  size_t numberOfRunningActionsInTarget(Node* target) const;
  size_t numberOfRunningActions() const;

  void pauseTarget(Node* target);
  void resumeTarget(Node* target);
  bool isTargetPaused(Node* target) const;

  void update(float dt);

 private:
  struct Entry;
  Entry* entryFor(Node* target) const;
  void compact();
  void stopAndClear(Entry* entry, size_t index);

  std::vector<std::unique_ptr<Entry>> entries_;
  std::unordered_map<Node*, Entry*> byTarget_;
  std::unordered_set<Node*> pausedTargets_;
  int updating_ = 0;
  bool needsCompact_ = false;
};

}  // namespace engine

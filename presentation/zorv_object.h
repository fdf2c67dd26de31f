#pragma once
// An animated object of the framework: scale and move animations on a
// sprite, and the timelines of a loaded scene file. No screen makes one.

#include <cstdint>
#include <string>

#include "engine/node.h"
#include "engine/scene/animation_manager.h"

class ZorvObject : public engine::Node, public engine::AnimationManagerDelegate {
 public:
  static ZorvObject* create();

  // States 1 press, 2 release, 4 pulse, 6 enter from below, 9 leave
  // downwards; nothing for the state it is in or once it is leaving (9).
  void setAnimation(int state, float delay);
  // Runs the timeline of sceneNode (nothing when it is the last one started).
  void setAnimation(const std::string& timelineName);
  float getX() const;
  float getY() const;  // game coordinates
  void completedAnimationSequenceNamed(const std::string&) override {}

  // Not owned: the nodes belong to the tree they are in.
  engine::Node* sprite = nullptr;
  engine::Node* sceneNode = nullptr;
  int32_t animation = 0;
  float baseScale = 1;
  std::string animationName;

 protected:
  ~ZorvObject() override;
};

#pragma once
// One-shot effects: scene files whose root is a "clFX". An effect plays its
// auto-play timeline where it was added; when a timeline ends it is marked
// finished and the next logic tick removes it (M_UpdateFX). A state change
// removes them all.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/node.h"
#include "engine/ref.h"
#include "engine/scene/animation_manager.h"
#include "engine/scene/node_loader.h"
#include "engine/scene/node_loader_listener.h"

class clFX : public engine::Node, public engine::NodeLoaderListener, public engine::AnimationManagerDelegate {
 public:
  static clFX* create();
  bool init() override;
  void onNodeLoaded(engine::Node* node, engine::NodeLoader* loader) override;
  void completedAnimationSequenceNamed(const std::string& name) override;
  void onExit() override;

  uint8_t finished = 0;  // 1 once any timeline has ended

 protected:
  ~clFX() override;
};

class clFXLoader : public engine::ClassNodeLoader<clFX> {};

// The running effects, created on first use.
extern std::vector<engine::RefPtr<engine::Node>>* __FXArray;

// The effect `name` at (x, y) in game coordinates on the current layer; its
// z order is y, so lower effects draw over higher ones.
engine::Node* M_AddFX(const char* name, float x, float y);
void M_UpdateFX();
void M_RemoveFX();

#pragma once
// The class of the eleven UI layers above the main layer. A UI layer can clip
// its children to its own rectangle (position and content size, in points).

#include "engine/layer.h"

class UILayer : public engine::Layer {
 public:
  static UILayer* create();
  bool init() override;
  void visit(engine::Renderer& renderer, const engine::AffineTransform& parentWorld, uint8_t parentOpacity,
             const engine::Color3B& parentColor) override;

  int clipEnabled = 0;
};

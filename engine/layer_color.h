#pragma once
// A layer filled with one colour (its colour and opacity) over its content size.

#include "engine/blend_func.h"
#include "engine/layer.h"

namespace engine {

class LayerColor : public Layer {
 public:
  static LayerColor* create(const Color4B& color);
  static LayerColor* create(const Color4B& color, float width, float height);
  bool initWithColor(const Color4B& color, float width, float height);

  void setBlendFunc(const BlendFunc& blend) { blend_ = blend; }
  const BlendFunc& blendFunc() const { return blend_; }

  void draw(Renderer& renderer, const AffineTransform& world, uint8_t opacity) override;

 private:
  BlendFunc blend_ = BlendFunc::alphaNonPremultiplied();
};

}  // namespace engine

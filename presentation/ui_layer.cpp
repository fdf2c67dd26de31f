#include "presentation/ui_layer.h"

#include "engine/renderer.h"

UILayer* UILayer::create() {
  auto* layer = new UILayer();
  if (!layer->init()) {
    delete layer;
    return nullptr;
  }
  layer->autorelease();
  return layer;
}

bool UILayer::init() {
  if (!engine::Layer::init()) return false;
  clipEnabled = 0;
  return true;
}

void UILayer::visit(engine::Renderer& renderer, const engine::AffineTransform& parentWorld, uint8_t parentOpacity,
                    const engine::Color3B& parentColor) {
  if (!clipEnabled) {
    engine::Layer::visit(renderer, parentWorld, parentOpacity, parentColor);
    return;
  }
  // The rectangle at the layer's position with its content size, in the
  // parent's (the scene's, so the world's) points.
  engine::Rect clip = parentWorld.apply(engine::Rect{engine::Vec2{x(), y()}, contentSize()});
  renderer.pushClipRect(clip);
  engine::Layer::visit(renderer, parentWorld, parentOpacity, parentColor);
  renderer.popClipRect();
}

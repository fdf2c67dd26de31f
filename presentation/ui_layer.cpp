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

void UILayer::visit(engine::Renderer& renderer, const engine::AffineTransform& parentTransform,
                    uint8_t parentOpacity) {
  if (!clipEnabled) {
    engine::Layer::visit(renderer, parentTransform, parentOpacity);
    return;
  }
  engine::Rect clip{engine::Vec2{x(), y()}, contentSize()};
  renderer.pushClipRect(clip);
  engine::Layer::visit(renderer, parentTransform, parentOpacity);
  renderer.popClipRect();
}

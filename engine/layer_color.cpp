/*
 * Fills the layer's content rectangle with a single colour, mapped to world space at draw time.
 * Initialisation runs the base layer's first and then replaces the win size it set with the
 * requested one.
 */
#include "engine/layer_color.h"

#include "engine/director.h"
#include "engine/renderer.h"

namespace engine {

LayerColor* LayerColor::create(const Color4B& color) {
  Director* director = Director::existing();
  Size size = director ? director->winSize() : Size();
  return create(color, size.width, size.height);
}

LayerColor* LayerColor::create(const Color4B& color, float width, float height) {
  return createAutoreleased<LayerColor>([&](LayerColor* l) { return l->initWithColor(color, width, height); });
}

bool LayerColor::initWithColor(const Color4B& color, float width, float height) {
  if (!Layer::init()) return false;
  // The colour and opacity are the fill's own: a panel's text keeps its colours.
  setCascadeColorEnabled(false);
  setCascadeOpacityEnabled(false);
  setColor({color.r, color.g, color.b});
  setOpacity(color.a);
  setContentSize({width, height});
  return true;
}

void LayerColor::draw(Renderer& renderer, const AffineTransform& world, uint8_t opacity) {
  if (opacity == 0) return;
  const Size& s = contentSize();
  // Bottom-left, bottom-right, top-left, top-right: a zigzag, not a walk round the outline.
  Vec2 corners[4] = {world.apply(Vec2(0, 0)), world.apply(Vec2(s.width, 0)), world.apply(Vec2(0, s.height)),
                     world.apply(Vec2(s.width, s.height))};
  // drawColor() is the tint Node::visit() stores just before it calls draw(), so draw() relies on
  // being reached through a visit.
  renderer.fillQuad(corners, Color4B(drawColor(), opacity), blend_.mode());
}

}  // namespace engine

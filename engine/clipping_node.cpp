/*
 * Narrows the renderer's clip rectangle around the ordinary node visit, then restores it. An unset
 * region is worked out on each call, so it follows later content size changes. With clipping off,
 * the visit goes straight to Node.
 */
#include "engine/clipping_node.h"

#include "engine/renderer.h"

namespace engine {

ClippingNode* ClippingNode::create() {
  return createAutoreleased<ClippingNode>([](ClippingNode* c) { return c->init(); });
}

ClippingNode* ClippingNode::create(const Rect& region) {
  return createAutoreleased<ClippingNode>([&](ClippingNode* c) {
    c->setClippingRegion(region);
    return c->init();
  });
}

void ClippingNode::setClippingRegion(const Rect& region) {
  region_ = region;
  regionSet_ = true;
}

Rect ClippingNode::clippingRegion() const { return regionSet_ ? region_ : Rect(Vec2(), contentSize()); }

void ClippingNode::visit(Renderer& renderer, const AffineTransform& parentWorld, uint8_t parentOpacity,
                         const Color3B& parentColor) {
  if (!isVisible()) return;
  if (!enabled_) {
    Node::visit(renderer, parentWorld, parentOpacity, parentColor);
    return;
  }
  AffineTransform world = nodeToParentTransform().multiply(parentWorld);
  // Each push needs the pop below, or the clip would stay on for nodes drawn later.
  renderer.pushClipRect(world.apply(clippingRegion()));
  Node::visit(renderer, parentWorld, parentOpacity, parentColor);
  renderer.popClipRect();
}

}  // namespace engine

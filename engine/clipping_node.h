#pragma once
// Clips the drawing of its children (and itself) to a rectangle in its own
// space. Under rotation the clip is the rectangle's axis-aligned bounds on screen.

#include "engine/node.h"

namespace engine {

class ClippingNode : public Node {
 public:
  static ClippingNode* create();
  static ClippingNode* create(const Rect& region);

  // Until set, the region is (0, 0, content size).
  void setClippingRegion(const Rect& region);
  Rect clippingRegion() const;
  void setClippingEnabled(bool enabled) { enabled_ = enabled; }
  bool isClippingEnabled() const { return enabled_; }

  void visit(Renderer& renderer, const AffineTransform& parentWorld, uint8_t parentOpacity,
             const Color3B& parentColor) override;

 private:
  Rect region_;
  bool regionSet_ = false;
  bool enabled_ = true;
};

}  // namespace engine

#pragma once
// Plain coloured shapes (dots, segments, rectangles, convex polygons) in node
// space, kept until clear(). Mostly for debug drawing.

#include <vector>

#include "engine/blend_func.h"
#include "engine/node.h"

namespace engine {

class DrawNode : public Node {
 public:
  static DrawNode* create();

  void drawDot(const Vec2& position, float radius, const Color4B& color);
  // A thick line with round-free square ends; `radius` is half the thickness.
  void drawSegment(const Vec2& from, const Vec2& to, float radius, const Color4B& color);
  void drawSolidRect(const Vec2& origin, const Vec2& destination, const Color4B& color);
  // Outline of width 1 point.
  void drawRect(const Vec2& origin, const Vec2& destination, const Color4B& color);
  void drawTriangle(const Vec2& a, const Vec2& b, const Vec2& c, const Color4B& color);
  // A convex polygon, filled, with an optional border.
  void drawPolygon(const std::vector<Vec2>& points, const Color4B& fill, float borderWidth, const Color4B& border);
  void clear();
  size_t shapeCount() const { return shapes_.size(); }

  void setBlendFunc(const BlendFunc& blend) { blend_ = blend; }
  const BlendFunc& blendFunc() const { return blend_; }

  void draw(Renderer& renderer, const AffineTransform& world, uint8_t opacity) override;

 private:
  struct Shape {
    std::vector<Vec2> triangles;  // three points each, node space
    Color4B color;
  };
  std::vector<Shape> shapes_;
  BlendFunc blend_ = BlendFunc::alphaNonPremultiplied();
};

}  // namespace engine

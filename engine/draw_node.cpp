/*
 * Each drawing call turns its shape into plain triangles in node space and appends them to one
 * list, and draw() replays that list each time it runs. Shapes are painted in the order they were
 * added, so later ones cover earlier ones. Position, tint and opacity are applied only in draw(),
 * so moving or fading the node needs no rebuild.
 */
#include "engine/draw_node.h"

#include <cmath>

#include "engine/renderer.h"

namespace engine {

namespace {
constexpr int kDotSegments = 16;
constexpr float kTwoPi = 6.28318530717958647692f;
}  // namespace

DrawNode* DrawNode::create() {
  return createAutoreleased<DrawNode>([](DrawNode* d) { return d->init(); });
}

// A fan of 16 triangles around the centre, each spanning 22.5 degrees of the rim. Neighbours
// compute their shared rim point from the same index, so no gaps open between them.
void DrawNode::drawDot(const Vec2& position, float radius, const Color4B& color) {
  Shape shape{{}, color};
  for (int i = 0; i < kDotSegments; ++i) {
    float a0 = kTwoPi * i / kDotSegments, a1 = kTwoPi * (i + 1) / kDotSegments;
    shape.triangles.push_back(position);
    shape.triangles.push_back(position + Vec2(std::cos(a0), std::sin(a0)) * radius);
    shape.triangles.push_back(position + Vec2(std::cos(a1), std::sin(a1)) * radius);
  }
  shapes_.push_back(std::move(shape));
}

void DrawNode::drawSegment(const Vec2& from, const Vec2& to, float radius, const Color4B& color) {
  Vec2 d = to - from;
  float length = d.length();
  // A zero-length segment has no direction and would divide by zero below, so it becomes a square
  // of side 2 * radius centred on the point.
  if (length <= 0) {
    drawSolidRect(from - Vec2(radius, radius), from + Vec2(radius, radius), color);
    return;
  }
  // The perpendicular of d scaled to length radius. From (0,0) to (10,0) with radius 2 it is
  // (0,2), giving corners (0,2), (0,-2), (10,2) and (10,-2).
  Vec2 normal = Vec2(-d.y, d.x) * (radius / length);
  Vec2 a = from + normal, b = from - normal, c = to + normal, e = to - normal;
  shapes_.push_back({{a, b, c, c, b, e}, color});
}

void DrawNode::drawSolidRect(const Vec2& origin, const Vec2& destination, const Color4B& color) {
  Vec2 bl = origin, br(destination.x, origin.y), tl(origin.x, destination.y), tr = destination;
  shapes_.push_back({{bl, br, tl, tl, br, tr}, color});
}

void DrawNode::drawRect(const Vec2& origin, const Vec2& destination, const Color4B& color) {
  Vec2 bl = origin, br(destination.x, origin.y), tl(origin.x, destination.y), tr = destination;
  drawSegment(bl, br, 0.5f, color);
  drawSegment(br, tr, 0.5f, color);
  drawSegment(tr, tl, 0.5f, color);
  drawSegment(tl, bl, 0.5f, color);
}

void DrawNode::drawTriangle(const Vec2& a, const Vec2& b, const Vec2& c, const Color4B& color) {
  shapes_.push_back({{a, b, c}, color});
}

void DrawNode::drawPolygon(const std::vector<Vec2>& points, const Color4B& fill, float borderWidth,
                           const Color4B& border) {
  if (points.size() < 3) return;
  Shape shape{{}, fill};
  // A fan from points[0]: five points give triangles 0-1-2, 0-2-3 and 0-3-4. This fills the
  // outline correctly only when it is convex.
  for (size_t i = 1; i + 1 < points.size(); ++i) {
    shape.triangles.push_back(points[0]);
    shape.triangles.push_back(points[i]);
    shape.triangles.push_back(points[i + 1]);
  }
  shapes_.push_back(std::move(shape));
  // Added after the fill so that it lies on top. The modulo joins the last point back to the
  // first, and half of the width falls outside the outline.
  if (borderWidth > 0) {
    for (size_t i = 0; i < points.size(); ++i) {
      drawSegment(points[i], points[(i + 1) % points.size()], borderWidth / 2, border);
    }
  }
}

void DrawNode::clear() { shapes_.clear(); }

void DrawNode::draw(Renderer& renderer, const AffineTransform& world, uint8_t opacity) {
  if (opacity == 0) return;
  const Color3B tint = drawColor();
  std::vector<Vec2> points;
  for (const Shape& shape : shapes_) {
    points.clear();
    for (const Vec2& p : shape.triangles) points.push_back(world.apply(p));
    // Products are formed in int before dividing, so 200 tinted by 128 gives 25600 / 255 = 100.
    // Opacity scales only the alpha.
    Color4B c(static_cast<uint8_t>(shape.color.r * tint.r / 255), static_cast<uint8_t>(shape.color.g * tint.g / 255),
              static_cast<uint8_t>(shape.color.b * tint.b / 255), static_cast<uint8_t>(shape.color.a * opacity / 255));
    renderer.fillTriangles(points, c, blend_.mode());
  }
}

}  // namespace engine

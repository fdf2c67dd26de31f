/*
 * Works out rectangle unions and overlaps, and builds, combines and inverts affine transforms.
 * Transforms act on points as row vectors, which fixes the order of the products in multiply().
 */
#include "engine/geometry.h"

#include <algorithm>

namespace engine {

Rect Rect::unionWith(const Rect& o) const {
  float x0 = std::min(minX(), o.minX()), y0 = std::min(minY(), o.minY());
  float x1 = std::max(maxX(), o.maxX()), y1 = std::max(maxY(), o.maxY());
  return {x0, y0, x1 - x0, y1 - y0};
}

Rect Rect::intersection(const Rect& o) const {
  float x0 = std::max(minX(), o.minX()), y0 = std::max(minY(), o.minY());
  float x1 = std::min(maxX(), o.maxX()), y1 = std::min(maxY(), o.maxY());
  // Rectangles that only share an edge also end here with size 0, although intersects() is true
  // for them.
  if (x1 <= x0 || y1 <= y0) return {x0, y0, 0, 0};
  return {x0, y0, x1 - x0, y1 - y0};
}

AffineTransform AffineTransform::translation(float x, float y) {
  AffineTransform t;
  t.tx = x;
  t.ty = y;
  return t;
}

AffineTransform AffineTransform::scaling(float sx, float sy) {
  AffineTransform t;
  t.a = sx;
  t.d = sy;
  return t;
}

// At 90 degrees a = 0, b = -1, c = 1, d = 0, so (1, 0) goes to (0, -1): clockwise with y up.
AffineTransform AffineTransform::rotationClockwise(float degrees) {
  float r = degrees * 3.14159265358979323846f / 180.0f;
  float c = std::cos(r), s = std::sin(r);
  AffineTransform t;
  t.a = c;
  t.b = -s;
  t.c = s;
  t.d = c;
  return t;
}

Rect AffineTransform::apply(const Rect& r) const {
  // A rotation can make any corner the outermost one, so all four are transformed before taking
  // the bounds.
  Vec2 p[4] = {apply(Vec2(r.minX(), r.minY())), apply(Vec2(r.maxX(), r.minY())),
               apply(Vec2(r.minX(), r.maxY())), apply(Vec2(r.maxX(), r.maxY()))};
  float x0 = p[0].x, x1 = p[0].x, y0 = p[0].y, y1 = p[0].y;
  for (const Vec2& q : p) {
    x0 = std::min(x0, q.x);
    x1 = std::max(x1, q.x);
    y0 = std::min(y0, q.y);
    y1 = std::max(y1, q.y);
  }
  return {x0, y0, x1 - x0, y1 - y0};
}

// Order matters: translation(10, 0) followed by scaling(2, 2) gives tx = 20, so x = 1 becomes 22.
AffineTransform AffineTransform::multiply(const AffineTransform& t) const {
  AffineTransform r;
  r.a = a * t.a + b * t.c;
  r.b = a * t.b + b * t.d;
  r.c = c * t.a + d * t.c;
  r.d = c * t.b + d * t.d;
  r.tx = tx * t.a + ty * t.c + t.tx;
  r.ty = tx * t.b + ty * t.d + t.ty;
  return r;
}

AffineTransform AffineTransform::invert() const {
  float det = a * d - b * c;
  // Only an exact zero counts as singular; a tiny determinant still gives a very large inverse.
  if (det == 0) return identity();
  float inv = 1.0f / det;
  AffineTransform r;
  r.a = d * inv;
  r.b = -b * inv;
  r.c = -c * inv;
  r.d = a * inv;
  r.tx = (c * ty - d * tx) * inv;
  r.ty = (b * tx - a * ty) * inv;
  return r;
}

}  // namespace engine

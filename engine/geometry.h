/*
 * Plain value types with inline arithmetic: a Rect is made of a Vec2 and a Size, a Color4B can be
 * built from a Color3B and an alpha, and AffineTransform maps both points and rectangles. They own
 * no resources, and their operators return new values except += and -=, which change the left
 * operand. Equality tests are exact, so computed positions are better compared with
 * Vec2::fuzzyEquals().
 */
#pragma once
// Points, sizes, rectangles, colours and 2D affine transforms in engine
// coordinates (design points, origin bottom-left, y up).

#include <cmath>
#include <cstdint>

namespace engine {

// Serves both as a position and as an offset; the default is (0, 0).
struct Vec2 {
  float x = 0;
  float y = 0;

  constexpr Vec2() = default;
  constexpr Vec2(float x_, float y_) : x(x_), y(y_) {}

  constexpr Vec2 operator+(const Vec2& o) const { return {x + o.x, y + o.y}; }
  constexpr Vec2 operator-(const Vec2& o) const { return {x - o.x, y - o.y}; }
  constexpr Vec2 operator-() const { return {-x, -y}; }
  constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
  // There is no check for s = 0, so the caller must rule it out.
  constexpr Vec2 operator/(float s) const { return {x / s, y / s}; }
  Vec2& operator+=(const Vec2& o) { x += o.x; y += o.y; return *this; }
  Vec2& operator-=(const Vec2& o) { x -= o.x; y -= o.y; return *this; }
  constexpr bool operator==(const Vec2& o) const { return x == o.x && y == o.y; }
  constexpr bool operator!=(const Vec2& o) const { return !(*this == o); }

  float length() const { return std::sqrt(x * x + y * y); }
  float distance(const Vec2& o) const { return (*this - o).length(); }
  // The tolerance applies to each axis separately, so the accepted area is a square: with
  // tolerance 1, an offset of (1, 1) still matches although its length is about 1.41.
  bool fuzzyEquals(const Vec2& o, float tolerance) const {
    return std::fabs(x - o.x) <= tolerance && std::fabs(y - o.y) <= tolerance;
  }
};

// Negative sides are accepted as given; Rect::isEmpty() treats them as empty.
struct Size {
  float width = 0;
  float height = 0;

  constexpr Size() = default;
  constexpr Size(float w, float h) : width(w), height(h) {}

  constexpr bool operator==(const Size& o) const { return width == o.width && height == o.height; }
  constexpr bool operator!=(const Size& o) const { return !(*this == o); }
  constexpr Size operator*(float s) const { return {width * s, height * s}; }
};

// Stored as the minimum corner plus a size, with the other edges computed on demand. The edge
// methods assume sides that are not negative: with width -5, maxX() would lie left of minX().
struct Rect {
  Vec2 origin;
  Size size;

  constexpr Rect() = default;
  constexpr Rect(float x, float y, float w, float h) : origin(x, y), size(w, h) {}
  constexpr Rect(const Vec2& o, const Size& s) : origin(o), size(s) {}

  constexpr float minX() const { return origin.x; }
  constexpr float midX() const { return origin.x + size.width / 2; }
  constexpr float maxX() const { return origin.x + size.width; }
  constexpr float minY() const { return origin.y; }
  constexpr float midY() const { return origin.y + size.height / 2; }
  constexpr float maxY() const { return origin.y + size.height; }

  // Edges included.
  constexpr bool contains(const Vec2& p) const {
    return p.x >= minX() && p.x <= maxX() && p.y >= minY() && p.y <= maxY();
  }
  // Tests for a gap on either axis and negates the result, so touching edges count as meeting.
  // Rectangles from x = 0 to 10 and from x = 10 to 20 intersect, yet their intersection() is
  // empty.
  constexpr bool intersects(const Rect& o) const {
    return !(maxX() < o.minX() || o.maxX() < minX() || maxY() < o.minY() || o.maxY() < minY());
  }
  // The smallest rectangle holding both.
  Rect unionWith(const Rect& o) const;
  // The common part; an empty rectangle (size 0) when they do not meet.
  Rect intersection(const Rect& o) const;
  // One side of zero or less is enough, so a line with length but no height is empty.
  constexpr bool isEmpty() const { return size.width <= 0 || size.height <= 0; }
  constexpr bool operator==(const Rect& o) const { return origin == o.origin && size == o.size; }
  constexpr bool operator!=(const Rect& o) const { return !(*this == o); }
};

// Defaults to white.
struct Color3B {
  uint8_t r = 255;
  uint8_t g = 255;
  uint8_t b = 255;

  constexpr Color3B() = default;
  constexpr Color3B(uint8_t r_, uint8_t g_, uint8_t b_) : r(r_), g(g_), b(b_) {}
  constexpr bool operator==(const Color3B& o) const { return r == o.r && g == o.g && b == o.b; }
  constexpr bool operator!=(const Color3B& o) const { return !(*this == o); }

  static constexpr Color3B white() { return {255, 255, 255}; }
  static constexpr Color3B black() { return {0, 0, 0}; }
};

// Defaults to opaque white.
struct Color4B {
  uint8_t r = 255;
  uint8_t g = 255;
  uint8_t b = 255;
  uint8_t a = 255;

  constexpr Color4B() = default;
  constexpr Color4B(uint8_t r_, uint8_t g_, uint8_t b_, uint8_t a_) : r(r_), g(g_), b(b_), a(a_) {}
  // Adds an alpha to an opaque colour; the channels are copied unchanged, not multiplied by the
  // alpha.
  constexpr Color4B(const Color3B& c, uint8_t a_) : r(c.r), g(c.g), b(c.b), a(a_) {}
  constexpr bool operator==(const Color4B& o) const { return r == o.r && g == o.g && b == o.b && a == o.a; }
  constexpr bool operator!=(const Color4B& o) const { return !(*this == o); }
};

// x' = a*x + c*y + tx,  y' = b*x + d*y + ty
struct AffineTransform {
  // The defaults form the identity, so the factories only set the fields they change.
  float a = 1, b = 0, c = 0, d = 1;
  float tx = 0, ty = 0;

  static constexpr AffineTransform identity() { return {}; }
  static AffineTransform translation(float x, float y);
  static AffineTransform scaling(float sx, float sy);
  // Clockwise for positive degrees (y up), like Node rotation.
  static AffineTransform rotationClockwise(float degrees);

  // The translation is added after the linear part, so it is neither scaled nor rotated by this
  // transform itself.
  Vec2 apply(const Vec2& p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
  // The axis-aligned bounds of the transformed rectangle.
  Rect apply(const Rect& r) const;
  // The transform that applies *this first, then `then`.
  AffineTransform multiply(const AffineTransform& then) const;
  // The inverse; identity when the transform is singular.
  AffineTransform invert() const;
  // Compares exactly: a rotation by 360 degrees can miss this through rounding.
  bool isIdentity() const { return a == 1 && b == 0 && c == 0 && d == 1 && tx == 0 && ty == 0; }
};

}  // namespace engine

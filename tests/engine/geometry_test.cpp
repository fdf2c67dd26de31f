/*
 * Pins down the conventions of rectangles and affine transforms with small numbers worked by hand:
 * edges count as inside, y points up, positive angles turn clockwise. Rotated results are compared
 * with a tolerance, since they are not exact in floating point.
 */
#include <gtest/gtest.h>

#include "engine/geometry.h"

using namespace engine;

namespace {

TEST(Geometry, RectContainsItsEdges) {
  Rect r(10, 20, 30, 40);
  EXPECT_TRUE(r.contains({10, 20}));
  // The far corner is 10 + 30 = 40 and 20 + 40 = 60.
  EXPECT_TRUE(r.contains({40, 60}));
  EXPECT_TRUE(r.contains({25, 40}));
  EXPECT_FALSE(r.contains({9.99f, 30}));
  EXPECT_FALSE(r.contains({20, 60.01f}));
}

TEST(Geometry, RectUnionAndIntersection) {
  Rect a(0, 0, 10, 10), b(5, 5, 10, 10);
  EXPECT_EQ(a.unionWith(b), Rect(0, 0, 15, 15));
  EXPECT_EQ(a.intersection(b), Rect(5, 5, 5, 5));
  EXPECT_TRUE(a.intersection(Rect(20, 20, 1, 1)).isEmpty());
}

TEST(Geometry, PositiveRotationTurnsClockwiseWithYUp) {
  AffineTransform t = AffineTransform::rotationClockwise(90);
  Vec2 p = t.apply(Vec2(1, 0));
  EXPECT_NEAR(p.x, 0, 1e-6);
  EXPECT_NEAR(p.y, -1, 1e-6);
}

TEST(Geometry, MultiplyAppliesLeftThenRightAndInvertUndoes) {
  AffineTransform scale = AffineTransform::scaling(2, 3);
  AffineTransform move = AffineTransform::translation(10, 20);
  AffineTransform both = scale.multiply(move);
  Vec2 p = both.apply(Vec2(1, 1));
  // Scaling comes first: 1 * 2 + 10 = 12 and 1 * 3 + 20 = 23. The other order would give 22 and
  // 63.
  EXPECT_FLOAT_EQ(p.x, 12);
  EXPECT_FLOAT_EQ(p.y, 23);
  Vec2 back = both.invert().apply(p);
  EXPECT_NEAR(back.x, 1, 1e-5);
  EXPECT_NEAR(back.y, 1, 1e-5);
  AffineTransform rotated = AffineTransform::rotationClockwise(30).multiply(move);
  Vec2 q = rotated.invert().apply(rotated.apply(Vec2(7, -3)));
  EXPECT_NEAR(q.x, 7, 1e-4);
  EXPECT_NEAR(q.y, -3, 1e-4);
}

TEST(Geometry, SingularTransformInvertsToIdentity) {
  // A zero scale flattens x, so no true inverse exists.
  AffineTransform flat = AffineTransform::scaling(0, 1);
  EXPECT_TRUE(flat.invert().isIdentity());
}

TEST(Geometry, TransformedRectIsItsBounds) {
  // A clockwise quarter turn takes (x, y) to (y, -x), so x spans 0 to 20 and y spans -10 to 0.
  Rect r = AffineTransform::rotationClockwise(90).apply(Rect(0, 0, 10, 20));
  EXPECT_NEAR(r.minX(), 0, 1e-5);
  EXPECT_NEAR(r.maxX(), 20, 1e-5);
  EXPECT_NEAR(r.minY(), -10, 1e-5);
  EXPECT_NEAR(r.maxY(), 0, 1e-5);
}

}  // namespace

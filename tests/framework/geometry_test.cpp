// Angles, distances and conversions with the game's two values of pi.

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "framework/geometry.h"

TEST(Geometry, RandExcludesHighAndCollapsesEmptyRanges) {
  EXPECT_EQ(Rand(3, 3), 3);
  // When high is not above low, the result is low.
  EXPECT_EQ(Rand(5, 2), 5);
  for (int i = 0; i < 200; ++i) {
    int r = Rand(0, 2);
    EXPECT_TRUE(r == 0 || r == 1);
  }
}

TEST(Geometry, RadianIsMeasuredFromDownTowardsX) {
  EXPECT_DOUBLE_EQ(GetRadian(0, 0, 0, 10), 0);
  // The x difference takes the place of the sine and the y difference that of the cosine: (10, 0)
  // gives half of pi, and (0, -10) gives pi.
  EXPECT_DOUBLE_EQ(GetRadian(0, 0, 10, 0), kExactPi / 2);
  EXPECT_DOUBLE_EQ(GetRadian(0, 0, 0, -10), kExactPi);
  EXPECT_DOUBLE_EQ(GetRadian(0, 0, -10, 0), -kExactPi / 2);
}

TEST(Geometry, DegreeConversionsUseTheGamesPi) {
  // Dividing by the shorter pi turns the exact quarter turn into about -90.00001113 degrees, and
  // adding 360 gives 269.99998887.
  EXPECT_NEAR(GetAngleRadian360(-kExactPi / 2), 269.99998887, 1e-7);
  EXPECT_DOUBLE_EQ(GetRadianAngle(180), 3.141592265);
  EXPECT_DOUBLE_EQ(GetAngleRadian(3.141592265), 180);
  EXPECT_NEAR(GetAngle(0, 0, 10, 0), 90.0000111, 1e-6);
}

TEST(Geometry, BetweenAnglesUseTheExactPi) {
  EXPECT_NEAR(GetBetweenAngle(0, 0, -10, 10), 45.0, 1e-5);
  EXPECT_NEAR(AngleBetweenPoints(0, 0, -10, 10), 45.0f, 1e-4);
  EXPECT_NEAR(AngleBetweenLines(0, 0, 1, 0, 0, 0, 0, 1), 90.0f, 1e-4);
  EXPECT_NEAR(AngleBetweenLines(0, 0, 1, 0, 0, 0, -1, 0), 180.0f, 1e-4);
}

TEST(Geometry, Distances) {
  EXPECT_DOUBLE_EQ(GetDistance(0, 0, 3, 4), 5);
  // The root of 4 + 9 + 36 = 49.
  EXPECT_DOUBLE_EQ(GetDistance3(0, 0, 0, 2, 3, 6), 7);
  EXPECT_FLOAT_EQ(DistanceBetweenPoints(1, 1, 4, 5), 5);
}

TEST(Geometry, AngleBetweenTwoPointsPicksTheSide) {
  // Quarter turn each way: the side flag decides which way round is measured.
  float left = CalAngleBetweenTwoPoint({1, 0}, {0, 1}, 0);
  float right = CalAngleBetweenTwoPoint({1, 0}, {0, 1}, 1);
  // The two flags measure the same pair of vectors in opposite directions, so together they make a
  // full turn.
  EXPECT_NEAR(left + right, 360.0f, 1e-3);
  // Its factor is twice the degree factor, so equal vectors come out as 360.
  EXPECT_NEAR(CalAngleBetweenTwoPointPos(1, 0, 1, 0, 0), 360.0f, 1e-3);
}

TEST(Geometry, NumberTextsShareOneBuffer) {
  const char* first = GetStrFromInt(-7);
  // Must be checked before the next conversion. A caller that needs a text for longer has to copy
  // it first.
  EXPECT_STREQ(first, "-7");
  GetStrFromFloat(2.5f);
  EXPECT_STREQ(first, "2.50") << "the second call overwrites the first result";
  // Parsing stops at the first character that is not a digit, and a null text counts as 0.
  EXPECT_EQ(GetIntFromStr("12abc"), 12);
  EXPECT_EQ(GetIntFromStr(nullptr), 0);
}

// Positions and sizes of scene files: reference corners and percentages of
// the parent's content box; and the timeline ease curves.

#include <gtest/gtest.h>

#include "engine/scene/scene_easing.h"
#include "engine/scene/scene_layout.h"

using namespace engine;

// Offsets run inwards from the named edges. In a 200 x 100 parent, 10 and 20 from the top right
// give 200 - 10 = 190 and 100 - 20 = 80. From the centre they are added, so 10 and -20 give 110
// and 30.
TEST(SceneLayout, PositionsAreMeasuredFromTheirCorner) {
  const Size parent(200, 100);
  struct Case {
    SceneCorner corner;
    // Each axis has its own unit. For the top left case with 25 percent and 10 points, x is a
    // quarter of 200 = 50 and y is 100 - 10 = 90.
    SceneUnit xUnit, yUnit;
    float x, y;
    Vec2 expected;
  };
  const Case cases[] = {
      {SceneCorner::BottomLeft, SceneUnit::Points, SceneUnit::Points, 10, 20, {10, 20}},
      {SceneCorner::TopLeft, SceneUnit::Points, SceneUnit::Points, 10, 20, {10, 80}},
      {SceneCorner::TopRight, SceneUnit::Points, SceneUnit::Points, 10, 20, {190, 80}},
      {SceneCorner::BottomRight, SceneUnit::Points, SceneUnit::Points, 10, 20, {190, 20}},
      {SceneCorner::Center, SceneUnit::Points, SceneUnit::Points, 10, -20, {110, 30}},
      {SceneCorner::BottomLeft, SceneUnit::Percent, SceneUnit::Percent, 50, 50, {100, 50}},
      {SceneCorner::TopLeft, SceneUnit::Percent, SceneUnit::Points, 25, 10, {50, 90}},
      {SceneCorner::TopRight, SceneUnit::Points, SceneUnit::Percent, 0, 10, {200, 90}},
  };
  for (const Case& c : cases) {
    ScenePosition p{c.corner, c.xUnit, c.yUnit, c.x, c.y};
    Vec2 v = resolveScenePosition(p, parent);
    EXPECT_FLOAT_EQ(v.x, c.expected.x) << sceneCornerName(c.corner);
    EXPECT_FLOAT_EQ(v.y, c.expected.y) << sceneCornerName(c.corner);
  }
}

TEST(SceneLayout, SizesMayBePercentagesOfTheParent) {
  // Half of the parent's width of 480 is 240, while the height in points ignores the parent's 320.
  SceneSize s{SceneUnit::Percent, SceneUnit::Points, 50, 30};
  Size r = resolveSceneSize(s, Size(480, 320));
  EXPECT_FLOAT_EQ(r.width, 240);
  EXPECT_FLOAT_EQ(r.height, 30);
}

TEST(SceneEasing, EveryCurveRunsFromZeroToOne) {
  // Runs over the whole enum range, so a curve added below kSceneEaseCount is covered at once. The
  // rate of 0 asks for the default.
  for (uint8_t i = 0; i < kSceneEaseCount; ++i) {
    const SceneEase ease = static_cast<SceneEase>(i);
    EXPECT_FLOAT_EQ(sceneEase(ease, 0, 0), 0) << sceneEaseName(ease);
    EXPECT_FLOAT_EQ(sceneEase(ease, 0, 1), 1) << sceneEaseName(ease);
  }
}

TEST(SceneEasing, KnownMidpoints) {
  EXPECT_FLOAT_EQ(sceneEase(SceneEase::Linear, 0, 0.25f), 0.25f);
  // Holds the start value until the very end; the test above shows it reaching 1 at time 1.
  EXPECT_FLOAT_EQ(sceneEase(SceneEase::Instant, 0, 0.99f), 0);
  EXPECT_FLOAT_EQ(sceneEase(SceneEase::In, 0, 0.5f), 0.25f);  // rate 2 by default
  // The rate is the exponent: 0.5 cubed is 0.125.
  EXPECT_FLOAT_EQ(sceneEase(SceneEase::In, 3, 0.5f), 0.125f);
  // Out uses the inverse exponent, so 0.25 to the power 1/2 is 0.5. Mirroring In would give 1 -
  // 0.75 * 0.75 = 0.4375 instead.
  EXPECT_NEAR(sceneEase(SceneEase::Out, 2, 0.25f), 0.5f, 1e-6);
  EXPECT_FLOAT_EQ(sceneEase(SceneEase::InOut, 2, 0.5f), 0.5f);
  // The sine of a quarter of pi.
  EXPECT_NEAR(sceneEase(SceneEase::SineOut, 0, 0.5f), 0.70710678f, 1e-5);
  EXPECT_LT(sceneEase(SceneEase::BackIn, 0, 0.2f), 0);  // pulls back first
  EXPECT_GT(sceneEase(SceneEase::BackOut, 0, 0.8f), 1);  // overshoots
}

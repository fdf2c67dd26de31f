// Lines, rectangles and the screen fill made of the white square.

#include <gtest/gtest.h>

#include "engine/sprite.h"
#include "presentation/shapes.h"
#include "presentation/stage.h"
#include "tests/presentation/presentation_fixture.h"

namespace {

using Shapes = StageTest;

// The white square is 100 points wide, so a scale is a size divided by 100: thickness 4 gives
// 0.04. A length of 0 would give scale 0, and the line keeps 0.01 instead.
TEST_F(Shapes, LineBetweenEqualPointsKeepsAHundredthOfLength) {
  engine::Sprite* line = M_AddLine(50, 50, 50, 50, 4);
  ASSERT_NE(line, nullptr);
  EXPECT_FLOAT_EQ(line->scaleY(), 0.01f);
  EXPECT_FLOAT_EQ(line->scaleX(), 0.04f);
}

TEST_F(Shapes, LineHangsFromItsStartAndTurnsTowardsItsEnd) {
  SetColor(255);
  struct Case {
    float x2, y2, rotation, length;
  } cases[] = {
      {100, 200, 0, 100},   // straight down: no turn
      {200, 100, -90, 100}, // to the right: a quarter turn counter-clockwise
      {0, 100, 90, 100},    // to the left
  };
  for (const Case& c : cases) {
    engine::Sprite* line = M_AddLine(100, 100, c.x2, c.y2, 2);
    ASSERT_NE(line, nullptr);
    EXPECT_NEAR(line->rotation(), c.rotation, 0.001) << c.x2 << "," << c.y2;
    EXPECT_FLOAT_EQ(line->scaleY(), c.length / 100);
    EXPECT_FLOAT_EQ(line->x(), 100);
    // 320 - 100 = 220 in all three cases, because only the end point moves and the sprite is
    // placed at the start.
    EXPECT_FLOAT_EQ(line->y(), 220);
    EXPECT_EQ(line->color(), (engine::Color3B{254, 254, 254})) << "the line colour through the tint mapping";
  }
  // The line borrows the image tint for its colour, so a tint left on would colour the sprites
  // made afterwards.
  EXPECT_EQ(mg.imageR, 0) << "the tint is switched off after";
}

TEST_F(Shapes, RectangleScalesTheSquareAndTakesTheLineColour) {
  // All three values lie within 1 to 254, the range the tint keeps unchanged, so the colour read
  // back equals the one set.
  M_SetColorRGB(10, 200, 30);
  engine::Sprite* rect = M_AddRect(20, 30, 150, 40);
  ASSERT_NE(rect, nullptr);
  EXPECT_FLOAT_EQ(rect->scaleX(), 1.5f);
  EXPECT_FLOAT_EQ(rect->scaleY(), 0.4f);
  EXPECT_EQ(rect->color(), (engine::Color3B{10, 200, 30}));
  EXPECT_EQ(mg.imageR, 0);
}

// A width of 0 and a negative height are both refused, and the unchanged child count shows that no
// sprite was left behind on the draw layer.
TEST_F(Shapes, RectangleWithoutAreaIsNotMade) {
  const size_t before = __pDrawLayer->childCount();
  EXPECT_EQ(M_AddRect(0, 0, 0, 10), nullptr);
  EXPECT_EQ(M_AddRect(0, 0, 10, -1), nullptr);
  EXPECT_EQ(__pDrawLayer->childCount(), before);
}

TEST_F(Shapes, RemovingAMissingFillKeepsTheCurrentLayer) {
  M_SetLayer(2, 5);
  // An alpha of -1 asks for removal. With no fill present it must do nothing, and the layer named
  // in the call must not become the current one.
  M_FillScreen(4, -1);
  EXPECT_EQ(M_GetCurrentLayerIndex(), 2);
  EXPECT_EQ(__pDrawLayer, __pLayer[2]);
  EXPECT_EQ(_rectScreen, nullptr);
}

TEST_F(Shapes, FillIsCreatedChangedAndRemoved) {
  M_SetLayer(2, 5);
  M_FillScreen(4, 100);
  ASSERT_NE(_rectScreen, nullptr);
  EXPECT_EQ(_rectScreen->parent(), __pLayer[4]);
  // The first call gives 255 - 100 = 155, while the later call on the existing fill uses 200 as it
  // is.
  EXPECT_EQ(_rectScreen->opacity(), 155) << "created with the alpha as a transparency";
  // This is the darkest colour the tint can hold: a tint of (0, 0, 0) means no tint and would
  // leave the square white.
  EXPECT_EQ(_rectScreen->color(), (engine::Color3B{1, 1, 1}));
  EXPECT_FLOAT_EQ(_rectScreen->scaleX(), scrWidth / 100.0f);
  EXPECT_EQ(M_GetCurrentLayerIndex(), 2);
  M_FillScreen(4, 200);
  EXPECT_EQ(_rectScreen->opacity(), 200) << "an existing fill takes the alpha as its opacity";
  EXPECT_EQ(_fillRectAlpha, 200);
  M_FillScreen(4, -1);
  EXPECT_EQ(_rectScreen, nullptr);
  EXPECT_EQ(_fillRectAlpha, -1);
  EXPECT_EQ(__pLayer[4]->childCount(), 0u);
}

TEST_F(Shapes, FillSurvivesItsLayerBeingCleared) {
  M_FillScreen(4, 0);
  // Clearing the layers takes the fill's node away while _rectScreen is a global that is not tied
  // to the layer's children.
  ClearLayerChildAll();
  M_FillScreen(4, -1);  // must not touch a freed node
  EXPECT_EQ(_rectScreen, nullptr);
}

}  // namespace

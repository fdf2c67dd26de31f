// The stage camera: clamping to the world, zoom bounds and drag scrolling.

#include <gtest/gtest.h>

#include "engine/node.h"
#include "engine/ref.h"
#include "presentation/camera.h"
#include "presentation/stage.h"

namespace {

// Tests the stage camera on layer 0 with a 480 by 320 screen over a 960 by 640 world. The camera
// keeps its state in the global _stLCam and applies it by moving and scaling the layer's node, so
// the tests check both.
class Camera : public ::testing::Test {
 protected:
  void SetUp() override {
    layer = engine::Node::create();
    // The extra reference keeps the node alive until TearDown gives it back, whatever the
    // autorelease pool does.
    layer->retain();
    InitLayerAll();
    CreateLayer(0, layer);
    scrWidth = 480;
    scrHeight = 320;
    scrCx = 240;
    scrCy = 160;
    InitLCamSize(0, 480, 320, 960, 640);
  }
  void TearDown() override {
    InitLayerAll();
    layer->release();
    engine::AutoreleasePool::drain();
  }
  engine::Node* layer = nullptr;
};

// At zoom 1 half a screen must fit on each side, so x stays within 240 to 720 and y within 160 to
// 480. For the last case the layer's x is 240 - 500 = -260.
TEST_F(Camera, CentreIsClampedToTheWorld) {
  struct Case {
    float x, y, cx, cy;
  } cases[] = {{100, 100, 240, 160}, {900, 600, 720, 480}, {500, 300, 500, 300}};
  for (const Case& c : cases) {
    SetLCamPos(c.x, c.y);
    EXPECT_FLOAT_EQ(GetLCamPosX(), c.cx);
    EXPECT_FLOAT_EQ(GetLCamPosY(), c.cy);
  }
  EXPECT_FLOAT_EQ(layer->x(), -260);
  EXPECT_FLOAT_EQ(layer->y(), 140) << "game y grows down, so the layer moves up";
}

TEST_F(Camera, ZoomIsBoundedAndTheLowerBoundWins) {
  EXPECT_FLOAT_EQ(SetLCamZoom(3), 2.0f);
  EXPECT_FLOAT_EQ(layer->scaleX(), 2.0f);
  // The lower bound now lies above the upper one of 2.0; it must be applied last to give 2.5.
  _stLCam.minZoom = 2.5f;
  EXPECT_FLOAT_EQ(SetLCamZoom(3), 2.5f);
}

TEST_F(Camera, OneScreenWorldAlwaysShowsTheScreenCentre) {
  InitLCam();
  SetLCamPos(10, 300);
  EXPECT_FLOAT_EQ(GetLCamPosX(), 240);
  EXPECT_FLOAT_EQ(GetLCamPosY(), 160);
  EXPECT_FLOAT_EQ(_stLCam.minZoom, 1.0f);
}

TEST_F(Camera, SmallWorldKeepsZoomOneUntilTheNextZoomCall) {
  InitLCamSize(0, 480, 320, 240, 160);
  EXPECT_FLOAT_EQ(_stLCam.zoom, 1.0f);
  // Filling the 480 point screen with a 240 point world takes a zoom of 2. A rate change of 0 is
  // enough to apply that bound.
  EXPECT_FLOAT_EQ(_stLCam.minZoom, 2.0f);
  SetLCamZoomRate(0);
  EXPECT_FLOAT_EQ(_stLCam.zoom, 2.0f);
}

TEST_F(Camera, DragMovesTheWorldWithTheFingerInsideTheScrollRect) {
  SetLCamPos(500, 300);
  SetLCamScrollRect(0, 40, 480, 240);
  stTouch.x = 200;
  stTouch.y = 100;
  stTouch.stepX = 10;
  stTouch.stepY = -20;
  TouchLCam(0);
  // The camera moves against the finger: 500 - 10 = 490 and 300 + 20 = 320.
  EXPECT_FLOAT_EQ(GetLCamPosX(), 490);
  EXPECT_FLOAT_EQ(GetLCamPosY(), 320);

  stTouch.y = 20;  // outside the rectangle: nothing moves
  TouchLCam(0);
  EXPECT_FLOAT_EQ(GetLCamPosX(), 490);

  stTouch.y = 100;
  SetLCamScrollLock(1);
  TouchLCam(0);
  EXPECT_FLOAT_EQ(GetLCamPosX(), 490);
}

TEST_F(Camera, ScreenAndWorldConversionsAreInverse) {
  SetLCamZoom(1.5f);
  SetLCamPos(500, 300);
  // At zoom 1.5 screen x 120 lies 120 / 1.5 = 80 left of the centre, at world x 420.
  float wx = CoordinatesLayerX(120), wy = CoordinatesLayerY(80);
  EXPECT_NEAR(CoordinatesLCamX(wx), 120, 1e-3);
  EXPECT_NEAR(CoordinatesLCamY(wy), 80, 1e-3);
  EXPECT_NEAR(CoordinatesLayerX(240), 500, 1e-3) << "the screen centre shows the camera centre";
}

TEST_F(Camera, CallsOnAnEmptyLayerDoNothing) {
  InitLayerAll();
  // The requested zoom is still returned, though there is no layer to apply it to.
  EXPECT_FLOAT_EQ(SetLCamZoom(1.7f), 1.7f);
  float before = GetLCamPosX();
  SetLCamPos(700, 500);
  EXPECT_FLOAT_EQ(GetLCamPosX(), before);
}

}  // namespace

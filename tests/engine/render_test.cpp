/*
 * Draws small scenes without a window and checks single pixels of the result. Tests hang nodes
 * under a shared scene, render a frame and look up points, mostly through a helper that turns
 * engine points (y up) into picture pixels (rows down). The frame surface belongs to the test,
 * which frees it after the last lookup. A second fixture paints a picture whose quarters can be
 * told apart, so that turns and mirrors read as a four-letter string.
 */
#include <SDL_image.h>
#include <gtest/gtest.h>

#include "engine/clipping_node.h"
#include "engine/director.h"
#include "engine/draw_node.h"
#include "engine/layer_color.h"
#include "engine/scene.h"
#include "engine/sprite.h"
#include "engine_test_support.h"

using namespace engine;
using enginetest::near;
using enginetest::pixelAt;

namespace {

const Color4B kBlack{0, 0, 0, 255};

// A headless frame of 480 x 320 with a scene and a plain white texture.
class HeadlessRender : public enginetest::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    start(480, 320);
  }
  // A test may call this again to get another frame size. The director is a shared singleton, so
  // it is reset before anything is built. scene_ and white_ are replaced, so sprites added earlier
  // are not in the new scene.
  void start(int w, int h) {
    Director::reset();
    startHeadless(w, h);
    scene_ = Scene::create();
    Director::instance().runWithScene(scene_);
    SDL_Surface* white = enginetest::makeSurface(20, 20, {255, 255, 255, 255});
    white_ = Texture::createFromSurface(white, "white");
    SDL_FreeSurface(white);
  }
  // Adds a 20 x 20 sprite centred on (x, y): square(100, 100) covers 90 to 110 both ways. It is
  // already in the scene when returned, so tests change its colour, anchor or z order afterwards.
  Sprite* square(float x, float y) {
    Sprite* s = Sprite::createWithTexture(white_.get());
    s->setPosition(x, y);
    scene_->addChild(s);
    return s;
  }
  // Engine point (x, y up) -> the pixel colour of the last frame.
  Color4B at(SDL_Surface* frame, float x, float y) {
    // With a height of 320, y = 100 becomes row 220. There is no scale factor here, so this holds
    // only while one point is one pixel.
    return pixelAt(frame, static_cast<int>(x), static_cast<int>(Director::instance().frameSize().height - y));
  }
  Scene* scene_ = nullptr;
  RefPtr<Texture> white_;
};

TEST_F(HeadlessRender, TintOpacityAnchorAndYUp) {
  square(100, 100)->setColor({255, 0, 0});
  square(200, 100)->setOpacity(128);
  Sprite* corner = square(300, 50);
  // With the anchor at the lower left corner the sprite covers x 300 to 320 and y 50 to 70, so
  // (302, 52) is just inside and (298, 52) just outside.
  corner->setAnchorPoint({0, 0});
  square(20, 300)->setColor({0, 0, 255});

  SDL_Surface* frame = enginetest::renderFrame();
  ASSERT_NE(frame, nullptr);
  EXPECT_TRUE(near(at(frame, 100, 100), {255, 0, 0, 255}));
  // White at opacity 128 over black gives 255 * 128 / 255 = 128; the tolerance leaves room for
  // rounding.
  EXPECT_TRUE(near(at(frame, 200, 100), {128, 128, 128, 255}, 2));
  EXPECT_TRUE(near(at(frame, 302, 52), {255, 255, 255, 255}));
  EXPECT_TRUE(near(at(frame, 318, 68), {255, 255, 255, 255}));
  EXPECT_TRUE(near(at(frame, 298, 52), kBlack));
  // y grows upwards: a sprite at y = 300 is near the top row of the picture.
  EXPECT_TRUE(near(pixelAt(frame, 20, 20), {0, 0, 255, 255}));
  EXPECT_TRUE(near(pixelAt(frame, 20, 300), kBlack));
  SDL_FreeSurface(frame);
}

TEST_F(HeadlessRender, PositiveRotationTurnsClockwise) {
  Sprite* bar = square(240, 160);
  bar->setScale(2, 0.5f);  // 40 x 10, pointing right from its left end
  bar->setAnchorPoint({0, 0.5f});
  // A quarter turn clockwise about the left end makes the bar hang down, covering x 235 to 245 and
  // y 120 to 160. A turn the other way would light (240, 180) instead.
  bar->setRotation(90);
  SDL_Surface* frame = enginetest::renderFrame();
  EXPECT_TRUE(near(at(frame, 240, 140), {255, 255, 255, 255})) << "below the anchor";
  EXPECT_TRUE(near(at(frame, 240, 180), kBlack)) << "not above";
  EXPECT_TRUE(near(at(frame, 260, 160), kBlack)) << "not to the right";
  SDL_FreeSurface(frame);
}

TEST_F(HeadlessRender, ChildrenFollowTheirParentsTransformAndOpacity) {
  Node* parent = Node::create();
  parent->setPosition(100, 100);
  parent->setScale(2);
  parent->setOpacity(128);
  scene_->addChild(parent);
  Sprite* child = Sprite::createWithTexture(white_.get());
  child->setPosition(20, 0);  // world (140, 100), 40 x 40
  parent->addChild(child);
  SDL_Surface* frame = enginetest::renderFrame();
  // The child covers x 120 to 160 and y 80 to 120, so this point is just inside its corner and the
  // next just past its right edge. The grey comes from the parent's opacity alone.
  EXPECT_TRUE(near(at(frame, 158, 118), {128, 128, 128, 255}, 2));
  EXPECT_TRUE(near(at(frame, 162, 100), kBlack));
  SDL_FreeSurface(frame);
}

TEST_F(HeadlessRender, AdditiveBlendingAddsColours) {
  Sprite* red = square(100, 100);
  red->setColor({255, 0, 0});
  Sprite* green = square(110, 100);
  green->setColor({0, 255, 0});
  green->setBlendFunc(BlendFunc::additive());
  Sprite* greenNormal = square(210, 100);
  greenNormal->setColor({0, 255, 0});
  Sprite* redUnder = square(200, 100);
  redUnder->setColor({255, 0, 0});
  redUnder->setLocalZOrder(-1);
  SDL_Surface* frame = enginetest::renderFrame();
  // Red covers x 90 to 110 and green 100 to 120, so x = 105 is in both and the sums give yellow.
  // The second pair overlaps in the same way with normal blending, where the opaque green on top
  // hides the red.
  EXPECT_TRUE(near(at(frame, 105, 100), {255, 255, 0, 255}));
  EXPECT_TRUE(near(at(frame, 205, 100), {0, 255, 0, 255}));
  SDL_FreeSurface(frame);
}

TEST_F(HeadlessRender, ZOrderDecidesWhatIsOnTop) {
  Sprite* low = square(100, 100);
  low->setColor({255, 0, 0});
  Sprite* high = square(105, 100);
  high->setColor({0, 0, 255});
  // Both squares cover x = 103. The blue one was added later and would win at equal z order, so
  // this change after adding has to reorder the children.
  low->setLocalZOrder(3);
  SDL_Surface* frame = enginetest::renderFrame();
  EXPECT_TRUE(near(at(frame, 103, 100), {255, 0, 0, 255}));
  SDL_FreeSurface(frame);
}

TEST_F(HeadlessRender, ClippingNodeCutsItsChildrenToItsRegion) {
  ClippingNode* clip = ClippingNode::create(Rect(0, 0, 50, 50));
  clip->setPosition(100, 100);
  scene_->addChild(clip);
  Sprite* big = Sprite::createWithTexture(white_.get());
  big->setScale(5);  // 100 x 100 centred on the clip's corner
  clip->addChild(big);
  square(300, 100);  // outside the clipping node: drawn normally
  SDL_Surface* frame = enginetest::renderFrame();
  // In world points the region runs from 100 to 150 both ways. The sprite covers 50 to 150, so
  // (90, 120) is under the sprite but outside the region.
  EXPECT_TRUE(near(at(frame, 120, 120), {255, 255, 255, 255}));
  EXPECT_TRUE(near(at(frame, 90, 120), kBlack));
  EXPECT_TRUE(near(at(frame, 120, 160), kBlack));
  EXPECT_TRUE(near(at(frame, 300, 100), {255, 255, 255, 255}));
  SDL_FreeSurface(frame);
}

TEST_F(HeadlessRender, NestedClipsIntersect) {
  ClippingNode* outer = ClippingNode::create(Rect(0, 0, 100, 100));
  outer->setPosition(100, 100);
  scene_->addChild(outer);
  ClippingNode* inner = ClippingNode::create(Rect(200, 200, 50, 50));  // outside the outer one
  outer->addChild(inner);
  Sprite* big = Sprite::createWithTexture(white_.get());
  big->setScale(20);
  inner->addChild(big);
  SDL_Surface* frame = enginetest::renderFrame();
  // In world points the outer region is 100 to 200 and the inner one 300 to 350, so they share
  // nothing. An empty intersection has to mean that nothing is drawn, not that clipping is off.
  EXPECT_EQ(enginetest::countLit(frame), 0);
  SDL_FreeSurface(frame);
}

TEST_F(HeadlessRender, LayerColorAndDrawNodeFillShapes) {
  LayerColor* fill = LayerColor::create({0, 0, 255, 255}, 100, 50);
  fill->setPosition(10, 10);
  scene_->addChild(fill);
  DrawNode* shapes = DrawNode::create();
  shapes->drawSolidRect({200, 200}, {240, 240}, {255, 0, 0, 255});
  shapes->drawSegment({300, 100}, {400, 100}, 3, {0, 255, 0, 255});
  shapes->drawDot({50, 250}, 10, {255, 255, 0, 255});
  scene_->addChild(shapes);
  SDL_Surface* frame = enginetest::renderFrame();
  EXPECT_TRUE(near(at(frame, 50, 30), {0, 0, 255, 255}));
  EXPECT_TRUE(near(at(frame, 120, 30), kBlack));
  EXPECT_TRUE(near(at(frame, 220, 220), {255, 0, 0, 255}));
  EXPECT_TRUE(near(at(frame, 350, 100), {0, 255, 0, 255}));
  EXPECT_TRUE(near(at(frame, 350, 106), kBlack));
  EXPECT_TRUE(near(at(frame, 50, 250), {255, 255, 0, 255}));
  SDL_FreeSurface(frame);
}

TEST_F(HeadlessRender, DesignResolutionScalesToTheFrame) {
  start(960, 640);
  Director::instance().setDesignResolutionSize(480, 320, ResolutionPolicy::NoBorder);
  EXPECT_EQ(Director::instance().winSize(), Size(480, 320));
  square(100, 100);  // 20 x 20 points = 40 x 40 pixels around (200, 440)
  SDL_Surface* frame = enginetest::renderFrame();
  // Raw pixels are read here because the scale is 960 / 480 = 2. The square covers columns 180 to
  // 220 and rows 420 to 460, so column 178 is background.
  EXPECT_TRUE(near(pixelAt(frame, 182, 422), {255, 255, 255, 255}));
  EXPECT_TRUE(near(pixelAt(frame, 218, 458), {255, 255, 255, 255}));
  EXPECT_TRUE(near(pixelAt(frame, 178, 440), kBlack));
  SDL_FreeSurface(frame);
}

TEST_F(HeadlessRender, ScreenshotIsAReadablePng) {
  square(240, 160)->setColor({0, 255, 0});
  Director::instance().setClearColor({10, 20, 30, 255});
  Director::instance().stepFrame();
  std::string path = enginetest::makeTempDir() + "shot.png";
  ASSERT_TRUE(Director::instance().saveScreenshot(path));
  SDL_Surface* loaded = IMG_Load(path.c_str());
  ASSERT_NE(loaded, nullptr);
  EXPECT_EQ(loaded->w, 480);
  EXPECT_TRUE(near(pixelAt(loaded, 240, 160), {0, 255, 0, 255}));
  EXPECT_TRUE(near(pixelAt(loaded, 5, 5), {10, 20, 30, 255}));
  SDL_FreeSurface(loaded);
}

TEST_F(HeadlessRender, SpritesOffTheFrameAreCulled) {
  // The centres run from x = -100 down to -370, and a square reaches only 10 points to the right
  // of its centre, so none of the ten touches the frame.
  for (int i = 0; i < 10; ++i) square(-100.0f - i * 30, 100);
  square(100, 100);
  Director::instance().stepFrame();
  EXPECT_EQ(Director::instance().renderer().quadsCulled(), 10);
  EXPECT_EQ(Director::instance().renderer().quadsDrawn(), 1);
}

TEST_F(HeadlessRender, MissingImageGivesNullAndALogLine) {
  EXPECT_EQ(Sprite::create("/nowhere/missing.png"), nullptr);
  EXPECT_TRUE(logged("missing.png"));
}

}  // namespace

namespace {

// A 20 x 20 picture: red left half with a blue top-left quarter, green right half.
class OrientedPicture : public HeadlessRender {
 protected:
  void SetUp() override {
    HeadlessRender::SetUp();
    SDL_Surface* s = enginetest::makeSurface(20, 20, {0, 255, 0, 255});
    enginetest::fillRect(s, 0, 0, 10, 20, {255, 0, 0, 255});
    // Blue goes on after red, or red would cover it. Blue and red lie side by side, and the places
    // of these two letters differ for each of the eight ways to turn and mirror a square.
    enginetest::fillRect(s, 0, 0, 10, 10, {0, 0, 255, 255});
    picture_ = Texture::createFromSurface(s, "oriented");
    SDL_FreeSurface(s);
  }
  // The colours at the top-left, top-right, bottom-left and bottom-right quarters.
  std::string quarters(Sprite* sprite) {
    // The sprite, which must already be in the scene, covers 230 to 250 by 150 to 170. The samples
    // sit 5 points from its centre, in the middle of the quarters; y = 165 is the upper pair.
    sprite->setPosition(240, 160);
    SDL_Surface* frame = enginetest::renderFrame();
    std::string out;
    for (auto [x, y] : {std::pair{235, 165}, {245, 165}, {235, 155}, {245, 155}}) {
      Color4B c = at(frame, static_cast<float>(x), static_cast<float>(y));
      out += c.b > 128 ? 'B' : c.r > 128 ? 'R' : c.g > 128 ? 'G' : '.';
    }
    SDL_FreeSurface(frame);
    return out;
  }
  RefPtr<Texture> picture_;
};

struct OrientationCase {
  const char* name;
  float rotation;
  bool flipX, flipY;
  const char* expected;  // top-left, top-right, bottom-left, bottom-right
};

class Orientation : public OrientedPicture, public ::testing::WithParamInterface<OrientationCase> {};

TEST_P(Orientation, PictureTurnsAndMirrorsAsAsked) {
  const OrientationCase& c = GetParam();
  Sprite* sprite = Sprite::createWithTexture(picture_.get());
  scene_->addChild(sprite);
  sprite->setRotation(c.rotation);
  sprite->setFlipX(c.flipX);
  sprite->setFlipY(c.flipY);
  EXPECT_EQ(quarters(sprite), c.expected) << c.name;
}

// The last case fixes the order of the steps: "BGRG" mirrored in x is "GBGR", and that turned 90
// clockwise is "GGRB". Turning first and mirroring afterwards would give "BRGG".
INSTANTIATE_TEST_SUITE_P(Cases, Orientation,
                         ::testing::Values(OrientationCase{"upright", 0, false, false, "BGRG"},
                                           OrientationCase{"flip x", 0, true, false, "GBGR"},
                                           OrientationCase{"flip y", 0, false, true, "RGBG"},
                                           OrientationCase{"both flips", 0, true, true, "GRGB"},
                                           OrientationCase{"90 clockwise", 90, false, false, "RBGG"},
                                           OrientationCase{"180", 180, false, false, "GRGB"},
                                           OrientationCase{"270 clockwise", 270, false, false, "GGBR"},
                                           OrientationCase{"-90", -90, false, false, "GGBR"},
                                           OrientationCase{"90 and flip x", 90, true, false, "GGRB"}));

}  // namespace

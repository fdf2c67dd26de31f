// Sprites from atlas frames placed in game coordinates with the drawing state.

#include <gtest/gtest.h>

#include "engine/sprite.h"
#include "presentation/sprite_atlas.h"
#include "presentation/sprites.h"
#include "presentation/stage.h"
#include "tests/presentation/presentation_fixture.h"

namespace {

using Sprites = StageTest;

// This 100 x 100 size is what the shapes rely on when they divide a length by 100 to get a scale.
TEST_F(Sprites, FramesOfTheCommonAtlasAreSizedInPoints) {
  ASSERT_EQ(M_LoadGameUIFrames(), 1);
  engine::Sprite* rect = M_AddSpriteFrame(0, 0, "gameui/rect.png");
  ASSERT_NE(rect, nullptr);
  EXPECT_FLOAT_EQ(rect->contentSize().width, 100);
  EXPECT_FLOAT_EQ(rect->contentSize().height, 100);
}

TEST_F(Sprites, PackagedAtlasesHoldTheFramesTheGameNames) {
  struct Case {
    const char* plist;
    const char* frame;
  } cases[] = {
      {"gameui.plist", "gameui/rect.png"},
      {"gameui.plist", "cards/lock.png"},
      {"playui.plist", "playui/line_c.png"},
      {"units.plist", "units/unit_shadow.png"},
  };
  for (const Case& c : cases) {
    // gameui.plist comes up twice, so this also shows that loading an atlas again leaves its
    // frames usable.
    M_AddSpriteFramesWithFile(c.plist);
    EXPECT_NE(M_AddSpriteFrame(0, 0, c.frame), nullptr) << c.plist << " " << c.frame;
  }
  // One check after the loop is enough, since the log gathers the messages of every pass and this
  // text is the part the sprite errors share.
  EXPECT_FALSE(logged("Fail create Sprite"));
}

TEST_F(Sprites, PlacementFlipsYAndTakesTheGameAnchor) {
  M_LoadGameUIFrames();
  M_SetLayer(3, 42);
  engine::Sprite* s = M_AddSpriteFrame(10, 20, "gameui/rect.png", 0, 0);
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->parent(), __pLayer[3]);
  EXPECT_EQ(s->localZOrder(), 42);
  EXPECT_FLOAT_EQ(s->x(), 10);
  // 320 - 20 = 300. The anchor is flipped in the same way: the game's 0 at the top becomes 1 in
  // the engine, where y grows upwards.
  EXPECT_FLOAT_EQ(s->y(), 300);
  EXPECT_FLOAT_EQ(s->anchorPoint().x, 0);
  EXPECT_FLOAT_EQ(s->anchorPoint().y, 1) << "the game's top-left corner";
}

// In the second case the flip turns 30 degrees into -30 and leaves the scales as given. In the
// first, scales of 0 are read as "not given" and become 1, so a sprite cannot be hidden by scaling
// it to 0.
TEST_F(Sprites, FlipTurnsTheRotationAndZeroScaleMeansOne) {
  M_LoadGameUIFrames();
  struct Case {
    int flip;
    float rotation, scaleX, scaleY;
    float wantRotation, wantScaleX, wantScaleY;
  } cases[] = {
      {0, 30, 0, 0, 30, 1, 1},
      {1, 30, 2, 0.5f, -30, 2, 0.5f},
  };
  for (const Case& c : cases) {
    engine::Sprite* s = M_AddSpriteFrame(0, 0, "gameui/rect.png", 0.5f, 0.5f, c.flip, c.rotation, c.scaleX, c.scaleY);
    ASSERT_NE(s, nullptr);
    EXPECT_FLOAT_EQ(s->rotation(), c.wantRotation);
    EXPECT_FLOAT_EQ(s->scaleX(), c.wantScaleX);
    EXPECT_FLOAT_EQ(s->scaleY(), c.wantScaleY);
  }
}

TEST_F(Sprites, TintAppliesOnlyWhenSet) {
  M_LoadGameUIFrames();
  M_SetImageColor(0);
  engine::Sprite* plain = M_AddSpriteFrame(0, 0, "gameui/rect.png");
  EXPECT_EQ(plain->color(), engine::Color3B::white()) << "tint (0, 0, 0) keeps the frame's colours";
  // The values stay within 1 to 254, so the tint mapping does not alter them and the sprite's
  // colour can be compared directly.
  M_SetImageColorRGB(254, 1, 1);
  engine::Sprite* red = M_AddSpriteFrame(0, 0, "gameui/rect.png");
  EXPECT_EQ(red->color(), (engine::Color3B{254, 1, 1}));
  EXPECT_TRUE(red->isOpacityModifyRGB());
  // The tint is global drawing state, so it is switched off again for whatever draws next.
  M_SetImageColor(0);
}

TEST_F(Sprites, OpacityComesFromTheFrameworkAlpha) {
  M_LoadGameUIFrames();
  M_SetAlpha(55);
  engine::Sprite* s = M_AddSpriteFrame(0, 0, "gameui/rect.png");
  // The framework's alpha is a transparency: 255 - 55 = 200.
  EXPECT_EQ(s->opacity(), 200);
  M_SetAlpha(0);
}

TEST_F(Sprites, UnknownFrameIsLoggedAndGivesNull) {
  EXPECT_EQ(M_AddSpriteFrame(0, 0, "gameui/no_such_frame.png"), nullptr);
  // One call logs two errors: the making step reports first and returns null, then
  // M_AddSpriteFrame reports its own failure.
  EXPECT_TRUE(logged(">> !ERROR : M_MakeSpriteFrame - Fail create Sprite!"));
  EXPECT_TRUE(logged(">> !ERROR : M_AddSpriteFrame - Fail create Sprite!"));
  EXPECT_EQ(M_AddSpriteFrameToNode(nullptr, 0, 0, "gameui/rect.png"), nullptr);
  EXPECT_TRUE(logged(">> !ERROR : M_AddSpriteFrameToNode - Fail create Sprite!"));
}

TEST_F(Sprites, NothingIsMadeWithoutADrawingLayer) {
  M_LoadGameUIFrames();
  // The frames are loaded before this, so the null result comes from the missing layer and not
  // from an unknown frame. The pointer is global and is put back for the code that runs after the
  // test.
  engine::Node* saved = __pDrawLayer;
  __pDrawLayer = nullptr;
  EXPECT_EQ(M_MakeSpriteFrame(0, 0, "gameui/rect.png"), nullptr);
  __pDrawLayer = saved;
}

TEST_F(Sprites, AddedSpriteBelongsToItsLayerAlone) {
  M_LoadGameUIFrames();
  engine::Sprite* s = M_AddSpriteFrame(0, 0, "gameui/rect.png");
  // Until the pool is drained, a reference waiting for release could still be counted beside the
  // layer's.
  engine::AutoreleasePool::drain();
  EXPECT_EQ(s->referenceCount(), 1u) << "only the layer holds it, so removing it frees it";
  engine::Sprite* made = M_MakeSpriteFrame(0, 0, "gameui/rect.png");
  engine::AutoreleasePool::drain();
  EXPECT_EQ(made->referenceCount(), 1u) << "the maker's caller holds the one reference";
  // M_MakeSpriteFrame hands its reference to the caller, so without this release the sprite would
  // leak. A sprite from M_AddSpriteFrame must not be released like this, because its one reference
  // is the layer's.
  made->release();
}

TEST_F(Sprites, DeletingRemovesFromTheParent) {
  M_LoadGameUIFrames();
  engine::Sprite* s = M_AddSpriteFrame(0, 0, "gameui/rect.png");
  // M_DelSprite drops the layer's reference, which is the last one, so the test holds its own to
  // be able to read the parent afterwards.
  engine::RefPtr<engine::Sprite> keep(s);
  M_DelSprite(s);
  EXPECT_EQ(s->parent(), nullptr);
  M_DelSprite(nullptr);
}

}  // namespace

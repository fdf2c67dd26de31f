// Code-made buttons: hit order, the touch-layer threshold, press and release,
// removal and its animations.

#include <gtest/gtest.h>

#include "engine/sprite.h"
#include "presentation/menu_button.h"
#include "presentation/sprite_atlas.h"
#include "presentation/sprites.h"
#include "presentation/stage.h"
#include "tests/presentation/presentation_fixture.h"

namespace {

// Adds the game UI atlas to the stage, since the buttons below are made from its frames. The base
// SetUp has to run first because it sets the asset root and creates the layers.
class MenuButtons : public StageTest {
 protected:
  void SetUp() override {
    StageTest::SetUp();
    ASSERT_EQ(M_LoadGameUIFrames(), 1);
  }
  // A 100 x 100 button centred at (x, y), game coordinates, on the current layer.
  MenuButton* add(float x, float y, int key, int animation = 0) {
    return M_AddMenuButtonFrame(x, y, "gameui/rect.png", key, 1, animation, 0);
  }
  // Writes a finished tap (phase 3) into the shared touch and runs the hit test directly, without
  // going through the director. The result is the button hit, or nullptr when the point is on
  // none.
  MenuButton* tapAt(float x, float y) {
    setTouch(3, GESTURE_TAP, x, y);
    return M_TouchMenuButton();
  }
};

// The buttons cover x 50 to 150 and x 80 to 180. A tap at 120 is on both and goes to the one added
// last; a tap at 60 is on the first alone.
TEST_F(MenuButtons, OverlapGoesToTheNewestButton) {
  add(100, 100, 10);
  add(130, 100, 11);
  MenuButton* hit = tapAt(120, 100);
  ASSERT_NE(hit, nullptr);
  EXPECT_EQ(hit->key, 11);
  EXPECT_EQ(M_GetTabMenuButton(), hit);
  EXPECT_EQ(tapAt(60, 100)->key, 10);
  EXPECT_EQ(tapAt(300, 300), nullptr);
  // After a miss the remembered button is the blank one, although M_TouchMenuButton itself
  // returned nullptr.
  EXPECT_EQ(M_GetTabMenuButton(), __blankMenuButton);
}

// A button belongs to the layer that was current when it was made. With the threshold at 8 the
// layer 7 button can be neither hit nor removed by key, yet the look-up still finds it. Setting
// the threshold to 0 makes it reachable again.
TEST_F(MenuButtons, ThresholdHidesButtonsOfLowerLayers) {
  M_SetLayer(7, -1);
  add(100, 100, 20);
  M_SetLayer(8, -1);
  add(300, 100, 21);
  M_SetMenuButtonTouchLayer(8);
  EXPECT_EQ(tapAt(100, 100), nullptr) << "made on layer 7";
  M_RemoveMenuButtonByKey(20, 0);
  EXPECT_NE(M_GetMenuButtonByKey(20), nullptr) << "not removed by key either";
  ASSERT_NE(tapAt(300, 100), nullptr);
  EXPECT_EQ(tapAt(300, 100)->key, 21);
  M_SetMenuButtonTouchLayer(0);
  EXPECT_EQ(tapAt(100, 100)->key, 20);
}

// Follows one touch through its phases: 1 presses the button, 2 has moved off it and starts the
// release animation, and 3 ends elsewhere. No step hands out the button itself, so no key can be
// acted on.
TEST_F(MenuButtons, SlidingOffReleasesWithoutAKey) {
  MenuButton* button = add(100, 100, 30);
  setTouch(1, GESTURE_NONE, 100, 100);
  EXPECT_EQ(M_TouchMenuButton(), __blankMenuButton) << "a touch on it that is not a tap";
  EXPECT_EQ(button->animation, MENU_ANI_PRESS);
  setTouch(2, GESTURE_DRAG, 300, 200);
  EXPECT_EQ(M_TouchMenuButton(), nullptr);
  EXPECT_EQ(button->animation, MENU_ANI_RELEASE);
  setTouch(3, GESTURE_DRAG, 300, 200);
  EXPECT_EQ(M_TouchMenuButton(), nullptr);
}

// The touch ends on the button, but its gesture is a drag. The caller gets the blank button, whose
// key reads as 0, and so can tell this from a miss, which gives nullptr.
TEST_F(MenuButtons, DragEndingOnAButtonGivesTheBlankButton) {
  add(100, 100, 31);
  setTouch(3, GESTURE_DRAG, 100, 100);
  MenuButton* hit = M_TouchMenuButton();
  ASSERT_EQ(hit, __blankMenuButton);
  EXPECT_EQ(M_GetMenuButtonKey(hit), 0);
}

TEST_F(MenuButtons, PressAndReleaseScaleAroundTheBaseScale) {
  // With a base scale of 0.5 a press grows the sprite by a tenth, to 0.55, and the release brings
  // it back to 0.5. Each wait of 0.3 seconds is 18 frames, long enough for either animation to
  // finish.
  MenuButton* button = M_AddMenuButtonFrame(100, 100, "gameui/rect.png", 40, 0.5f, 0, 0);
  setTouch(1, GESTURE_NONE, 100, 100);
  M_TouchMenuButton();
  stepSeconds(0.3f);
  EXPECT_NEAR(button->sprite->scaleX(), 0.55f, 1e-4);
  setTouch(3, GESTURE_TAP, 100, 100);
  EXPECT_EQ(M_TouchMenuButton(), button);
  stepSeconds(0.3f);
  EXPECT_NEAR(button->sprite->scaleX(), 0.5f, 1e-4);
  auto* picture = dynamic_cast<engine::Sprite*>(button->sprite);
  EXPECT_EQ(picture->blendFunc(), engine::BlendFunc::alphaPremultiplied());
}

TEST_F(MenuButtons, LeavingButtonIgnoresPressAndIsRemovedAtTheEnd) {
  MenuButton* button = add(100, 100, 50);
  // The registry lets go of the button when the leave animation ends. This reference keeps the
  // object alive for the checks after that.
  engine::RefPtr<MenuButton> keep(button);
  button->setAnimation(MENU_ANI_LEAVE_DOWN, 0);
  // A press must not replace a leave animation, or the button would never reach the end that
  // removes it.
  button->setAnimation(MENU_ANI_PRESS, 0.1f);
  EXPECT_EQ(button->animation, MENU_ANI_LEAVE_DOWN);
  EXPECT_NE(M_GetMenuButtonByKey(50), nullptr);
  stepSeconds(0.5f);
  EXPECT_EQ(M_GetMenuButtonByKey(50), nullptr);
  EXPECT_EQ(button->sprite->parent(), nullptr) << "a button's own sprite goes with it";
}

TEST_F(MenuButtons, RemovalByKeyAtOnceOrAfterFading) {
  add(100, 100, 60);
  add(300, 100, 61);
  M_RemoveMenuButtonByKey(60, 0);
  EXPECT_EQ(M_GetMenuButtonByKey(60), nullptr);
  EXPECT_EQ(tapAt(100, 100), nullptr);

  // The pointer has to be fetched before the removal starts, because the look-up stops finding the
  // button as soon as it is disabled.
  MenuButton* fading = M_GetMenuButtonByKey(61);
  engine::RefPtr<MenuButton> keep(fading);
  M_RemoveMenuButtonByKey(61, MENU_ANI_FADE_AWAY);
  EXPECT_EQ(fading->enabled, 0);
  EXPECT_EQ(tapAt(300, 100), nullptr) << "cannot be hit while it fades";
  EXPECT_EQ(M_GetMenuButtonByKey(61), nullptr) << "disabled buttons are skipped by the look-ups";
  // After 0.2 seconds the sprite is still partly visible and attached. After 0.5 seconds in all it
  // is detached and the registry is empty.
  stepSeconds(0.2f);
  EXPECT_GT(fading->sprite->opacity(), 0);
  EXPECT_NE(fading->sprite->parent(), nullptr);
  stepSeconds(0.3f);
  EXPECT_EQ(fading->sprite->parent(), nullptr);
  EXPECT_EQ(__arrMenuButton->size(), 0u);
}

// A scale argument of 0 means "take the sprite's own", here 0.75. If the sprite's scale is 0 as
// well, 0.5 is used and also written to the sprite, which would otherwise stay invisible. A null
// sprite gives no button and no registry entry, hence the size of 2.
TEST_F(MenuButtons, ZeroScaleTakesTheSpritesOwnOrAHalf) {
  engine::Sprite* sprite = M_AddSpriteFrame(0, 0, "gameui/rect.png");
  sprite->setScaleX(0.75f);
  EXPECT_FLOAT_EQ(M_MakeMenuButtonSprite(sprite, 1, 0, 0, 0)->baseScale, 0.75f);
  engine::Sprite* flat = M_AddSpriteFrame(0, 0, "gameui/rect.png");
  flat->setScaleX(0);
  MenuButton* button = M_MakeMenuButtonSprite(flat, 2, 0, 0, 0);
  EXPECT_FLOAT_EQ(button->baseScale, 0.5f);
  EXPECT_FLOAT_EQ(flat->scaleX(), 0.5f);
  EXPECT_EQ(M_MakeMenuButtonSprite(nullptr, 3, 1, 0, 0), nullptr);
  EXPECT_EQ(__arrMenuButton->size(), 2u);
}

// A button made with a pointer has the key -1 and is told apart by userData. It is hit like one
// with a key.
TEST_F(MenuButtons, DataButtonsCarryTheirPointer) {
  int castle = 7;
  MenuButton* button = M_AddMenuButtonFrame(100, 100, "gameui/rect.png", static_cast<void*>(&castle), 1, 0, 0);
  EXPECT_EQ(button->key, -1);
  EXPECT_EQ(button->userData, &castle);
  EXPECT_EQ(tapAt(100, 100), button);
}

TEST_F(MenuButtons, PulseRunsUntilChangedAndBounceReturnsToRest) {
  MenuButton* pulse = add(100, 100, 70, MENU_ANI_PULSE);
  stepSeconds(2.0f);
  EXPECT_EQ(M_GetMenuButtonActionByKey(70), MENU_ANI_PULSE);
  // Exactly one action after two seconds shows that the pulse repeats without piling up further
  // actions.
  EXPECT_EQ(pulse->sprite->numberOfRunningActions(), 1u);
  add(300, 100, 71, MENU_ANI_BOUNCE);
  EXPECT_EQ(M_GetMenuButtonActionByKey(71), MENU_ANI_NONE) << "bounce goes back to 0 at once";
  M_SetMenuButtonActionByKey(70, MENU_ANI_HIDE);
  EXPECT_FALSE(pulse->sprite->isVisible());
}

// The first button starts 32 points below the screen, at game y 352, which is engine y -32. The
// second starts 24 points above it, at engine y 344. Both arrive at 320 - 100 = 220.
TEST_F(MenuButtons, EnteringButtonsStartOutOfSightAndArrive) {
  MenuButton* below = add(100, 100, 80, MENU_ANI_ENTER_BELOW);
  EXPECT_FLOAT_EQ(below->sprite->y(), 320 - (320 + 32));
  EXPECT_EQ(below->sprite->opacity(), 0);
  MenuButton* above = add(300, 100, 81, MENU_ANI_ENTER_ABOVE);
  EXPECT_FLOAT_EQ(above->sprite->y(), 320 + 24);
  stepSeconds(0.5f);
  EXPECT_FLOAT_EQ(below->sprite->y(), 220);
  EXPECT_FLOAT_EQ(above->sprite->y(), 220);
  EXPECT_EQ(below->sprite->opacity(), 255);
}

// M_MakeMenuButtonFrame does not attach the sprite to a layer. The hit test has to pass over such
// a button with a log line instead of using its missing parent.
TEST_F(MenuButtons, ButtonWhoseSpriteLeftItsParentIsSkipped) {
  MenuButton* button = M_MakeMenuButtonFrame(100, 220, "gameui/rect.png", 90, 1, 0, 0);
  ASSERT_NE(button, nullptr);
  EXPECT_EQ(tapAt(100, 100), nullptr);
  EXPECT_TRUE(logged(">> ERROR ! M_TouchMenuButton - no sprite parent!!"));
}

TEST_F(MenuButtons, RemovingAllEmptiesTheRegistryAndTheThreshold) {
  add(100, 100, 1);
  M_SetMenuButtonTouchLayer(8);
  M_RemoveAllMenuButton();
  EXPECT_EQ(__arrMenuButton->size(), 0u);
  EXPECT_EQ(M_GetMenuButtonTouchLayer(), 0);
  // The back button can still be fetched with its key 2 after the registry has been emptied.
  EXPECT_EQ(M_GetBackButton()->key, 2);
}

// The view's and the content's positions are subtracted from the point in engine coordinates. For
// the touch that is x = 100 - 40 = 60 and y = 200 - 60 + 150 = 290. The point (0, 0) stands for
// the current touch; another point is taken as engine coordinates already, so (50, 100) gives 10
// and 100 - 60 + 150 = 190.
TEST_F(MenuButtons, ScrollViewPointIsInItsContentCoordinates) {
  engine::Node* view = engine::Node::create();
  engine::Node* content = engine::Node::create();
  view->addChild(content);
  __pLayer[0]->addChild(view);
  view->setPosition(40, 60);
  content->setPosition(0, -150);  // scrolled up by 150 points
  stTouch.x = 100;
  stTouch.y = 120;  // engine y 200
  struct Case {
    engine::Node* view;
    float x, y, wantX, wantY;
  } cases[] = {
      {view, 0, 0, 60, 290},         // the touch itself
      {view, 50, 100, 10, 190},      // a given point
      {nullptr, 0, 0, 100, 200},     // no view: the point unchanged
  };
  for (const Case& c : cases) {
    engine::Vec2 p;
    TouchScrollViewPos(&p, c.view, c.x, c.y);
    EXPECT_FLOAT_EQ(p.x, c.wantX) << c.x << "," << c.y;
    EXPECT_FLOAT_EQ(p.y, c.wantY) << c.x << "," << c.y;
  }
}

}  // namespace

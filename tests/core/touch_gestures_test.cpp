// Gestures at their thresholds, the double-tap window and the dispatch chain.

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "core/game_state.h"
#include "core/key_dispatch.h"
#include "core/touch_gestures.h"
#include "presentation/stage.h"

namespace {

// Touch samples go through TouchesBegan, TouchesMoved and TouchesEnded as a device would send
// them, and what comes out is read in two places. The global stTouch, tabFrame and the fixture's
// pinch show the state after each call. The seen list shows which calls reached the touch handler
// of state 0, and with what values. A test that expects silence therefore compares the length of
// seen before and after.
struct Seen {
  int phase, gesture, doubleTap, key;
};
std::vector<Seen> seen;

// Copies the values at the moment of dispatch, since later touches overwrite the globals.
void RecordTouch() { seen.push_back({stTouch.phase, stTouch.gesture, stTouch.doubleTap, g.pressKey}); }

class Gestures : public ::testing::Test {
 protected:
  // Also called by hand between table cases, so it has to reset all the shared touch state. Phase
  // 1 is needed because touches are dropped in phases 0 and 2, and the recorder must follow
  // InitGameStateFunc, which fills the same table.
  void SetUp() override {
    seen.clear();
    InitGameStateFunc();
    SetGameState(0);
    g.statePhase = 1;
    pTouchState[0] = RecordTouch;
    std::memset(&stTouch, 0, sizeof stTouch);
    tabFrame = 0;
    pinch = PinchState{};
  }

  void tap(float x, float y) {
    TouchSample s{x, y, x, y};
    TouchesBegan(pinch, &s, 1);
    TouchesEnded(pinch, &s, 1);
  }
  void press(float x, float y) {
    last = TouchSample{x, y, x, y};
    TouchesBegan(pinch, &last, 1);
  }
  void moveTo(float x, float y) {
    // A sample holds the new position first and the previous one second. Keeping last up to date
    // makes each step start where the one before ended.
    TouchSample s{x, y, last.x, last.y};
    TouchesMoved(pinch, &s, 1);
    last = s;
  }
  void release() { TouchesEnded(pinch, &last, 1); }

  PinchState pinch;
  TouchSample last{};
};

TEST_F(Gestures, ReleaseWithinTwentyFivePointsIsATap) {
  struct Case {
    float dx, dy;
    bool tap;
  } cases[] = {{25, 0, true}, {0, 25, true}, {25.5f, 0, false}, {0, -25.5f, false}, {10, 10, true}};
  for (const Case& c : cases) {
    SetUp();
    press(100, 100);
    // Shifts the finger without sending a move, so the release alone decides: 25 points along an
    // axis is still a tap, 25.5 is not.
    last.x += c.dx;
    last.y += c.dy;
    release();
    ASSERT_FALSE(seen.empty());
    EXPECT_EQ(seen.back().gesture == GESTURE_TAP, c.tap) << c.dx << "," << c.dy;
  }
}

TEST_F(Gestures, MoveDirectionByAxisThresholds) {
  // Movement on the other axis decides: 30 across with 16 down still counts as horizontal, 17 down
  // makes it a free drag. The sign does not matter, as -40 shows.
  struct Case {
    float dx, dy;
    int gesture;
  } cases[] = {{30, 16, GESTURE_HORIZONTAL}, {30, 17, GESTURE_DRAG}, {25, 25, GESTURE_DRAG},
               {16, 30, GESTURE_VERTICAL},   {-40, 0, GESTURE_HORIZONTAL}, {5, 5, GESTURE_DRAG}};
  for (const Case& c : cases) {
    SetUp();
    press(200, 150);
    moveTo(200 + c.dx, 150 + c.dy);
    EXPECT_EQ(stTouch.gesture, c.gesture) << c.dx << "," << c.dy;
    EXPECT_FLOAT_EQ(stTouch.dragX, c.dx);
    EXPECT_FLOAT_EQ(stTouch.dragY, c.dy);
  }
}

TEST_F(Gestures, MoveRecordsTheStepAndItsDirection) {
  press(100, 100);
  moveTo(100, 110);
  EXPECT_FLOAT_EQ(stTouch.stepX, 0);
  EXPECT_FLOAT_EQ(stTouch.stepY, 10);
  EXPECT_FLOAT_EQ(stTouch.stepAngle, 0) << "straight down the screen is angle 0";
  moveTo(110, 110);
  // This step is (10, 0), taken from the previous sample and not from the press; a move to the
  // right is a quarter turn, pi / 2.
  EXPECT_NEAR(stTouch.stepAngle, 1.5707963, 1e-6);
}

TEST_F(Gestures, DoubleTapNeedsAnOpenWindowAndANearbyTap) {
  tap(100, 100);
  EXPECT_EQ(tabFrame, 5);
  // 23 points from the first tap is near enough. The match also closes the window, so the next tap
  // at (100, 100) counts as a first one again.
  tap(123, 100);
  EXPECT_EQ(seen.back().doubleTap, 1);
  EXPECT_EQ(tabFrame, 0);

  tap(100, 100);
  tap(124, 100);
  EXPECT_EQ(seen.back().doubleTap, 0) << "24 points apart starts a new window";
  EXPECT_EQ(tabFrame, 5);
}

TEST_F(Gestures, DoubleTapWindowClosesAfterFiveTicks) {
  tap(100, 100);
  // The window opens at 5 and loses one per tick, so after five ticks even a tap on the same spot
  // is a single one.
  for (int i = 0; i < 5; ++i) TickDoubleTapWindow();
  EXPECT_EQ(tabFrame, 0);
  tap(100, 100);
  EXPECT_EQ(seen.back().doubleTap, 0);
}

TEST_F(Gestures, SecondFingerJoiningOnlyMeasuresOnItsFirstMove) {
  press(100, 100);
  size_t before = seen.size();
  // The second finger shows up without a begin call of its own, so there is no starting distance
  // yet; the move stores 200 - 100 = 100 and does no more.
  TouchSample two[] = {{100, 100, 100, 100}, {200, 100, 200, 100}};
  TouchesMoved(pinch, two, 2);
  EXPECT_FLOAT_EQ(pinch.pinchStartDistance, 100);
  EXPECT_EQ(seen.size(), before) << "no dispatch for the measuring move";
}

TEST_F(Gestures, PinchNeverDispatchesWhileMovingAndEndsAsNone) {
  TouchSample begin[] = {{100, 100, 100, 100}, {160, 100, 160, 100}};
  TouchesBegan(pinch, begin, 2);
  size_t afterBegin = seen.size();
  // The fingers part by 40 points each, so their distance grows from 60 to 140.
  TouchSample wide[] = {{60, 100, 100, 100}, {200, 100, 160, 100}};
  TouchesMoved(pinch, wide, 2);
  EXPECT_EQ(stTouch.gesture, GESTURE_PINCH);
  EXPECT_EQ(seen.size(), afterBegin);
  TouchesEnded(pinch, wide, 2);
  EXPECT_EQ(seen.back().gesture, GESTURE_NONE);
}

TEST_F(Gestures, TwoFingerDragsByAxis) {
  TouchSample begin[] = {{100, 100, 100, 100}, {160, 100, 160, 100}};
  TouchesBegan(pinch, begin, 2);
  // Both fingers move 40 points right and stay 60 apart, which makes this a drag and not a pinch.
  TouchSample moved[] = {{140, 100, 100, 100}, {200, 100, 160, 100}};
  TouchesMoved(pinch, moved, 2);
  EXPECT_EQ(seen.back().gesture, GESTURE_2HORIZONTAL);
  TouchesEnded(pinch, moved, 2);
  EXPECT_EQ(seen.back().gesture, GESTURE_2HORIZONTAL) << "a two-finger drag is not turned into a tap";
}

TEST_F(Gestures, ThreeTouchesChangeNothingButThePhase) {
  TouchSample three[] = {{1, 1, 1, 1}, {2, 2, 2, 2}, {3, 3, 3, 3}};
  TouchesBegan(pinch, three, 3);
  // Still the 0 left by the setup: beginning with three touches does not even set the phase, while
  // moving and ending do.
  EXPECT_EQ(stTouch.phase, 0);
  TouchesMoved(pinch, three, 3);
  EXPECT_EQ(stTouch.phase, 2);
  TouchesEnded(pinch, three, 3);
  EXPECT_EQ(stTouch.phase, 3);
  EXPECT_TRUE(seen.empty());
}

TEST_F(Gestures, TouchButtonDispatchesKnownNamesOnly) {
  TouchButton("KEY_ADD_TROOP_CLOSE");
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen.back().key, 67);
  TouchButton("KEY_UNKNOWN");
  TouchButton("key_back");
  EXPECT_EQ(seen.size(), 1u) << "unknown names do not even dispatch";
}

TEST_F(Gestures, KeyTableIsComplete) {
  EXPECT_EQ(kKeyNameCount, 28);
  EXPECT_EQ(GetKeyCodeByName("KEY_VOK"), 75);
  EXPECT_EQ(GetKeyCodeByName("KEY_FACEBOOK_ILIKE"), 78);
  EXPECT_EQ(GetKeyCodeByName("KEY_PLUS_MILLITARY"), 56);
}

TEST_F(Gestures, PendingSwitchLetsNoTouchThrough) {
  g.statePhase = 2;
  tap(10, 10);
  // Phase 0, a state whose init has not run yet, blocks touches just as a pending switch does.
  g.statePhase = 0;
  tap(10, 10);
  EXPECT_TRUE(seen.empty());
}

}  // namespace

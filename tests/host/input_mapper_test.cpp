// Desktop input reaches the game as the touches a phone would report.

#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>
#include <string>

#include "core/app_delegate.h"
#include "core/game_state.h"
#include "engine/audio.h"
#include "engine/director.h"
#include "engine/file_utils.h"
#include "host/input_mapper.h"
#include "presentation/camera.h"
#include "presentation/stage.h"

namespace {

// Drives the input mapper with hand-made SDL events and reads the result from the game's touch
// state, stTouch, and the camera. The events pass through the mapper to the Director, which must
// therefore be running with the game launched before any input. Phase 1 is a press, 2 a move and 3
// a release. Mouse positions are pixels of the 960 by 640 frame, and the game sees them halved.
class Input : public ::testing::Test {
 protected:
  // File paths are set before the launch, which may need assets. The camera is set up last, over a
  // 960 by 640 world seen through a 480 by 320 view, so that it has room to zoom and scroll.
  void SetUp() override {
    char pattern[] = "/tmp/varnholt-input-XXXXXX";
    data = mkdtemp(pattern);
    const char* assets = std::getenv("VARNHOLT_ASSETS");
    engine::FileUtils::instance().setAssetRoot(assets ? assets : "assets");
    engine::FileUtils::instance().setWritablePath(data);
    // With no flags SDL starts no subsystem, so neither a window nor a sound device is needed.
    SDL_Init(0);
    engine::Audio::instance().open(false);
    ASSERT_TRUE(engine::Director::instance().initHeadless(960, 640));
    ASSERT_TRUE(app.applicationDidFinishLaunching());
    engine::Director::instance().stepFrames(12);  // the logo state is running
    InitLCamSize(0, 480, 320, 960, 640);
  }
  void TearDown() override {
    InitLayerAll();
    engine::Director::reset();
    engine::Audio::reset();
    std::system(("rm -rf " + data).c_str());
  }

  static SDL_Event mouseButton(Uint32 type, Uint8 button, int x, int y) {
    SDL_Event e{};
    e.type = type;
    e.button.button = button;
    e.button.x = x;
    e.button.y = y;
    return e;
  }
  static SDL_Event mouseMotion(int x, int y) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.x = x;
    e.motion.y = y;
    return e;
  }

  AppDelegate app;
  InputMapper input;
  std::string data;
};

TEST_F(Input, LeftClickIsATapInDesignPoints) {
  input.handle(mouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 200, 100));
  EXPECT_EQ(stTouch.phase, 1);
  // The release is 4 pixels, or 2 points, from the press and still counts as a tap. Its x is 204 /
  // 2 = 102.
  input.handle(mouseButton(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 204, 100));
  EXPECT_EQ(stTouch.phase, 3);
  EXPECT_EQ(stTouch.gesture, GESTURE_TAP);
  EXPECT_FLOAT_EQ(stTouch.x, 102);
  EXPECT_FLOAT_EQ(stTouch.y, 50);
}

TEST_F(Input, MovesAreDeliveredOncePerFrame) {
  input.handle(mouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 100, 100));
  input.handle(mouseMotion(120, 100));
  input.handle(mouseMotion(180, 100));
  EXPECT_EQ(stTouch.phase, 1) << "nothing moves before the frame ends";
  // Only the last position counts: from 100 to 180 pixels is 80, or 40 points, in a single step.
  input.endFrame();
  EXPECT_EQ(stTouch.phase, 2);
  EXPECT_FLOAT_EQ(stTouch.stepX, 40) << "one step from the press to the last position";
  EXPECT_EQ(stTouch.gesture, GESTURE_HORIZONTAL);
}

// The right button stands for two fingers moving together, so the same sideways drag gives the
// two-finger gesture.
TEST_F(Input, RightButtonDragsTwoFingers) {
  input.handle(mouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT, 100, 100));
  input.handle(mouseMotion(200, 100));
  input.endFrame();
  EXPECT_EQ(stTouch.gesture, GESTURE_2HORIZONTAL);
  input.handle(mouseButton(SDL_MOUSEBUTTONUP, SDL_BUTTON_RIGHT, 200, 100));
  EXPECT_EQ(stTouch.phase, 3);
}

TEST_F(Input, CtrlDragAndWheelZoomTheCamera) {
  SDL_SetModState(KMOD_LCTRL);
  input.handle(mouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 480, 320));
  // Ctrl is let go right after the press, so the mapper must decide on the pinch at the press and
  // keep to it during the drag.
  SDL_SetModState(KMOD_NONE);
  input.handle(mouseMotion(560, 320));
  input.endFrame();
  EXPECT_EQ(stTouch.gesture, GESTURE_PINCH);
  EXPECT_GT(_stLCam.zoom, 1.0f);
  input.handle(mouseButton(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 560, 320));

  float before = _stLCam.zoom;
  SDL_Event wheel{};
  wheel.type = SDL_MOUSEWHEEL;
  wheel.wheel.y = -1;
  // The wheel takes effect at once; no endFrame call is needed here.
  input.handle(wheel);
  EXPECT_LT(_stLCam.zoom, before);
}

// SDL gives finger positions as fractions of the window, so 0.5 of 480 is 240 and 0.25 of 320 is
// 80 points.
TEST_F(Input, FingersUseFractionsOfTheFrame) {
  SDL_Event down{};
  down.type = SDL_FINGERDOWN;
  down.tfinger.fingerId = 7;
  down.tfinger.x = 0.5f;
  down.tfinger.y = 0.25f;
  input.handle(down);
  EXPECT_FLOAT_EQ(stTouch.startX, 240);
  EXPECT_FLOAT_EQ(stTouch.startY, 80);
  SDL_Event up = down;
  up.type = SDL_FINGERUP;
  input.handle(up);
  EXPECT_EQ(stTouch.gesture, GESTURE_TAP);
}

TEST_F(Input, EscapeIsTheBackKeyAndFocusLossEndsTouches) {
  SDL_Event key{};
  key.type = SDL_KEYDOWN;
  key.key.keysym.sym = SDLK_ESCAPE;
  input.handle(key);
  EXPECT_EQ(mg.backPressed, 1);

  input.handle(mouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 100, 100));
  // Losing the focus must release held touches, because the button's own release event may never
  // arrive.
  input.cancelAll();
  EXPECT_EQ(stTouch.phase, 3);
  EXPECT_EQ(engine::Director::instance().activeTouchCount(), 0u);
}

}  // namespace

#pragma once
// Desktop input to the game's touches and keys:
// - touchscreen fingers are touches (one or two);
// - the left mouse button is one finger;
// - the right button drags two fingers side by side (two-finger drag);
// - Ctrl with the left button spreads two fingers around the press point as
//   the mouse moves right and closes them as it moves left (pinch);
// - the mouse wheel zooms as a pinch would;
// - Escape, Backspace and the Android back key are the device back key.
// Moves are gathered per frame and delivered once, with every finger that is
// down, as a phone reports them.

#include <SDL.h>

#include <map>
#include <vector>

#include "engine/director.h"

class InputMapper {
 public:
  // Pixels of the frame per window coordinate (1 unless the window is HiDPI).
  void setPixelScale(float scale) { pixelScale_ = scale; }

  void handle(const SDL_Event& event);
  // Delivers the moves gathered since the last call.
  void endFrame();
  // Ends every touch that is down (focus lost, window minimised).
  void cancelAll();

 private:
  enum class MouseMode { None, OneFinger, TwoFingerDrag, Pinch };

  void began(std::vector<engine::TouchPoint> points);
  void moved();
  void ended(std::vector<engine::TouchPoint> points);
  void mouseFingers(float x, float y);

  std::map<intptr_t, engine::TouchPoint> down_;
  bool movedThisFrame_ = false;
  MouseMode mouseMode_ = MouseMode::None;
  float pressX_ = 0, pressY_ = 0;
  float pixelScale_ = 1;
};

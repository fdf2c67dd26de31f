/*
 * Turns SDL events into the touches the engine's Director takes. Presses and releases go out as
 * they arrive, while moves only update down_ and set movedThisFrame_, so endFrame can send them as
 * one move. down_ holds the latest position of each pressed finger, real or emulated, and
 * mouseMode_ the gesture that the held button began. The wheel and the back keys bypass this state
 * and call the game directly. The caller feeds events to handle, then calls endFrame once per
 * frame.
 */
#include "host/input_mapper.h"

#include <algorithm>

#include "core/main_layer.h"
#include "engine/director.h"
#include "framework/platform/platform.h"
#include "presentation/stage.h"

namespace {

// Ids of the emulated fingers, apart from SDL's finger ids.
constexpr intptr_t kMouseFinger = -1000;
constexpr intptr_t kMouseSecondFinger = -1001;
constexpr float kTwoFingerGap = 48.0f;     // pixels between the right-button fingers
constexpr float kPinchStartGap = 80.0f;    // pixels between the Ctrl+left fingers at the press
constexpr float kWheelPinchPoints = 24.0f; // one wheel notch zooms like a 24-point pinch

}  // namespace

void InputMapper::began(std::vector<engine::TouchPoint> points) {
  for (const auto& p : points) down_[p.id] = p;
  engine::Director::instance().handleTouchesBegan(points);
}

void InputMapper::moved() {
  std::vector<engine::TouchPoint> points;
  for (const auto& entry : down_) points.push_back(entry.second);
  if (!points.empty()) engine::Director::instance().handleTouchesMoved(points);
}

void InputMapper::ended(std::vector<engine::TouchPoint> points) {
  for (const auto& p : points) down_.erase(p.id);
  engine::Director::instance().handleTouchesEnded(points);
}

// Moves the emulated fingers to fit the gesture in progress. With no button held it returns before
// setting the flag, so a hovering mouse sends no touches.
void InputMapper::mouseFingers(float x, float y) {
  switch (mouseMode_) {
    case MouseMode::OneFinger:
      down_[kMouseFinger] = {kMouseFinger, x, y};
      break;
    case MouseMode::TwoFingerDrag:
      down_[kMouseFinger] = {kMouseFinger, x, y};
      down_[kMouseSecondFinger] = {kMouseSecondFinger, x + kTwoFingerGap, y};
      break;
    case MouseMode::Pinch: {
      // The gap changes by twice the mouse travel, so each finger keeps pace with the mouse: 30
      // pixels right gives 80 + 60 = 140, or 70 on either side of the press. The floor of 4 stops
      // the fingers from crossing once the mouse is more than 38 pixels to the left.
      float gap = std::max(4.0f, kPinchStartGap + 2 * (x - pressX_));
      down_[kMouseFinger] = {kMouseFinger, pressX_ - gap / 2, pressY_};
      down_[kMouseSecondFinger] = {kMouseSecondFinger, pressX_ + gap / 2, pressY_};
      break;
    }
    case MouseMode::None:
      return;
  }
  movedThisFrame_ = true;
}

void InputMapper::handle(const SDL_Event& event) {
  switch (event.type) {
    case SDL_MOUSEBUTTONDOWN: {
      // One mouse gesture at a time: a second button pressed during a drag changes nothing.
      if (event.button.which == SDL_TOUCH_MOUSEID || mouseMode_ != MouseMode::None) return;
      float x = event.button.x * pixelScale_, y = event.button.y * pixelScale_;
      pressX_ = x;
      pressY_ = y;
      if (event.button.button == SDL_BUTTON_RIGHT) {
        mouseMode_ = MouseMode::TwoFingerDrag;
        began({{kMouseFinger, x, y}, {kMouseSecondFinger, x + kTwoFingerGap, y}});
      } else if (event.button.button == SDL_BUTTON_LEFT && (SDL_GetModState() & KMOD_CTRL)) {
        mouseMode_ = MouseMode::Pinch;
        began({{kMouseFinger, x - kPinchStartGap / 2, y}, {kMouseSecondFinger, x + kPinchStartGap / 2, y}});
      } else if (event.button.button == SDL_BUTTON_LEFT) {
        mouseMode_ = MouseMode::OneFinger;
        began({{kMouseFinger, x, y}});
      }
      break;
    }
    case SDL_MOUSEMOTION:
      if (event.motion.which == SDL_TOUCH_MOUSEID) return;
      mouseFingers(event.motion.x * pixelScale_, event.motion.y * pixelScale_);
      break;
    case SDL_MOUSEBUTTONUP: {
      if (event.button.which == SDL_TOUCH_MOUSEID || mouseMode_ == MouseMode::None) return;
      // Only the button that began the gesture ends it. Ctrl is read at the press alone, so
      // letting go of it does not end a pinch.
      bool releasesMode = (mouseMode_ == MouseMode::TwoFingerDrag && event.button.button == SDL_BUTTON_RIGHT) ||
                          (mouseMode_ != MouseMode::TwoFingerDrag && event.button.button == SDL_BUTTON_LEFT);
      if (!releasesMode) return;
      // The release position goes out as a last move before the touches end. The points are then
      // copied from down_, because ended erases them there.
      mouseFingers(event.button.x * pixelScale_, event.button.y * pixelScale_);
      endFrame();
      std::vector<engine::TouchPoint> points;
      for (intptr_t id : {kMouseFinger, kMouseSecondFinger}) {
        auto found = down_.find(id);
        if (found != down_.end()) points.push_back(found->second);
      }
      mouseMode_ = MouseMode::None;
      ended(points);
      break;
    }
    case SDL_MOUSEWHEEL:
      if (event.wheel.which == SDL_TOUCH_MOUSEID) return;
      if (auto* layer = dynamic_cast<MainLayer*>(M_GetLayer(0))) {
        // Fractional notches are used when SDL gives them: 1.5 notches zoom by 36 points.
        float notches = event.wheel.preciseY != 0 ? event.wheel.preciseY : static_cast<float>(event.wheel.y);
        if (event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) notches = -notches;
        layer->zoomByPinchPoints(notches * kWheelPinchPoints);
      }
      break;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
      // Finger positions are fractions of the window, so of the drawn frame too.
      engine::Size frame = engine::Director::instance().frameSize();
      engine::TouchPoint point{static_cast<intptr_t>(event.tfinger.fingerId), event.tfinger.x * frame.width,
                               event.tfinger.y * frame.height};
      if (event.type == SDL_FINGERDOWN) {
        // Pending moves go first: moved sends everything in down_, so a finger added earlier would
        // be reported as moving before it began.
        endFrame();
        began({point});
      } else if (event.type == SDL_FINGERMOTION) {
        // A finger not in down_, such as one dropped by cancelAll while still on the screen, is
        // ignored until it is pressed again.
        if (down_.count(point.id)) {
          down_[point.id] = point;
          movedThisFrame_ = true;
        }
      } else if (down_.count(point.id)) {
        endFrame();
        ended({point});
      }
      break;
    }
    case SDL_KEYDOWN:
      if (event.key.repeat) return;
      if (event.key.keysym.sym == SDLK_ESCAPE || event.key.keysym.sym == SDLK_BACKSPACE ||
          event.key.keysym.sym == SDLK_AC_BACK) {
        M_PressedBackButton();
      }
      break;
    default:
      break;
  }
}

void InputMapper::endFrame() {
  if (!movedThisFrame_) return;
  movedThisFrame_ = false;
  moved();
}

void InputMapper::cancelAll() {
  // Clearing the mode as well makes the later button release a no-op, and pending moves are
  // dropped.
  movedThisFrame_ = false;
  mouseMode_ = MouseMode::None;
  if (down_.empty()) return;
  std::vector<engine::TouchPoint> points;
  for (const auto& entry : down_) points.push_back(entry.second);
  down_.clear();
  engine::Director::instance().handleTouchesCancelled(points);
}

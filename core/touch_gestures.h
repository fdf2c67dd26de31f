#pragma once
// Turning raw touches into the touch record `stTouch`: taps, double taps, drags
// by axis, two-finger drags and pinch zoom. Each handler ends in TouchEvent
// unless the gesture says otherwise.

// One touch of an event, in view coordinates (design points, origin top-left).
struct TouchSample {
  float x, y;
  float previousX, previousY;
};

// The pinch state the main layer keeps between events.
struct PinchState {
  float pinchStartDistance;  // 0 when the touch began with one finger
  float pinchLastExcess;     // distance beyond the dead zone at the last zoom step
};

// The double-tap window: logic ticks left and where the last tap ended.
extern int tabFrame;
extern float tabX, tabY;

constexpr float kTapSlop = 25.0f;          // release within this on both axes is a tap
constexpr float kAxisMin = 25.0f;          // a move along an axis must reach this...
constexpr float kAxisCrossMax = 16.0f;     // ...while staying within this across it
constexpr float kPinchDeadZone = 24.0f;    // finger distance change before a pinch zooms
constexpr float kDoubleTapDistance = 24.0f;
constexpr float kPinchZoomPerPoint = 0.005f;

void TouchesBegan(PinchState& pinch, const TouchSample* touches, int count);
void TouchesMoved(PinchState& pinch, const TouchSample* touches, int count);
void TouchesEnded(PinchState& pinch, const TouchSample* touches, int count);

// The logic tick's part of the double-tap window: counts it down and forgets a
// pending double tap when it runs out.
void TickDoubleTapWindow();

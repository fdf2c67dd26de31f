/*
 * Classifies one- and two-finger input by how far the first finger has moved from its start point
 * and how far the fingers have spread. A press resets the gesture, moves set it and a release
 * decides between tap and drag; the result goes into stTouch, which TouchEvent then dispatches.
 * Pinch moves are the exception: they drive the camera zoom directly and return without a
 * dispatch. The double-tap window outlives a single touch and is closed by the logic tick.
 */
#include "core/touch_gestures.h"

#include <cmath>

#include "core/key_dispatch.h"
#include "framework/geometry.h"
#include "framework/log.h"
#include "presentation/camera.h"
#include "presentation/stage.h"

int tabFrame;
float tabX, tabY;

namespace {

// Scaling comes before the margin, so the margin is in scaled units and not in view points.
float screenX(float viewX) { return viewX * g_scaleX_reverse + g_nMargin_x; }
float screenY(float viewY) { return viewY * g_scaleY_reverse + g_nMargin_y; }

// Distances are measured on scaled points without the margins (they cancel).
float scaledDistance(const TouchSample& a, const TouchSample& b) {
  float dx = (a.x - b.x) * g_scaleX_reverse;
  float dy = (a.y - b.y) * g_scaleY_reverse;
  return std::sqrt(dx * dx + dy * dy);
}

}  // namespace

void TouchesBegan(PinchState& pinch, const TouchSample* touches, int count) {
  // Two fingers landing together fix the pinch's reference distance at once. With one finger it is
  // set to 0, which tells TouchesMoved to measure when a second one joins.
  if (count == 2) {
    stTouch.startX = screenX(touches[0].x);
    stTouch.startY = screenY(touches[0].y);
    stTouch.stepX = 0;
    stTouch.stepY = 0;
    pinch.pinchStartDistance = scaledDistance(touches[0], touches[1]);
    pinch.pinchLastExcess = 0;
  } else if (count == 1) {
    stTouch.startX = stTouch.x = screenX(touches[0].x);
    stTouch.startY = stTouch.y = screenY(touches[0].y);
    pinch.pinchStartDistance = 0;
    pinch.pinchLastExcess = 0;
  } else {
    return;
  }
  // With no gesture yet, the dispatch below can't count as a tap, so a button's key reaches
  // M_TouchGameState on release and not on press.
  stTouch.gesture = GESTURE_NONE;
  stTouch.phase = 1;
  TouchEvent();
}

void TouchesMoved(PinchState& pinch, const TouchSample* touches, int count) {
  stTouch.phase = 2;
  if (count == 2) {
    float d = scaledDistance(touches[0], touches[1]);
    if (pinch.pinchStartDistance == 0) {
      // A second finger joined a one-finger touch: this move only measures.
      pinch.pinchStartDistance = d;
      pinch.pinchLastExcess = 0;
      return;
    }
    if (d - pinch.pinchStartDistance > kPinchDeadZone) {
      stTouch.gesture = GESTURE_PINCH;
      // Only the change since the last step is zoomed. From a start distance of 100, a move to 130
      // gives an excess of 6 and zooms by 6; a further move to 134 gives 10 and zooms by 4.
      // Subtracting the dead zone avoids a jump when the pinch begins.
      float excess = d - pinch.pinchStartDistance - kPinchDeadZone;
      SetLCamZoomRate((excess - pinch.pinchLastExcess) * kPinchZoomPerPoint * g_scaleY_reverse);
      pinch.pinchLastExcess = excess;
      return;
    }
    if (pinch.pinchStartDistance - d > kPinchDeadZone) {
      stTouch.gesture = GESTURE_PINCH;
      float excess = pinch.pinchStartDistance - d - kPinchDeadZone;
      // The operands are swapped so that closing fingers give a negative step: from 100 to 70 the
      // excess is 6 and the step is 0 - 6 = -6.
      SetLCamZoomRate((pinch.pinchLastExcess - excess) * kPinchZoomPerPoint * g_scaleY_reverse);
      pinch.pinchLastExcess = excess;
      return;
    }
    stTouch.x = screenX(touches[0].x);
    stTouch.y = screenY(touches[0].y);
    float dx = std::fabs(stTouch.startX - stTouch.x);
    float dy = std::fabs(stTouch.startY - stTouch.y);
    // Both conditions must hold for an axis: 30 across and 10 down is horizontal, but 30 across
    // and 20 down is a free move.
    if (dx >= kAxisMin && dy <= kAxisCrossMax) {
      stTouch.gesture = GESTURE_2HORIZONTAL;
      MLog("GESTURE_2HORIZONTAL");
    } else if (dy >= kAxisMin && dx <= kAxisCrossMax) {
      stTouch.gesture = GESTURE_2VERTICAL;
      MLog("GESTURE_2VERTICAL");
    } else {
      stTouch.gesture = GESTURE_2MOVEs;
      MLog("GESTURE_2MOVEs");
    }
    TouchEvent();
    return;
  }
  if (count != 1) return;

  const TouchSample& t = touches[0];
  // The margins are left out because only the difference and the direction between these two
  // points are used, and a shared offset changes neither.
  float previousX = t.previousX * g_scaleX_reverse, previousY = t.previousY * g_scaleY_reverse;
  float currentX = t.x * g_scaleX_reverse, currentY = t.y * g_scaleY_reverse;
  stTouch.x = screenX(t.x);
  stTouch.y = screenY(t.y);
  float dx = std::fabs(stTouch.startX - stTouch.x);
  float dy = std::fabs(stTouch.startY - stTouch.y);
  if (dx >= kAxisMin && dy <= kAxisCrossMax) {
    stTouch.gesture = GESTURE_HORIZONTAL;
    MLog("GESTURE_HORIZONTAL");
  } else if (dy >= kAxisMin && dx <= kAxisCrossMax) {
    stTouch.gesture = GESTURE_VERTICAL;
    MLog("GESTURE_VERTICAL");
  } else {
    stTouch.gesture = GESTURE_DRAG;
  }
  stTouch.stepX = currentX - previousX;
  stTouch.stepY = currentY - previousY;
  stTouch.stepAngle = static_cast<float>(GetRadian(previousX, previousY, currentX, currentY));
  TouchLCam(stTouch.stepAngle);
  // Drag is the total movement since the press, while step covers just this event.
  stTouch.dragX = stTouch.x - stTouch.startX;
  stTouch.dragY = stTouch.y - stTouch.startY;
  TouchEvent();
}

void TouchesEnded(PinchState&, const TouchSample* touches, int count) {
  stTouch.phase = 3;
  if (count != 1 && count != 2) return;
  stTouch.x = screenX(touches[0].x);
  stTouch.y = screenY(touches[0].y);

  int gesture = stTouch.gesture;
  // A two-finger drag skips the tap test, so lifting the fingers close to where they started does
  // not turn it into a tap.
  if (gesture != GESTURE_2MOVEs && gesture != GESTURE_2VERTICAL && gesture != GESTURE_2HORIZONTAL) {
    bool tap = std::fabs(stTouch.startX - stTouch.x) <= kTapSlop && std::fabs(stTouch.startY - stTouch.y) <= kTapSlop;
    if (tap) {
      float fromLastTap = static_cast<float>(GetDistance(stTouch.x, stTouch.y, tabX, tabY));
      // A second tap counts as double only while ticks remain and it ends less than 24 from the
      // first. Both outcomes report GESTURE_TAP and differ in the doubleTap flag alone. Zeroing
      // the window means a third quick tap starts a new pair.
      if (tabFrame > 0 && fromLastTap < kDoubleTapDistance) {
        stTouch.gesture = GESTURE_TAP;
        stTouch.doubleTap = 1;
        tabFrame = 0;
        if (count == 1) MLog("GESTURE_DOUBLETAB !!");
      } else {
        stTouch.gesture = GESTURE_TAP;
        stTouch.doubleTap = 0;
        // 1.0 s for one finger, 0.4 s for two, in logic ticks.
        tabFrame = count == 1 ? 5 : 2;
        tabX = stTouch.x;
        tabY = stTouch.y;
      }
    } else if (count == 1) {
      // A one-finger drag breaks the sequence, so a tap before it and a tap after it do not pair
      // up.
      tabFrame = 0;
      stTouch.doubleTap = 0;
    }
    // The zoom was already applied during the moves, so a pinch still recorded here is cleared
    // before the release is dispatched.
    if (stTouch.gesture == GESTURE_PINCH) stTouch.gesture = GESTURE_NONE;
  }
  TouchEvent();
}

void TickDoubleTapWindow() {
  // At 0 the window is closed and nothing is counted, so the value never goes negative.
  if (tabFrame > 0) {
    tabFrame -= 1;
    MLog1("tabFrame = %d", tabFrame);
    if (tabFrame < 1) stTouch.doubleTap = 0;
  }
}

/*
 * Moves, scales, turns, fades and tints a node over time. Each action that changes the node reads
 * the current value in startWithTarget(), and update() then computes the new value from that start
 * and the progress t, not from the previous frame, so rounding errors do not add up.
 * startWithTarget() must therefore run before update(). clone() rebuilds an action from its
 * settings and leaves the recorded start behind.
 */
#include "engine/interval_actions.h"

#include <cmath>

#include "engine/easing.h"
#include "engine/node.h"

// An eased action may hand update() values outside 0..1 on the way (a back or
// elastic curve overshoots); only exactly 1 means "at the end value".

namespace engine {

MoveTo* MoveTo::create(float duration, const Vec2& position) {
  return createAutoreleased<MoveTo>([&](MoveTo* a) {
    a->end_ = position;
    return a->initWithDuration(duration);
  });
}

// The target is read without a null check, so it must be a valid node.
void MoveTo::startWithTarget(Node* target) {
  ActionInterval::startWithTarget(target);
  start_ = target->position();
}

void MoveTo::update(float t) {
  if (!target_) return;
  // At t = 1 the stored end is used as it is, because start + (end - start) can differ from it by
  // a rounding error. Other values are not clamped: from x = 0 to 100, t = 1.1 gives 110.
  target_->setPosition(t == 1 ? end_ : start_ + (end_ - start_) * t);
}

MoveTo* MoveTo::clone() const { return create(duration_, end_); }

MoveBy* MoveBy::create(float duration, const Vec2& delta) {
  return createAutoreleased<MoveBy>([&](MoveBy* a) {
    a->delta_ = delta;
    return a->initWithDuration(duration);
  });
}

void MoveBy::startWithTarget(Node* target) {
  ActionInterval::startWithTarget(target);
  start_ = target->position();
}

void MoveBy::update(float t) {
  // There is no fixed end value to hit, so t = 1 needs no special case. The position is set
  // outright, so changes made to it by others during the run are overwritten.
  if (target_) target_->setPosition(start_ + delta_ * t);
}

MoveBy* MoveBy::clone() const { return create(duration_, delta_); }

ScaleTo* ScaleTo::create(float duration, float scale) { return create(duration, scale, scale); }

ScaleTo* ScaleTo::create(float duration, float scaleX, float scaleY) {
  return createAutoreleased<ScaleTo>([&](ScaleTo* a) {
    a->endX_ = scaleX;
    a->endY_ = scaleY;
    return a->initWithDuration(duration);
  });
}

void ScaleTo::startWithTarget(Node* target) {
  ActionInterval::startWithTarget(target);
  startX_ = target->scaleX();
  startY_ = target->scaleY();
}

void ScaleTo::update(float t) {
  if (!target_) return;
  if (t == 1) {
    target_->setScale(endX_, endY_);
  } else {
    target_->setScale(startX_ + (endX_ - startX_) * t, startY_ + (endY_ - startY_) * t);
  }
}

ScaleTo* ScaleTo::clone() const { return create(duration_, endX_, endY_); }

ScaleBy* ScaleBy::create(float duration, float scale) { return create(duration, scale, scale); }

ScaleBy* ScaleBy::create(float duration, float scaleX, float scaleY) {
  return createAutoreleased<ScaleBy>([&](ScaleBy* a) {
    a->byX_ = scaleX;
    a->byY_ = scaleY;
    return a->initWithDuration(duration);
  });
}

// The goal is known only now: a scale of 2 with factor 1.5 gives an end of 3, and starting again
// from 3 gives 4.5. The base call has to come first because it fills startX_ and startY_.
// ScaleTo::update() does the rest.
void ScaleBy::startWithTarget(Node* target) {
  ScaleTo::startWithTarget(target);
  endX_ = startX_ * byX_;
  endY_ = startY_ * byY_;
}

// Passes on the factors, since endX_ and endY_ depend on the node of the last start.
ScaleBy* ScaleBy::clone() const { return create(duration_, byX_, byY_); }

RotateTo* RotateTo::create(float duration, float degrees) {
  return createAutoreleased<RotateTo>([&](RotateTo* a) {
    a->end_ = degrees;
    return a->initWithDuration(duration);
  });
}

void RotateTo::startWithTarget(Node* target) {
  ActionInterval::startWithTarget(target);
  start_ = target->rotation();
  // fmod drops whole turns and keeps the sign, leaving a value between -360 and 360; the next two
  // lines bring it to at most half a turn. From 350 to 10: -340 becomes +20. From 10 to 350: 340
  // becomes -20. Exactly 180 or -180 keeps its direction.
  delta_ = std::fmod(end_ - start_, 360.0f);
  if (delta_ > 180) delta_ -= 360;
  if (delta_ < -180) delta_ += 360;
}

void RotateTo::update(float t) {
  if (!target_) return;
  // The path may leave the usual range, as in 350 to 370, and the last step then sets the
  // requested 10, which looks the same.
  target_->setRotation(t == 1 ? end_ : start_ + delta_ * t);
}

RotateTo* RotateTo::clone() const { return create(duration_, end_); }

RotateBy* RotateBy::create(float duration, float deltaDegrees) {
  return createAutoreleased<RotateBy>([&](RotateBy* a) {
    a->delta_ = deltaDegrees;
    return a->initWithDuration(duration);
  });
}

// Unlike RotateTo, the change is not reduced, so 720 degrees makes two full turns.
void RotateBy::startWithTarget(Node* target) {
  ActionInterval::startWithTarget(target);
  start_ = target->rotation();
}

void RotateBy::update(float t) {
  if (target_) target_->setRotation(start_ + delta_ * t);
}

RotateBy* RotateBy::clone() const { return create(duration_, delta_); }

FadeTo* FadeTo::create(float duration, uint8_t opacity) {
  return createAutoreleased<FadeTo>([&](FadeTo* a) {
    a->end_ = opacity;
    return a->initWithDuration(duration);
  });
}

void FadeTo::startWithTarget(Node* target) {
  ActionInterval::startWithTarget(target);
  start_ = target->opacity();
}

void FadeTo::update(float t) {
  // The exact end value is set at t = 1, without going through the interpolation.
  if (target_) target_->setOpacity(t == 1 ? end_ : lerpByte(start_, end_, t));
}

FadeTo* FadeTo::clone() const { return create(duration_, end_); }

// Fades from the opacity the node has at the start, not from 0; a node that is already opaque
// shows no change.
FadeIn* FadeIn::create(float duration) {
  return createAutoreleased<FadeIn>([&](FadeIn* a) {
    a->end_ = 255;
    return a->initWithDuration(duration);
  });
}

// Overridden so that the copy is a FadeIn and not a plain FadeTo.
FadeIn* FadeIn::clone() const { return create(duration_); }

FadeOut* FadeOut::create(float duration) {
  return createAutoreleased<FadeOut>([&](FadeOut* a) {
    a->end_ = 0;
    return a->initWithDuration(duration);
  });
}

FadeOut* FadeOut::clone() const { return create(duration_); }

TintTo* TintTo::create(float duration, uint8_t r, uint8_t g, uint8_t b) {
  return createAutoreleased<TintTo>([&](TintTo* a) {
    a->end_ = {r, g, b};
    return a->initWithDuration(duration);
  });
}

void TintTo::startWithTarget(Node* target) {
  ActionInterval::startWithTarget(target);
  start_ = target->color();
}

void TintTo::update(float t) {
  if (!target_) return;
  if (t == 1) {
    target_->setColor(end_);
  } else {
    // The three channels are interpolated independently, all with the same t.
    target_->setColor({lerpByte(start_.r, end_.r, t), lerpByte(start_.g, end_.g, t), lerpByte(start_.b, end_.b, t)});
  }
}

TintTo* TintTo::clone() const { return create(duration_, end_.r, end_.g, end_.b); }

// Only the duration is set; the class changes nothing on the node.
DelayTime* DelayTime::create(float duration) {
  return createAutoreleased<DelayTime>([&](DelayTime* a) { return a->initWithDuration(duration); });
}

DelayTime* DelayTime::clone() const { return create(duration_); }

}  // namespace engine

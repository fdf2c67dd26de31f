/*
 * An eased action runs an inner action over the same duration, passing on start and stop but
 * bending the progress it hands over in update().
 */
#include "engine/ease_actions.h"

#include "engine/log.h"

namespace engine {

bool EaseAction::initWithAction(FiniteTimeAction* action) {
  if (!action) {
    log(">> Fail! Ease: null action");
    return false;
  }
  inner_ = action;
  return initWithDuration(action->duration());
}

void EaseAction::startWithTarget(Node* target) {
  ActionInterval::startWithTarget(target);
  inner_->startWithTarget(target);
}

void EaseAction::stop() {
  // The inner action may never have started or may already have ended, so it is stopped only while
  // it has a target.
  if (inner_->target()) inner_->stop();
  ActionInterval::stop();
}

void EaseAction::update(float t) {
  if (!target_) return;
  // The ends bypass the curve, so the inner action gets exactly 0 and 1 even where a formula only
  // comes close.
  inner_->update(t >= 1 ? 1 : (t <= 0 ? 0 : ease(t)));
}

EaseCurve* EaseCurve::create(FiniteTimeAction* action, EaseCurveKind kind, float period) {
  return createAutoreleased<EaseCurve>([&](EaseCurve* e) {
    e->kind_ = kind;
    e->period_ = period > 0 ? period : 0.3f;
    return e->initWithAction(action);
  });
}

float EaseCurve::ease(float t) const { return easeCurve(kind_, t, period_); }

EaseCurve* EaseCurve::clone() const { return create(inner_->clone(), kind_, period_); }

}  // namespace engine

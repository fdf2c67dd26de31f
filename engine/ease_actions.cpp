#include "engine/ease_actions.h"

#include <cmath>

#include "engine/log.h"

namespace engine {

namespace {

constexpr float kPi = 3.14159265358979323846f;

float bounceOut(float t) {
  if (t < 1 / 2.75f) return 7.5625f * t * t;
  if (t < 2 / 2.75f) {
    t -= 1.5f / 2.75f;
    return 7.5625f * t * t + 0.75f;
  }
  if (t < 2.5f / 2.75f) {
    t -= 2.25f / 2.75f;
    return 7.5625f * t * t + 0.9375f;
  }
  t -= 2.625f / 2.75f;
  return 7.5625f * t * t + 0.984375f;
}

float backIn(float t, float overshoot) { return t * t * ((overshoot + 1) * t - overshoot); }

}  // namespace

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
  if (inner_->target()) inner_->stop();
  ActionInterval::stop();
}

void EaseAction::update(float t) {
  if (!target_) return;
  inner_->update(t >= 1 ? 1 : (t <= 0 ? 0 : ease(t)));
}

EaseIn* EaseIn::create(FiniteTimeAction* action, float rate) {
  return createAutoreleased<EaseIn>([&](EaseIn* e) {
    e->rate_ = rate;
    return e->initWithAction(action);
  });
}

float EaseIn::ease(float t) const { return std::pow(t, rate_); }

EaseIn* EaseIn::clone() const { return create(inner_->clone(), rate_); }

EaseOut* EaseOut::create(FiniteTimeAction* action, float rate) {
  return createAutoreleased<EaseOut>([&](EaseOut* e) {
    e->rate_ = rate;
    return e->initWithAction(action);
  });
}

float EaseOut::ease(float t) const { return std::pow(t, 1 / rate_); }

EaseOut* EaseOut::clone() const { return create(inner_->clone(), rate_); }

EaseInOut* EaseInOut::create(FiniteTimeAction* action, float rate) {
  return createAutoreleased<EaseInOut>([&](EaseInOut* e) {
    e->rate_ = rate;
    return e->initWithAction(action);
  });
}

float EaseInOut::ease(float t) const {
  t *= 2;
  if (t < 1) return 0.5f * std::pow(t, rate_);
  return 1.0f - 0.5f * std::pow(2 - t, rate_);
}

EaseInOut* EaseInOut::clone() const { return create(inner_->clone(), rate_); }

EaseCurve* EaseCurve::create(FiniteTimeAction* action, EaseCurveKind kind, float period) {
  return createAutoreleased<EaseCurve>([&](EaseCurve* e) {
    e->kind_ = kind;
    e->period_ = period > 0 ? period : 0.3f;
    return e->initWithAction(action);
  });
}

float EaseCurve::ease(float t) const {
  const float overshoot = 1.70158f;
  const float p = period_;
  const float s = p / 4;
  switch (kind_) {
    case EaseCurveKind::SineIn: return 1 - std::cos(t * kPi / 2);
    case EaseCurveKind::SineOut: return std::sin(t * kPi / 2);
    case EaseCurveKind::SineInOut: return -0.5f * (std::cos(kPi * t) - 1);
    case EaseCurveKind::BackIn: return backIn(t, overshoot);
    case EaseCurveKind::BackOut: return 1 - backIn(1 - t, overshoot);
    case EaseCurveKind::BackInOut: {
      const float o = overshoot * 1.525f;
      t *= 2;
      if (t < 1) return backIn(t, o) / 2;
      return 1 - backIn(2 - t, o) / 2;
    }
    case EaseCurveKind::BounceIn: return 1 - bounceOut(1 - t);
    case EaseCurveKind::BounceOut: return bounceOut(t);
    case EaseCurveKind::BounceInOut:
      return t < 0.5f ? (1 - bounceOut(1 - 2 * t)) * 0.5f : bounceOut(2 * t - 1) * 0.5f + 0.5f;
    case EaseCurveKind::ElasticIn: {
      float u = t - 1;
      return -std::pow(2.0f, 10 * u) * std::sin((u - s) * 2 * kPi / p);
    }
    case EaseCurveKind::ElasticOut:
      return std::pow(2.0f, -10 * t) * std::sin((t - s) * 2 * kPi / p) + 1;
    case EaseCurveKind::ElasticInOut: {
      float u = t * 2 - 1;
      if (u < 0) return -0.5f * std::pow(2.0f, 10 * u) * std::sin((u - s) * 2 * kPi / p);
      return std::pow(2.0f, -10 * u) * std::sin((u - s) * 2 * kPi / p) * 0.5f + 1;
    }
  }
  return t;
}

EaseCurve* EaseCurve::clone() const { return create(inner_->clone(), kind_, period_); }

}  // namespace engine

#pragma once
// Wrappers that bend the time curve of an action.

#include "engine/action.h"
#include "engine/easing.h"
#include "engine/ref.h"

namespace engine {

class EaseAction : public ActionInterval {
 public:
  void startWithTarget(Node* target) override;
  void stop() override;
  void update(float t) override;
  FiniteTimeAction* innerAction() const { return inner_.get(); }

 protected:
  bool initWithAction(FiniteTimeAction* action);
  virtual float ease(float t) const = 0;
  RefPtr<FiniteTimeAction> inner_;
};

// The power curves: EaseIn starts slowly (t^rate), EaseOut ends slowly,
// EaseInOut does both. A rate of 0 or less takes 2.
template <float (*Curve)(float t, float rate)>
class EasePower : public EaseAction {
 public:
  static EasePower* create(FiniteTimeAction* action, float rate) {
    return createAutoreleased<EasePower>([&](EasePower* e) {
      e->rate_ = rate > 0 ? rate : 2;
      return e->initWithAction(action);
    });
  }
  EasePower* clone() const override { return create(inner_->clone(), rate_); }

 protected:
  float ease(float t) const override { return Curve(t, rate_); }

 private:
  float rate_ = 2;
};

using EaseIn = EasePower<easeInPower>;
using EaseOut = EasePower<easeOutPower>;
using EaseInOut = EasePower<easeInOutPower>;

// One of the common named curves (engine/easing.h).
class EaseCurve : public EaseAction {
 public:
  // `period` is used by the elastic curves only.
  static EaseCurve* create(FiniteTimeAction* action, EaseCurveKind kind, float period = 0.3f);
  EaseCurve* clone() const override;

 protected:
  float ease(float t) const override;

 private:
  EaseCurveKind kind_ = EaseCurveKind::SineIn;
  float period_ = 0.3f;
};

}  // namespace engine

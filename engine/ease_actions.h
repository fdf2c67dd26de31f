#pragma once
// Wrappers that bend the time curve of an action.

#include "engine/action.h"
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

// t^rate: starts slowly.
class EaseIn : public EaseAction {
 public:
  static EaseIn* create(FiniteTimeAction* action, float rate);
  EaseIn* clone() const override;

 protected:
  float ease(float t) const override;

 private:
  float rate_ = 2;
};

// t^(1/rate): ends slowly.
class EaseOut : public EaseAction {
 public:
  static EaseOut* create(FiniteTimeAction* action, float rate);
  EaseOut* clone() const override;

 protected:
  float ease(float t) const override;

 private:
  float rate_ = 2;
};

// Slow at both ends.
class EaseInOut : public EaseAction {
 public:
  static EaseInOut* create(FiniteTimeAction* action, float rate);
  EaseInOut* clone() const override;

 protected:
  float ease(float t) const override;

 private:
  float rate_ = 2;
};

// The common named curves, for timelines made in an editor.
enum class EaseCurveKind {
  SineIn, SineOut, SineInOut,
  BackIn, BackOut, BackInOut,
  BounceIn, BounceOut, BounceInOut,
  ElasticIn, ElasticOut, ElasticInOut,
};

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

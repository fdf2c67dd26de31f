/*
 * Turns a segment's progress into eased progress, pinning both ends before a curve is chosen, so
 * every ease starts at exactly 0 and finishes at exactly 1.
 */
#include "engine/scene/scene_easing.h"

#include "engine/easing.h"

namespace engine {

float sceneEase(SceneEase ease, float rate, float t) {
  if (t <= 0) return 0;
  if (t >= 1) return 1;
  // For the three power curves: a rate of 0 or below becomes 2, while 0.5 stays 0.5.
  const float power = rate > 0 ? rate : 2;
  switch (ease) {
    case SceneEase::Linear: return t;
    // The jump comes from the end check above: t = 0.99 gives 0, t = 1 gives 1.
    case SceneEase::Instant: return 0;
    case SceneEase::In: return easeInPower(t, power);
    case SceneEase::Out: return easeOutPower(t, power);
    case SceneEase::InOut: return easeInOutPower(t, power);
    case SceneEase::SineIn: return easeCurve(EaseCurveKind::SineIn, t);
    case SceneEase::SineOut: return easeCurve(EaseCurveKind::SineOut, t);
    case SceneEase::SineInOut: return easeCurve(EaseCurveKind::SineInOut, t);
    case SceneEase::BackIn: return easeCurve(EaseCurveKind::BackIn, t);
    case SceneEase::BackOut: return easeCurve(EaseCurveKind::BackOut, t);
    case SceneEase::BackInOut: return easeCurve(EaseCurveKind::BackInOut, t);
    case SceneEase::BounceOut: return easeCurve(EaseCurveKind::BounceOut, t);
    // The rate is the period here; 0 takes the usual 0.3.
    case SceneEase::ElasticOut: return easeCurve(EaseCurveKind::ElasticOut, t, rate);
  }
  return t;
}

}  // namespace engine

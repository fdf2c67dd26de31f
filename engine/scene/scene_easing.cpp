#include "engine/scene/scene_easing.h"

#include <cmath>

namespace engine {

namespace {

constexpr float kPi = 3.14159265358979323846f;
constexpr float kBackOvershoot = 1.70158f;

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

}  // namespace

float sceneEase(SceneEase ease, float rate, float t) {
  if (t <= 0) return ease == SceneEase::Instant ? 0.0f : (t < 0 ? 0.0f : t);
  if (t >= 1) return 1;
  const float power = rate > 0 ? rate : 2;
  switch (ease) {
    case SceneEase::Linear: return t;
    case SceneEase::Instant: return 0;
    case SceneEase::In: return std::pow(t, power);
    case SceneEase::Out: return std::pow(t, 1 / power);
    case SceneEase::InOut: {
      float u = t * 2;
      if (u < 1) return 0.5f * std::pow(u, power);
      return 1 - 0.5f * std::pow(2 - u, power);
    }
    case SceneEase::SineIn: return 1 - std::cos(t * kPi / 2);
    case SceneEase::SineOut: return std::sin(t * kPi / 2);
    case SceneEase::SineInOut: return -0.5f * (std::cos(kPi * t) - 1);
    case SceneEase::BackIn: return t * t * ((kBackOvershoot + 1) * t - kBackOvershoot);
    case SceneEase::BackOut: {
      float u = t - 1;
      return u * u * ((kBackOvershoot + 1) * u + kBackOvershoot) + 1;
    }
    case SceneEase::BackInOut: {
      const float s = kBackOvershoot * 1.525f;
      float u = t * 2;
      if (u < 1) return u * u * ((s + 1) * u - s) / 2;
      u -= 2;
      return u * u * ((s + 1) * u + s) / 2 + 1;
    }
    case SceneEase::BounceOut: return bounceOut(t);
    case SceneEase::ElasticOut: {
      const float period = rate > 0 ? rate : 0.3f;
      const float s = period / 4;
      return std::pow(2.0f, -10 * t) * std::sin((t - s) * 2 * kPi / period) + 1;
    }
  }
  return t;
}

}  // namespace engine

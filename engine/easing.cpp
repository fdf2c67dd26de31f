/*
 * Pure functions map linear progress to eased progress, and lerpByte() blends byte values with the
 * result. Most Out and InOut curves are built by mirroring or halving an In curve, or the reverse
 * for bounces.
 */
#include "engine/easing.h"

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

// Goes below zero before rising: with overshoot 1.70158, t = 0.5 gives about -0.088.
float backIn(float t, float overshoot) { return t * t * ((overshoot + 1) * t - overshoot); }

}  // namespace

float easeInPower(float t, float rate) { return std::pow(t, rate); }

// The inverse of easeInPower for the same rate: with rate 2, 0.25 gives 0.5. The rate must not be
// 0.
float easeOutPower(float t, float rate) { return std::pow(t, 1 / rate); }

float easeInOutPower(float t, float rate) {
  t *= 2;
  if (t < 1) return 0.5f * std::pow(t, rate);
  // The second half mirrors the first: with rate 2, t = 0.75 is doubled to 1.5 and gives 1 - 0.5 *
  // 0.25 = 0.875.
  return 1.0f - 0.5f * std::pow(2 - t, rate);
}

float easeCurve(EaseCurveKind kind, float t, float period) {
  const float p = period > 0 ? period : 0.3f;
  // A quarter-period shift makes the sine -1 where the decay factor is 1, so ElasticOut starts at
  // 0, ElasticIn ends at 1 and the halves of ElasticInOut meet at 0.5.
  const float s = p / 4;
  switch (kind) {
    case EaseCurveKind::SineIn: return 1 - std::cos(t * kPi / 2);
    case EaseCurveKind::SineOut: return std::sin(t * kPi / 2);
    case EaseCurveKind::SineInOut: return -0.5f * (std::cos(kPi * t) - 1);
    case EaseCurveKind::BackIn: return backIn(t, kBackOvershoot);
    case EaseCurveKind::BackOut: return 1 - backIn(1 - t, kBackOvershoot);
    case EaseCurveKind::BackInOut: {
      const float o = kBackOvershoot * 1.525f;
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
  // Reached only by a value outside the enum, which then eases linearly.
  return t;
}

uint8_t lerpByte(uint8_t a, uint8_t b, float t) {
  const float v = std::round(static_cast<float>(a) + (static_cast<float>(b) - a) * t);
  // Clamping comes before the cast because converting an out-of-range float to a byte is
  // undefined. From 200 to 255 at t = 1.2 gives 266, held at 255.
  if (!(v > 0)) return 0;  // also NaN
  return v >= 255 ? 255 : static_cast<uint8_t>(v);
}

}  // namespace engine

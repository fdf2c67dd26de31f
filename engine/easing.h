#pragma once
// Progress curves (t in 0..1 -> eased progress) and in-between values, shared
// by eased actions and scene-file timelines. The back and elastic curves leave
// 0..1 on the way (that is their look), so callers must not clamp t.

#include <cstdint>

namespace engine {

// The common named curves.
enum class EaseCurveKind {
  SineIn, SineOut, SineInOut,
  BackIn, BackOut, BackInOut,
  BounceIn, BounceOut, BounceInOut,
  ElasticIn, ElasticOut, ElasticInOut,
};

// t^rate (starts slowly), t^(1/rate) (ends slowly), and both halves.
float easeInPower(float t, float rate);
float easeOutPower(float t, float rate);
float easeInOutPower(float t, float rate);
// `period` is used by the elastic curves only.
float easeCurve(EaseCurveKind kind, float t, float period = 0.3f);

// a + (b - a) * t, rounded and held inside 0..255 (t may overshoot).
uint8_t lerpByte(uint8_t a, uint8_t b, float t);

}  // namespace engine

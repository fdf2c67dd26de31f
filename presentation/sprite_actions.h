#pragma once
// The scale and slide animations shared by code-made buttons and the
// framework's animated objects. `s` is the scale they come back to; y is the
// engine's (upwards); durations in seconds.

namespace engine {
class Action;
class FiniteTimeAction;
}  // namespace engine

// A quick squash or stretch, then a slower swing: s x first in 0.05, then s x then in 0.2.
engine::FiniteTimeAction* ScaleKick(float s, float first, float then);
// For ever: s x 1.1 in 0.4, then s x 0.9 in 0.4.
engine::Action* ScalePulse(float s);
// After `delay`: 0.15 to `overshoot` points past (x, y) upwards, then 0.05 back onto it.
engine::FiniteTimeAction* SlideInTo(float x, float y, float overshoot, float delay);
// After `delay`: 0.05 to `hop` points above (x, y), then 0.15 to (x, endY).
engine::FiniteTimeAction* SlideOutTo(float x, float y, float hop, float endY, float delay);

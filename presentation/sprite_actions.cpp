/*
 * Builds scale and slide animations as engine actions; nothing moves until the caller runs the
 * result on a node.
 */
#include "presentation/sprite_actions.h"

#include "engine/actions.h"

using namespace engine;

FiniteTimeAction* ScaleKick(float s, float first, float then) {
  // ScaleTo targets are absolute, so repeated kicks do not add up.
  return Sequence::create(ScaleTo::create(0.05f, s * first), ScaleTo::create(0.2f, s * then));
}

Action* ScalePulse(float s) {
  return RepeatForever::create(Sequence::create(ScaleTo::create(0.4f, s * 1.1f), ScaleTo::create(0.4f, s * 0.9f)));
}

FiniteTimeAction* SlideInTo(float x, float y, float overshoot, float delay) {
  // With y 100 and overshoot 10 the node goes to 110, then settles at 100.
  return Sequence::create(DelayTime::create(delay), MoveTo::create(0.15f, Vec2{x, y + overshoot}),
                          MoveTo::create(0.05f, Vec2{x, y}));
}

FiniteTimeAction* SlideOutTo(float x, float y, float hop, float endY, float delay) {
  return Sequence::create(DelayTime::create(delay), MoveTo::create(0.05f, Vec2{x, y + hop}),
                          MoveTo::create(0.15f, Vec2{x, endY}));
}

/*
 * Starts a touch with its current, previous and start points equal; moves then shift only the
 * first two, so the start point stays at touch-down.
 */
#include "engine/touch.h"

namespace engine {

Touch* Touch::create(intptr_t id, const Vec2& viewPoint, float designHeight) {
  return createAutoreleased<Touch>([&](Touch* t) {
    t->id_ = id;
    t->point_ = t->previousPoint_ = t->startPoint_ = viewPoint;
    t->designHeight_ = designHeight;
    return true;
  });
}

void Touch::moveTo(const Vec2& viewPoint) {
  previousPoint_ = point_;
  point_ = viewPoint;
}

}  // namespace engine

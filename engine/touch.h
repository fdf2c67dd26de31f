#pragma once
// One finger on the screen, kept by the Director from touch-down to touch-up.
// View coordinates: design points, origin top-left, y down. Locations: engine
// coordinates, origin bottom-left, y up.

#include <cstdint>

#include "engine/geometry.h"
#include "engine/ref.h"

namespace engine {

class Touch : public Ref {
 public:
  Touch() = default;
  static Touch* create(intptr_t id, const Vec2& viewPoint, float designHeight);

  intptr_t id() const { return id_; }
  const Vec2& locationInView() const { return point_; }
  const Vec2& previousLocationInView() const { return previousPoint_; }
  const Vec2& startLocationInView() const { return startPoint_; }
  Vec2 location() const { return toEngine(point_); }
  Vec2 previousLocation() const { return toEngine(previousPoint_); }
  Vec2 startLocation() const { return toEngine(startPoint_); }
  // The finger moved: the current point becomes the previous one.
  void moveTo(const Vec2& viewPoint);

 private:
  Vec2 toEngine(const Vec2& view) const { return {view.x, designHeight_ - view.y}; }

  intptr_t id_ = 0;
  Vec2 point_, previousPoint_, startPoint_;
  float designHeight_ = 0;
};

}  // namespace engine

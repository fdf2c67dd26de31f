/*
 * Converts the positions, sizes and alignment bytes of scene files to engine values.
 */
#include "engine/scene/scene_layout.h"

namespace engine {

namespace {

float resolve(float value, SceneUnit unit, float parentLength) {
  return unit == SceneUnit::Percent ? value * parentLength / 100.0f : value;
}

}  // namespace

// Offsets run inward from the corner, or out from the centre. In a 200 by 100 parent, TopRight
// with x 10 points and y 25 percent gives (190, 75).
Vec2 resolveScenePosition(const ScenePosition& p, const Size& parent) {
  const float x = resolve(p.x, p.xUnit, parent.width);
  const float y = resolve(p.y, p.yUnit, parent.height);
  switch (p.corner) {
    case SceneCorner::BottomLeft: return {x, y};
    case SceneCorner::TopLeft: return {x, parent.height - y};
    case SceneCorner::TopRight: return {parent.width - x, parent.height - y};
    case SceneCorner::BottomRight: return {parent.width - x, y};
    case SceneCorner::Center: return {parent.width / 2 + x, parent.height / 2 + y};
  }
  // A corner value outside the enumeration is read as bottom left.
  return {x, y};
}

Size resolveSceneSize(const SceneSize& s, const Size& parent) {
  return {resolve(s.width, s.widthUnit, parent.width), resolve(s.height, s.heightUnit, parent.height)};
}

// Other bytes than 0 and 2 mean centre here, while the vertical version falls back to top.
TextHAlignment sceneHAlignment(uint8_t v) {
  return v == 0 ? TextHAlignment::Left : v == 2 ? TextHAlignment::Right : TextHAlignment::Center;
}

TextVAlignment sceneVAlignment(uint8_t v) {
  return v == 1 ? TextVAlignment::Center : v == 2 ? TextVAlignment::Bottom : TextVAlignment::Top;
}

}  // namespace engine

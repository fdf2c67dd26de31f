#pragma once
// Positions and sizes of scene files in engine points: a reference corner of
// the parent's content box and, per axis, points or a percentage of the
// parent's content size.

#include "engine/geometry.h"
#include "engine/scene/scene_document.h"

namespace engine {

Vec2 resolveScenePosition(const ScenePosition& position, const Size& parentSize);
Size resolveSceneSize(const SceneSize& size, const Size& parentSize);

}  // namespace engine

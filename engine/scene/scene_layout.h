#pragma once
// Positions and sizes of scene files in engine points: a reference corner of
// the parent's content box and, per axis, points or a percentage of the
// parent's content size. And the text alignments of labels.

#include "engine/geometry.h"
#include "engine/scene/scene_document.h"
#include "engine/text_alignment.h"

namespace engine {

Vec2 resolveScenePosition(const ScenePosition& position, const Size& parentSize);
Size resolveSceneSize(const SceneSize& size, const Size& parentSize);

// The alignment bytes: 0 left (top), 1 centre, 2 right (bottom).
TextHAlignment sceneHAlignment(uint8_t value);
TextVAlignment sceneVAlignment(uint8_t value);

}  // namespace engine

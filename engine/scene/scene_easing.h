#pragma once
// The curves of timeline segments: progress t (0..1) -> eased progress.

#include "engine/scene/scene_format.h"

namespace engine {

// `rate` is the ease's parameter; 0 takes its usual value.
float sceneEase(SceneEase ease, float rate, float t);

}  // namespace engine

#pragma once
// A decoded scene file as readable text (`assetc decode x.ccbi`).

#include <iosfwd>

#include "engine/scene/scene_document.h"

namespace assetc {

void dumpSceneDocument(const engine::SceneDocument& document, std::ostream& out);

}  // namespace assetc

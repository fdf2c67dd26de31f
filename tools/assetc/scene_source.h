#pragma once
// Scene sources: the hand-written JSON of a scene file (docs/SCENE_FORMAT.md)
// turned into the document the binary ".ccbi" is written from.

#include <functional>
#include <string>
#include <vector>

#include "engine/scene/scene_document.h"

namespace assetc {

// A fault in the source, at a JSON pointer ("" is the whole document).
struct SceneSourceMessage {
  std::string pointer;
  std::string what;
  int line = 0;    // when the parser itself failed, else 0 (locate the pointer)
  int column = 0;
};

struct SceneSourceResult {
  engine::SceneDocument document;
  std::vector<SceneSourceMessage> errors;
  std::vector<SceneSourceMessage> warnings;
  bool ok() const { return errors.empty(); }
};

// `selfName` is the packaged name of the file being compiled
// ("ccbi/layer_alert.ccbi"); `fileExists` tells whether a nested scene file
// of that packaged name will exist (null: not checked).
SceneSourceResult compileSceneSource(const std::string& text, const std::string& selfName,
                                     const std::function<bool(const std::string&)>& fileExists);

// The packaged name of a source ("ccbi/x.scene.json" -> "ccbi/x.ccbi"), or ""
// when the name is not a scene source.
std::string sceneOutputName(const std::string& sourceName);

}  // namespace assetc

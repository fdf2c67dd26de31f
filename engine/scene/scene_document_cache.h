#pragma once
// Decoded scene files by name, shared by every reader: a file is read and
// checked once, then every instance is built from the same document.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>

#include "engine/scene/scene_document.h"

namespace engine {

class SceneDocumentCache {
 public:
  static SceneDocumentCache& instance();
  // The decoded file (read through FileUtils), or null and one log line when
  // it cannot be read. Failures are not remembered: a file fixed on disk
  // loads on the next call.
  std::shared_ptr<const SceneDocument> document(const std::string& fileName);
  bool contains(const std::string& fileName) const { return documents_.count(fileName) != 0; }
  void remove(const std::string& fileName);
  void clear();
  size_t size() const { return documents_.size(); }

 private:
  std::unordered_map<std::string, std::shared_ptr<const SceneDocument>> documents_;
};

// Decodes and checks bytes; on failure logs ">> Fail! scene file <name>: <what>"
// and returns null.
std::shared_ptr<const SceneDocument> decodeSceneFile(const uint8_t* bytes, size_t size, const std::string& name);

// Logs ">> Fail! scene file <name>: <what>" the first time this document
// reports `what`: several hundred units built from one file say it once.
void logSceneFault(const SceneDocument& document, const std::string& fileName, const std::string& what);

}  // namespace engine

/*
 * Loads scene files by name, decodes them and keeps the successes in one process-wide map, so
 * later requests share the same document until it is removed or the map is cleared.
 */
#include "engine/scene/scene_document_cache.h"

#include "engine/file_utils.h"
#include "engine/log.h"

namespace engine {

SceneDocumentCache& SceneDocumentCache::instance() {
  static SceneDocumentCache cache;
  return cache;
}

std::shared_ptr<const SceneDocument> decodeSceneFile(const uint8_t* bytes, size_t size, const std::string& name) {
  std::string error;
  std::shared_ptr<SceneDocument> document = readSceneDocument(bytes, size, error);
  if (!document) {
    log(">> Fail! scene file %s: %s", name.c_str(), error.c_str());
    return nullptr;
  }
  return document;
}

void logSceneFault(const SceneDocument& document, const std::string& fileName, const std::string& what) {
  // The insert reports true only for text not yet in the set, so repeats stay silent. The set is
  // mutable, which lets a shared const document record it.
  if (document.reportedFaults.insert(what).second) log(">> Fail! scene file %s: %s", fileName.c_str(), what.c_str());
}

std::shared_ptr<const SceneDocument> SceneDocumentCache::document(const std::string& fileName) {
  auto it = documents_.find(fileName);
  if (it != documents_.end()) return it->second;
  std::optional<std::vector<uint8_t>> bytes = FileUtils::instance().getFileData(fileName);
  if (!bytes) {
    log(">> Fail! scene file %s: cannot be read", fileName.c_str());
    return nullptr;
  }
  std::shared_ptr<const SceneDocument> document = decodeSceneFile(bytes->data(), bytes->size(), fileName);
  if (document) documents_[fileName] = document;
  return document;
}

// Drops only the map's reference: holders of the shared_ptr keep their document, while the next
// request goes through FileUtils and decodes again.
void SceneDocumentCache::remove(const std::string& fileName) { documents_.erase(fileName); }

void SceneDocumentCache::clear() { documents_.clear(); }

}  // namespace engine

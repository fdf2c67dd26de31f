// Any bytes as a scene file (".ccbi"): decoded by the binary reader; a file
// it accepts must write and read back, build into nodes, and run each of its
// timelines to the end without fault.

#include <cstdint>
#include <cstdlib>
#include <string>

#include "engine/director.h"
#include "engine/file_utils.h"
#include "engine/log.h"
#include "engine/node.h"
#include "engine/ref.h"
#include "engine/scene/scene_reader.h"

namespace {

bool setUp() {
  engine::setLogToStderr(false);
  engine::setLogSink([](const std::string&) {});
  // No packaged tree: nested files, atlases and pictures are all missing.
  engine::FileUtils::instance().setAssetRoot("/nonexistent-varnholt-fuzz/");
  engine::Director::instance();
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool ready = setUp();
  (void)ready;
  std::string error;
  std::shared_ptr<engine::SceneDocument> doc = engine::readSceneDocument(data, size, error);
  if (!doc) return 0;

  const std::vector<uint8_t> again = engine::writeSceneDocument(*doc);
  if (!engine::readSceneDocument(again.data(), again.size(), error)) std::abort();

  engine::SceneReader reader;
  engine::Node* root = reader.readNodeGraphFromDocument(doc, "fuzz.ccbi");
  if (root) {
    engine::RefPtr<engine::Node> keep(root);
    engine::AnimationManager* manager = engine::AnimationManager::of(root);
    if (!manager) std::abort();
    for (size_t t = 0; t < doc->timelines.size() && t < 16; ++t) {
      manager->runAnimations(static_cast<int>(t));
      for (float dt : {0.0f, 0.016f, 0.25f, 1.0f, 4000.0f}) manager->step(dt);
    }
    manager->stopAnimations();
  }
  engine::AutoreleasePool::drain();
  // A frame of no time sweeps the timers of the roots that died, as the
  // game's next frame would.
  engine::Director::instance().scheduler().update(0);
  return 0;
}

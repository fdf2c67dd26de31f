/*
 * Gives each scene test a fresh headless engine and builds the small document that the tests read
 * or alter. SetUp resets the director and the document cache, starts catching log lines and runs
 * an empty 480 x 320 scene; TearDown takes this down again. The document is a set of flat arrays
 * whose records refer to each other by index, so smallDocument has to keep the indices, counts and
 * arrays in step, and it adds each name through addString.
 */
#include "scene_test_support.h"

#include "engine/director.h"
#include "engine/log.h"
#include "engine/ref.h"
#include "engine/scene.h"
#include "engine/scene/scene_document_cache.h"

namespace scenetest {

using namespace engine;

void SceneTest::SetUp() {
  Director::reset();
  SceneDocumentCache::instance().clear();
  setLogToStderr(false);
  // The sink holds a pointer to the fixture, so TearDown must replace it before the fixture is
  // destroyed.
  setLogSink([this](const std::string& line) { logLines_.push_back(line); });
  Director& director = Director::instance();
  ASSERT_TRUE(director.initHeadless(480, 320));
  director.setDesignResolutionSize(480, 320, ResolutionPolicy::ExactFit);
  scene_ = Scene::create();
  director.runWithScene(scene_);
}

void SceneTest::TearDown() {
  Director::reset();
  // Comes after the reset, so objects that the director has let go of can be freed here, while the
  // log is still caught.
  AutoreleasePool::drain();
  SceneDocumentCache::instance().clear();
  setLogSink({});
  setLogToStderr(true);
}

bool SceneTest::logged(const std::string& part) const {
  for (const std::string& line : logLines_) {
    if (line.find(part) != std::string::npos) return true;
  }
  return false;
}

uint32_t addString(SceneDocument& doc, const std::string& s) {
  // Strings are appended without a search for duplicates, so indices handed out earlier stay
  // valid.
  doc.strings.push_back(s);
  return static_cast<uint32_t>(doc.strings.size() - 1);
}

SceneDocument smallDocument() {
  SceneDocument doc;
  SceneNodeRecord root;
  root.kind = SceneNodeKind::Layer;
  root.className = addString(doc, "MNode");
  root.size = {SceneUnit::Percent, SceneUnit::Percent, 100, 100};
  root.set(SceneProperty::Size);
  root.firstChild = 0;
  root.childCount = 2;

  SceneNodeRecord sprite;
  sprite.kind = SceneNodeKind::Sprite;
  sprite.parent = 0;
  sprite.tag = 1;
  sprite.set(SceneProperty::Tag);
  sprite.position = {SceneCorner::TopLeft, SceneUnit::Points, SceneUnit::Points, 10, 20};
  sprite.set(SceneProperty::Position);

  SceneNodeRecord button;
  button.kind = SceneNodeKind::Button;
  button.parent = 0;
  button.tag = 2;
  button.set(SceneProperty::Tag);
  button.size = {SceneUnit::Points, SceneUnit::Points, 40, 20};
  button.set(SceneProperty::Size);
  button.position = {SceneCorner::BottomLeft, SceneUnit::Percent, SceneUnit::Percent, 50, 50};
  button.set(SceneProperty::Position);
  button.selector.name = addString(doc, "KEY_OK");
  button.set(SceneProperty::Selector);

  // The order matters: the root is node 0, and childIndices, the parent fields and the track refer
  // to the others as 1 and 2.
  doc.nodes = {root, sprite, button};
  doc.childIndices = {1, 2};

  SceneTimeline timeline;
  timeline.name = addString(doc, "Default");
  timeline.duration = 1;
  timeline.trackCount = 1;
  timeline.callbackCount = 1;
  doc.timelines.push_back(timeline);
  SceneTrack track;
  track.node = 1;
  track.property = SceneProperty::Opacity;
  track.keyCount = 2;
  doc.tracks.push_back(track);
  SceneKeyframe a, b;
  a.time = 0;
  a.value.byte = 0;
  b.time = 1;
  b.value.byte = 255;
  doc.keyframes = {a, b};
  SceneCallback callback;
  callback.time = 1;
  callback.name = addString(doc, "remove");
  doc.callbacks.push_back(callback);
  return doc;
}

}  // namespace scenetest

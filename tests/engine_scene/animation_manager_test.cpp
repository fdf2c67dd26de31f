// Timelines of built scene files, as the engine steps them frame by frame.

#include <gtest/gtest.h>

#include "engine/director.h"
#include "engine/scene.h"
#include "engine/scene/scene_reader.h"
#include "scene_test_support.h"

using namespace engine;
using scenetest::addString;
using scenetest::smallDocument;

namespace {

class SceneTimelineTest : public scenetest::SceneTest {};

// smallDocument with a second timeline "walk" (1 s) that shows `frame` on the
// sprite at 0 and again at 0.5 s.
SceneDocument documentWithFrameTrack(const std::string& frame) {
  // The first-index fields are taken from the sizes of the document's lists before the new entries
  // are pushed, so they point at those entries. Pushing first would make them one or more too
  // high.
  SceneDocument doc = smallDocument();
  SceneTimeline walk;
  walk.name = addString(doc, "walk");
  walk.duration = 1;
  walk.firstTrack = static_cast<uint32_t>(doc.tracks.size());
  walk.trackCount = 1;
  walk.firstCallback = static_cast<uint32_t>(doc.callbacks.size());
  doc.timelines.push_back(walk);
  SceneTrack track;
  track.node = 1;
  track.property = SceneProperty::Frame;
  track.firstKey = static_cast<uint32_t>(doc.keyframes.size());
  track.keyCount = 2;
  doc.tracks.push_back(track);
  SceneKeyframe a, b;
  // Both keys share one string index. The time of the first key is left at its default, the start
  // of the timeline.
  a.value.string = b.value.string = addString(doc, frame);
  b.time = 0.5f;
  doc.keyframes.push_back(a);
  doc.keyframes.push_back(b);
  return doc;
}

}  // namespace

TEST_F(SceneTimelineTest, AMissingFrameIsReportedOnceNotOnEveryFrame) {
  SceneDocument doc = documentWithFrameTrack("units/missing_walk.png");
  std::string error;
  ASSERT_TRUE(finishSceneDocument(doc, error)) << error;
  // The document is finished first and shared as const afterwards, so the three node graphs below
  // play from the same data.
  auto shared = std::make_shared<const SceneDocument>(doc);
  SceneReader reader;
  for (int i = 0; i < 3; ++i) {
    Node* root = reader.readNodeGraphFromDocument(shared, "ccbi_unit/walker.ccbi");
    ASSERT_NE(root, nullptr);
    scene()->addChild(root);
    ASSERT_TRUE(AnimationManager::of(root)->runAnimations("walk"));
  }
  // 90 frames are 1.5 s, longer than the timeline, so both keys come up on all three graphs.
  Director::instance().stepFrames(90);
  int lines = 0;
  for (const std::string& line : logLines_) lines += line.find("units/missing_walk.png") != std::string::npos;
  // Three graphs with two keys each ask for the missing frame at least six times, yet one line is
  // allowed.
  EXPECT_EQ(lines, 1);
  EXPECT_TRUE(logged(">> Fail! scene file ccbi_unit/walker.ccbi: no frame or image \"units/missing_walk.png\""));
}

// The binary scene file: what is written reads back, and every kind of
// damage is refused with one log line and no root.

#include <cmath>
#include <cstring>
#include <functional>
#include <limits>

#include "engine/scene/scene_document.h"
#include "engine/scene/scene_reader.h"
#include "scene_test_support.h"

using namespace engine;
using scenetest::SceneTest;
using scenetest::addString;
using scenetest::smallDocument;

namespace {

std::vector<uint8_t> bytesOf(const SceneDocument& doc) { return writeSceneDocument(doc); }

// Returns null when the bytes are refused, and the reason is then in error.
std::shared_ptr<SceneDocument> readBack(const std::vector<uint8_t>& bytes, std::string& error) {
  return readSceneDocument(bytes.data(), bytes.size(), error);
}

// Overwrites four bytes in place, lowest byte first: 0x7fffffff becomes ff ff ff 7f. It does not
// grow the vector, so at + 4 must not exceed its size.
void putU32(std::vector<uint8_t>& bytes, size_t at, uint32_t v) {
  for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<uint8_t>(v >> (8 * i));
}

}  // namespace

TEST(SceneDocument, WrittenFileReadsBackTheSameTree) {
  SceneDocument doc = smallDocument();
  doc.autoPlay = 0;
  // smallDocument leaves four strings, so this name gets index 4 and "speed" below gets 5. Other
  // records refer to names by these indices.
  doc.atlases.push_back(addString(doc, "gameui.plist"));
  SceneCustomProperty custom;
  custom.name = addString(doc, "speed");
  custom.type = SceneCustomType::Float;
  custom.floatValue = 2.5f;
  doc.customProperties.push_back(custom);
  // A node owns a run of the shared customProperties array, here one entry starting at 0. The
  // Custom flag is set along with it.
  doc.nodes[1].firstCustom = 0;
  doc.nodes[1].customCount = 1;
  doc.nodes[1].set(SceneProperty::Custom);

  std::string error;
  auto back = readBack(bytesOf(doc), error);
  // Stops the test here on failure, since the lines below go through the pointer.
  ASSERT_TRUE(back) << error;
  EXPECT_EQ(back->strings, doc.strings);
  ASSERT_EQ(back->nodes.size(), 3u);
  EXPECT_EQ(back->nodes[0].kind, SceneNodeKind::Layer);
  EXPECT_EQ(back->string(back->nodes[0].className), "MNode");
  EXPECT_EQ(back->nodes[0].childCount, 2u);
  // child() turns a position among the children into a node index by way of childIndices, which
  // holds 1 and 2 for the root.
  EXPECT_EQ(back->child(back->nodes[0], 0), 1u);
  EXPECT_EQ(back->child(back->nodes[0], 1), 2u);
  EXPECT_EQ(back->nodes[1].parent, 0u);
  EXPECT_EQ(back->nodes[1].tag, 1);
  EXPECT_EQ(back->nodes[1].position.corner, SceneCorner::TopLeft);
  EXPECT_EQ(back->nodes[1].position.y, 20);
  // Compares the whole record of set properties, so a flag lost or added on the way is noticed
  // even where the values agree.
  EXPECT_EQ(back->nodes[1].present, doc.nodes[1].present);
  ASSERT_EQ(back->customProperties.size(), 1u);
  EXPECT_EQ(back->customProperties[0].floatValue, 2.5f);
  EXPECT_EQ(back->string(back->nodes[2].selector.name), "KEY_OK");
  EXPECT_EQ(back->autoPlay, 0);
  ASSERT_EQ(back->atlases.size(), 1u);
  EXPECT_EQ(back->string(back->atlases[0]), "gameui.plist");
  ASSERT_EQ(back->timelines.size(), 1u);
  EXPECT_EQ(back->string(back->timelines[0].name), "Default");
  ASSERT_EQ(back->keyframes.size(), 2u);
  EXPECT_EQ(back->keyframes[1].value.byte, 255);
  ASSERT_EQ(back->callbacks.size(), 1u);
  EXPECT_EQ(back->string(back->callbacks[0].name), "remove");
  // Derived: the sprite is the one animated node.
  ASSERT_EQ(back->animatedNodes.size(), 1u);
  EXPECT_EQ(back->animatedNodes[0], 1u);
  ASSERT_EQ(back->animatedProperties.size(), 1u);
  EXPECT_TRUE(back->animatedProperties[0].hasBase);
  // smallDocument gives the sprite no opacity, so 255 is the value it has without animation. It is
  // not taken from the first keyframe, which is 0.
  EXPECT_EQ(back->animatedProperties[0].base.byte, 255);
}

TEST(SceneDocument, UnknownPropertiesAndChunksAreSkipped) {
  std::vector<uint8_t> bytes = bytesOf(smallDocument());
  // A later writer's chunk after the known ones.
  const uint8_t extra[] = {'X', 'T', 'R', 'A', 3, 0, 0, 0, 1, 2, 3};
  // The added chunk is a four-byte id, a four-byte size of 3 with the lowest byte first, and three
  // bytes of content. The file size at offset 8 and the chunk count at offset 12 must then be
  // brought up to date, because a size that disagrees is itself a reason to refuse the file.
  bytes.insert(bytes.end(), extra, extra + sizeof extra);
  putU32(bytes, 8, static_cast<uint32_t>(bytes.size()));
  putU32(bytes, 12, 5);
  std::string error;
  EXPECT_TRUE(readBack(bytes, error)) << error;
}

// Each case damages a good document or its bytes in one way.
struct Damage {
  const char* what;
  // Runs before the document is written, so the writer has to store the bad value as it is and
  // leave the refusal to the reader. Null when the case damages the bytes instead.
  std::function<void(SceneDocument&)> onDocument;
  // Runs on the written bytes, for header fields that a case cannot reach through the document.
  std::function<void(std::vector<uint8_t>&)> onBytes;
  // Matching the text shows that the file was refused for the intended reason and not for a side
  // effect of the damage.
  const char* expected;  // part of the error
};

TEST(SceneDocument, DamagedFilesAreRefused) {
  // The byte cases rely on the header layout: magic from offset 0, version from 4, flags from 6,
  // file size at 8 and chunk count at 12. Writing 2 at offset 4 therefore reads as version 2.
  const Damage cases[] = {
      {"wrong magic", nullptr, [](std::vector<uint8_t>& b) { b[0] = 'X'; }, "magic"},
      {"newer version", nullptr, [](std::vector<uint8_t>& b) { b[4] = 2; }, "version 2"},
      {"flags set", nullptr, [](std::vector<uint8_t>& b) { b[6] = 1; }, "flags"},
      {"size disagrees", nullptr, [](std::vector<uint8_t>& b) { b.push_back(0); }, "header says"},
      {"huge chunk count", nullptr, [](std::vector<uint8_t>& b) { putU32(b, 12, 0x7fffffff); }, "chunk count"},
      {"string index out of range", [](SceneDocument& d) { d.nodes[1].frame = 99; d.nodes[1].set(SceneProperty::Frame); },
       nullptr, "out of range"},
      {"class name out of range", [](SceneDocument& d) { d.nodes[2].className = 1000; }, nullptr, "out of range"},
      {"track node out of range", [](SceneDocument& d) { d.tracks[0].node = 7; }, nullptr, "track node"},
      {"property not animatable", [](SceneDocument& d) { d.tracks[0].property = SceneProperty::Tag; }, nullptr,
       "cannot be animated"},
      {"chained timeline out of range", [](SceneDocument& d) { d.timelines[0].chained = 3; }, nullptr, "chained"},
      {"auto-play out of range", [](SceneDocument& d) { d.autoPlay = 1; }, nullptr, "auto-play"},
      {"keyframes out of order", [](SceneDocument& d) { d.keyframes[0].time = 0.8f; d.keyframes[1].time = 0.2f; },
       nullptr, "out of order"},
      {"keyframe after the end", [](SceneDocument& d) { d.keyframes[1].time = 2; }, nullptr, "out of order or range"},
      {"NaN rotation", [](SceneDocument& d) {
         d.nodes[1].rotation = std::numeric_limits<float>::quiet_NaN();
         // The value is changed and marked as set together, as the set flags tell which properties
         // a node carries.
         d.nodes[1].set(SceneProperty::Rotation);
       }, nullptr, "finite"},
      {"infinite duration", [](SceneDocument& d) { d.timelines[0].duration = INFINITY; }, nullptr, "finite"},
      {"unknown ease", [](SceneDocument& d) { d.keyframes[0].ease = static_cast<SceneEase>(40); }, nullptr, "ease"},
      {"unknown corner", [](SceneDocument& d) { d.nodes[1].position.corner = static_cast<SceneCorner>(9); }, nullptr,
       "corner"},
      {"unknown kind", [](SceneDocument& d) { d.nodes[2].kind = static_cast<SceneNodeKind>(20); }, nullptr, "kind"},
      {"unknown target", [](SceneDocument& d) { d.callbacks[0].target = static_cast<SceneTarget>(5); }, nullptr,
       "target"},
      {"nested file without a file", [](SceneDocument& d) { d.nodes[2].kind = SceneNodeKind::File; }, nullptr,
       "without a file"},
      {"root is a nested file", [](SceneDocument& d) {
         d.nodes[0].kind = SceneNodeKind::File;
         // Index 0 is a valid string and the File flag is set too, so neither the range check nor
         // the missing file check gets in before the rule about the root.
         d.nodes[0].file = 0;
         d.nodes[0].set(SceneProperty::File);
       }, nullptr, "root is a nested file"},
      {"repeated timeline name", [](SceneDocument& d) {
         SceneTimeline copy = d.timelines[0];
         // With both counts at zero the copy claims no tracks or callbacks, which leaves the
         // repeated name as the one thing wrong with it.
         copy.trackCount = 0;
         copy.callbackCount = 0;
         d.timelines.push_back(copy);
       }, nullptr, "repeats"},
      {"two tracks for one property", [](SceneDocument& d) {
         d.tracks.push_back(d.tracks[0]);
         // The count has to grow with the array, or the timeline would not cover the second track.
         // Both tracks then animate the opacity of node 1.
         d.timelines[0].trackCount = 2;
       }, nullptr, "two tracks"},
      {"too many children", [](SceneDocument& d) { d.nodes[0].childCount = 3; d.childIndices.push_back(2); }, nullptr,
       "more children"},
      {"invalid UTF-8", [](SceneDocument& d) { d.strings[0] = "\xff\xfe"; }, nullptr, "UTF-8"},
  };
  for (const Damage& c : cases) {
    // A new document for each case keeps one damage from carrying over into the next.
    SceneDocument doc = smallDocument();
    if (c.onDocument) c.onDocument(doc);
    std::vector<uint8_t> bytes = bytesOf(doc);
    if (c.onBytes) c.onBytes(bytes);
    std::string error;
    EXPECT_FALSE(readBack(bytes, error)) << c.what;
    EXPECT_NE(error.find(c.expected), std::string::npos) << c.what << ": " << error;
  }
}

TEST(SceneDocument, EveryTruncationIsRefused) {
  const std::vector<uint8_t> bytes = bytesOf(smallDocument());
  // Stops one short of the full length, because the uncut file is valid.
  for (size_t length = 0; length < bytes.size(); ++length) {
    std::vector<uint8_t> cut(bytes.begin(), bytes.begin() + length);
    std::string error;
    // At length 0 the vector is empty and data() may be null, so the reader must look at the size
    // before it touches the bytes.
    EXPECT_FALSE(readSceneDocument(cut.data(), cut.size(), error)) << length;
    // With the header's size made to agree, the chunks must still notice.
    if (length >= kSceneHeaderSize) {
      // Without this the size check in the header would catch each cut, and the bounds checks of
      // the chunks would go untested. The length test above also keeps this write inside the
      // buffer.
      putU32(cut, 8, static_cast<uint32_t>(cut.size()));
      EXPECT_FALSE(readSceneDocument(cut.data(), cut.size(), error)) << length;
    }
  }
}

TEST(SceneDocument, CountsLargerThanTheFileAreRefusedBeforeAllocating) {
  std::vector<uint8_t> bytes = bytesOf(smallDocument());
  // The string count is the first field of the first chunk (after its id and size).
  putU32(bytes, kSceneHeaderSize + 8, 0xfffff);
  std::string error;
  EXPECT_FALSE(readBack(bytes, error));
  EXPECT_NE(error.find("string"), std::string::npos) << error;
}

// These tests need the fixture for its captured log lines. The tests above call the document
// functions directly and get the error as a string.
class SceneReaderRejects : public SceneTest {};

TEST_F(SceneReaderRejects, ADamagedFileGivesNullAndOneLogLine) {
  std::vector<uint8_t> bytes = bytesOf(smallDocument());
  bytes[0] = 'Z';
  SceneReader reader;
  // The bytes come from memory; the name given here turns up in the log line.
  EXPECT_EQ(reader.readNodeGraphFromData(bytes.data(), bytes.size(), "ccbi/broken.ccbi"), nullptr);
  EXPECT_EQ(reader.animationManager(), nullptr);
  EXPECT_TRUE(logged(">> Fail! scene file ccbi/broken.ccbi: not a scene file (wrong magic)"));
}

TEST_F(SceneReaderRejects, AMissingFileGivesNull) {
  SceneReader reader;
  EXPECT_EQ(reader.readNodeGraphFromFile("ccbi/no_such_file.ccbi"), nullptr);
  // The failure comes before any parsing, so the message speaks of reading and not of the format.
  EXPECT_TRUE(logged(">> Fail! scene file ccbi/no_such_file.ccbi: cannot be read"));
}

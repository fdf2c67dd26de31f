// The atlas kind: SVG pictures in design points -> one page at 2 pixels per
// point and its ".plist", read back by the engine's frame cache.

#include <filesystem>
#include <thread>

#include "engine/plist.h"
#include "engine/sprite.h"
#include "engine/sprite_frame_cache.h"
#include "tests/tools/tools_fixture.h"
#include "tools/assetc/atlas_image.h"

namespace {

using Atlas = AssetcTest;

// The rectangle fills the whole view box, so there is nothing to trim. The size is in points: 10
// gives a picture of 20 x 20 pixels.
std::string squareSvg(int size, const char* color) {
  const std::string s = std::to_string(size);
  return "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + s + "\" height=\"" + s + "\" viewBox=\"0 0 " + s +
         " " + s + "\"><rect width=\"" + s + "\" height=\"" + s + "\" fill=\"" + color + "\"/></svg>";
}

// 20 x 10 points, opaque only in the right half.
const char* kRightHalfSvg =
    "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"20\" height=\"10\" viewBox=\"0 0 20 10\">"
    "<rect x=\"10\" width=\"10\" height=\"10\" fill=\"#0000ff\"/></svg>";

std::string plistText(const std::vector<uint8_t>& bytes) { return std::string(bytes.begin(), bytes.end()); }

TEST_F(Atlas, FramesAreNamedByTheirPathInsideTheAtlasFolder) {
  // The first folder under art/ names the atlas and the rest of the path names the frame, so this
  // becomes "ui/rect.png" in ui.plist, and half.svg beside that inner folder becomes "half.png".
  writeSource("art/ui/ui/rect.svg", squareSvg(10, "#ff0000"));
  writeSource("art/ui/half.svg", kRightHalfSvg);
  writeSource("art/loose.svg", squareSvg(4, "#00ff00"));
  ASSERT_EQ(build(), 0) << diag.all();

  engine::PlistValue root;
  ASSERT_TRUE(engine::parsePlist(plistText(readOutput("ui.plist")), root, "ui.plist"));
  EXPECT_EQ(root["frames"].size(), 2u);
  EXPECT_TRUE(root["frames"]["ui/rect.png"].isDict());
  EXPECT_TRUE(root["frames"]["half.png"].isDict());
  EXPECT_EQ(root["metadata"]["textureFileName"].asString(), "ui.png");
  EXPECT_EQ(root["metadata"]["pixelsPerPoint"].asReal(), 2.0);
  EXPECT_EQ(root["metadata"]["format"].asInt(), 2);
  // A picture directly in art/ belongs to no atlas.
  EXPECT_FALSE(std::filesystem::exists(output() + "/loose.plist"));
  EXPECT_FALSE(std::filesystem::exists(output() + "/art.plist"));
}

TEST_F(Atlas, PicturesAreRenderedAtTwoPixelsPerPointAndTrimmed) {
  writeSource("art/ui/ui/rect.svg", squareSvg(10, "#ff0000"));
  writeSource("art/ui/half.svg", kRightHalfSvg);
  ASSERT_EQ(build(), 0) << diag.all();

  engine::PlistValue root;
  ASSERT_TRUE(engine::parsePlist(plistText(readOutput("ui.plist")), root, "ui.plist"));
  const engine::PlistValue& rect = root["frames"]["ui/rect.png"];
  EXPECT_EQ(rect["sourceSize"].asString(), "{20,20}");
  EXPECT_EQ(rect["offset"].asString(), "{0,0}");
  const engine::PlistValue& half = root["frames"]["half.png"];
  EXPECT_EQ(half["sourceSize"].asString(), "{40,20}");
  // The picture of 20 x 10 points is 40 x 20 pixels, and its opaque half starts at point 10, which
  // is pixel 20. The offset runs from the centre of the whole picture to the centre of the trimmed
  // part: 30 - 20 = 10.
  EXPECT_EQ(half["sourceColorRect"].asString(), "{{20,0},{20,20}}");
  EXPECT_EQ(half["offset"].asString(), "{10,0}");

  // The page holds the frame's pixels where the plist says.
  std::vector<float> f;
  ASSERT_TRUE(engine::parsePlistNumbers(rect["frame"].asString(), f));
  assetc::RgbaImage page;
  ASSERT_TRUE(assetc::loadPng(output() + "/ui.png", page));
  // The first two numbers of the frame are its corner on the page. Adding 10 reaches the middle of
  // the 20 x 20 frame, well away from its edges and neighbours.
  const uint8_t* px = page.at(static_cast<int>(f[0]) + 10, static_cast<int>(f[1]) + 10);
  EXPECT_EQ(px[0], 255);
  EXPECT_EQ(px[1], 0);
  EXPECT_EQ(px[3], 255);
}

TEST_F(Atlas, EngineSpritesOfTheAtlasAreSizedInPoints) {
  writeSource("art/ui/ui/rect.svg", squareSvg(10, "#ff0000"));
  writeSource("art/ui/half.svg", kRightHalfSvg);
  ASSERT_EQ(build(), 0) << diag.all();

  auto& cache = engine::SpriteFrameCache::instance();
  // The cache is a single shared instance, so the frames added here are removed again at the end
  // of the test.
  ASSERT_TRUE(cache.addSpriteFramesWithFile(output() + "/ui.plist"));
  {
    // The inner block lets go of both sprites before their frames are removed from the cache and
    // the pool is drained.
    engine::RefPtr<engine::Sprite> rect(engine::Sprite::createWithSpriteFrameName("ui/rect.png"));
    engine::RefPtr<engine::Sprite> half(engine::Sprite::createWithSpriteFrameName("half.png"));
    ASSERT_TRUE(rect && half);
    EXPECT_FLOAT_EQ(rect->contentSize().width, 10);
    // The size is that of the untrimmed picture, 40 / 2 = 20 points, although only 10 points of
    // its width are stored on the page.
    EXPECT_FLOAT_EQ(half->contentSize().width, 20);
    EXPECT_FLOAT_EQ(half->contentSize().height, 10);
  }
  cache.removeSpriteFramesFromFile(output() + "/ui.plist");
  engine::AutoreleasePool::drain();
}

TEST_F(Atlas, UpToDateAtlasIsNotRebuiltButARemovedPictureRebuildsIt) {
  writeSource("art/ui/a.svg", squareSvg(8, "#ff0000"));
  writeSource("art/ui/b.svg", squareSvg(8, "#00ff00"));
  ASSERT_EQ(build(), 0) << diag.all();
  const auto before = std::filesystem::last_write_time(output() + "/ui.plist");
  ASSERT_EQ(build(), 0);
  // An unchanged write time shows that the second build left the file alone; its return value
  // would be 0 either way.
  EXPECT_EQ(std::filesystem::last_write_time(output() + "/ui.plist"), before);

  // The pause sets the next build clearly apart from the first in file time.
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
  std::filesystem::remove(source() + "/art/ui/b.svg");
  ASSERT_EQ(build(), 0) << diag.all();
  engine::PlistValue root;
  ASSERT_TRUE(engine::parsePlist(plistText(readOutput("ui.plist")), root, "ui.plist"));
  // The remaining a.svg is older than the plist, so comparing the times of the existing pictures
  // would not reveal the removal. The build has to notice that the set of pictures changed.
  EXPECT_EQ(root["frames"].size(), 1u);
}

// The intact good.svg shows that one unreadable picture stops the whole atlas: no plist with only
// the good frames is written.
TEST_F(Atlas, BrokenSvgStopsTheBuildNamingTheFile) {
  writeSource("art/ui/good.svg", squareSvg(8, "#ff0000"));
  writeSource("art/ui/bad.svg", "<svg this is not xml");
  EXPECT_EQ(build(), 1);
  EXPECT_NE(diag.all().find("bad.svg"), std::string::npos) << diag.all();
  EXPECT_FALSE(std::filesystem::exists(output() + "/ui.plist"));
}

// A bare & is not allowed in XML text, so without escaping the plist would not parse. After
// reading, the name has its plain form again.
TEST_F(Atlas, FrameNamesAreEscapedInThePlist) {
  writeSource("art/ui/a&b.svg", squareSvg(4, "#ff0000"));
  ASSERT_EQ(build(), 0) << diag.all();
  engine::PlistValue root;
  ASSERT_TRUE(engine::parsePlist(plistText(readOutput("ui.plist")), root, "ui.plist"));
  EXPECT_TRUE(root["frames"]["a&b.png"].isDict());
}

}  // namespace

/*
 * Checks how sprite frames get from a property list and its sheet picture into sprites. The
 * fixture paints a small sheet into a temporary folder; tests write a list beside it, load it
 * through the shared frame cache and then look at frames, sprite corners or drawn pixels. Bad
 * frames are skipped one by one, while a bad texture name, format or file makes the whole load
 * fail. The last tests run the list parser on its own, including numbers that are malformed or out
 * of range.
 */
#include <gtest/gtest.h>

#include "engine/director.h"
#include "engine/file_utils.h"
#include "engine/plist.h"
#include "engine/scene.h"
#include "engine/sprite.h"
#include "engine/sprite_frame_cache.h"
#include "engine/texture_cache.h"
#include "engine_test_support.h"

using namespace engine;
using enginetest::near;
using enginetest::pixelAt;

namespace {

const Color4B kRed{255, 0, 0, 255}, kGreen{0, 255, 0, 255}, kBlue{0, 0, 255, 255};

std::string plistHeader() {
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
         "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
         "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n<plist version=\"1.0\">\n";
}

// An atlas of 64 x 32: "red.png" a red 16 x 16 square at (0, 0); "updown.png"
// an 8 x 16 frame (green top half, blue bottom half) stored turned clockwise
// at (16, 0), where it covers 16 x 8; "trim.png" 16 x 16 of red trimmed from 20 x 20.
class Atlas : public enginetest::EngineTest {
 protected:
  // The director has to run headless before any test loads the sheet as a texture. The picture is
  // saved under the name that the lists use, in the folder where the lists are written.
  void SetUp() override {
    EngineTest::SetUp();
    startHeadless(64, 64);
    dir_ = enginetest::makeTempDir();
    SDL_Surface* s = enginetest::makeSurface(64, 32, {0, 0, 0, 0});
    enginetest::fillRect(s, 0, 0, 16, 16, kRed);
    enginetest::fillRect(s, 16, 0, 8, 8, kBlue);   // upright bottom half -> region's left
    enginetest::fillRect(s, 24, 0, 8, 8, kGreen);  // upright top half -> region's right
    enginetest::fillRect(s, 32, 0, 16, 16, kRed);
    ASSERT_TRUE(enginetest::savePng(s, dir_ + "sheet.png"));
    SDL_FreeSurface(s);
  }

  // Builds a list with three usable frames and two bad ones. "broken.png" has a rectangle that
  // does not parse, and "outside.png" spans x 60 to 76 on a sheet 64 wide. The texture name can be
  // replaced to test a list that points elsewhere.
  std::string format2(const std::string& textureName = "sheet.png") {
    return plistHeader() +
           "<dict><key>frames</key><dict>\n"
           "<key>red.png</key><dict><key>frame</key><string>{{0,0},{16,16}}</string>"
           "<key>offset</key><string>{0,0}</string><key>rotated</key><false/>"
           "<key>sourceColorRect</key><string>{{0,0},{16,16}}</string>"
           "<key>sourceSize</key><string>{16,16}</string></dict>\n"
           "<key>updown.png</key><dict><key>frame</key><string>{{16,0},{8,16}}</string>"
           "<key>offset</key><string>{0,0}</string><key>rotated</key><true/>"
           "<key>sourceSize</key><string>{8,16}</string></dict>\n"
           "<key>trim.png</key><dict><key>frame</key><string>{{32,0},{16,16}}</string>"
           "<key>offset</key><string>{2,-1}</string><key>rotated</key><false/>"
           "<key>sourceSize</key><string>{20,20}</string></dict>\n"
           "<key>broken.png</key><dict><key>frame</key><string>{{1,2},{oops}}</string></dict>\n"
           "<key>outside.png</key><dict><key>frame</key><string>{{60,0},{16,16}}</string></dict>\n"
           "</dict><key>metadata</key><dict><key>format</key><integer>2</integer>"
           "<key>textureFileName</key><string>" +
           textureName + "</string><key>size</key><string>{64,32}</string></dict></dict></plist>\n";
  }

  // Ends with a separator, as file names are appended to it directly.
  std::string dir_;
};

TEST_F(Atlas, LoadsFormatTwoFramesAndSkipsBadOnes) {
  enginetest::writeFile(dir_ + "sheet.plist", format2());
  auto& cache = SpriteFrameCache::instance();
  ASSERT_TRUE(cache.addSpriteFramesWithFile(dir_ + "sheet.plist"));
  EXPECT_TRUE(cache.isFileLoaded(dir_ + "sheet.plist"));
  // Five frames are listed, and the two bad ones are logged and left out. They do not make the
  // load fail.
  EXPECT_EQ(cache.frameCount(), 3u);
  EXPECT_TRUE(logged("frame broken.png"));
  EXPECT_TRUE(logged("frame outside.png"));

  SpriteFrame* updown = cache.spriteFrameByName("updown.png");
  ASSERT_NE(updown, nullptr);
  EXPECT_TRUE(updown->isRotated());
  // The rectangle keeps the upright size of 8 x 16, although the frame covers 16 x 8 on the sheet.
  // Code that reads the sheet has to swap the sides when the frame is rotated.
  EXPECT_EQ(updown->rect(), Rect(16, 0, 8, 16));
  EXPECT_EQ(updown->texture()->pixelWidth(), 64);

  SpriteFrame* trim = cache.spriteFrameByName("trim.png");
  EXPECT_EQ(trim->offset(), Vec2(2, -1));
  EXPECT_EQ(trim->originalSize(), Size(20, 20));
  EXPECT_EQ(cache.spriteFrameByName("nothing.png"), nullptr);
  EXPECT_TRUE(logged("no frame named nothing.png"));
}

TEST_F(Atlas, LoadingTwiceDoesNothingAndRemovalDropsTheFilesFrames) {
  enginetest::writeFile(dir_ + "sheet.plist", format2());
  auto& cache = SpriteFrameCache::instance();
  ASSERT_TRUE(cache.addSpriteFramesWithFile(dir_ + "sheet.plist"));
  // Emptied so that the check below sees just what the second load writes. A repeated load
  // succeeds without a log line.
  logLines_.clear();
  ASSERT_TRUE(cache.addSpriteFramesWithFile(dir_ + "sheet.plist"));
  EXPECT_TRUE(logLines_.empty());
  // Removal also forgets the file itself. If it stayed marked as loaded, a later load would do
  // nothing and the frames would stay missing.
  cache.removeSpriteFramesFromFile(dir_ + "sheet.plist");
  EXPECT_EQ(cache.frameCount(), 0u);
  EXPECT_FALSE(cache.isFileLoaded(dir_ + "sheet.plist"));
}

TEST_F(Atlas, FindsTheAtlasThroughTheSearchPaths) {
  FileUtils& files = FileUtils::instance();
  std::string oldRoot = files.assetRoot();
  files.setAssetRoot(dir_);
  enginetest::writeFile(dir_ + "sheet.plist", format2());
  EXPECT_TRUE(SpriteFrameCache::instance().addSpriteFramesWithFile("sheet.plist"));
  EXPECT_NE(Sprite::createWithSpriteFrameName("red.png"), nullptr);
  // The file utilities are shared by the whole test program, so the old root is put back for the
  // tests that follow.
  files.setAssetRoot(oldRoot);
}

TEST_F(Atlas, MissingOrUnsafeTextureFails) {
  // The name climbs out of the list's own folder, and the log line shows that it is refused for
  // the name itself. The other two failures are a list that does not exist and one that breaks off
  // in the middle.
  enginetest::writeFile(dir_ + "other.plist", format2("../secret.png"));
  EXPECT_FALSE(SpriteFrameCache::instance().addSpriteFramesWithFile(dir_ + "other.plist"));
  EXPECT_TRUE(logged("unsafe texture name"));
  EXPECT_FALSE(SpriteFrameCache::instance().addSpriteFramesWithFile(dir_ + "missing.plist"));
  EXPECT_TRUE(logged("atlas not found"));
  enginetest::writeFile(dir_ + "bad.plist", "<plist><dict><key>frames</key>");
  EXPECT_FALSE(SpriteFrameCache::instance().addSpriteFramesWithFile(dir_ + "bad.plist"));
}

TEST_F(Atlas, LoadsFormatThreeWithAliases) {
  std::string plist = plistHeader() +
                      "<dict><key>frames</key><dict><key>red.png</key><dict>"
                      "<key>aliases</key><array><string>alias.png</string></array>"
                      "<key>spriteOffset</key><string>{1,1}</string>"
                      "<key>spriteSize</key><string>{16,16}</string>"
                      "<key>spriteSourceSize</key><string>{18,18}</string>"
                      "<key>textureRect</key><string>{{0,0},{16,16}}</string>"
                      "<key>textureRotated</key><false/></dict></dict>"
                      "<key>metadata</key><dict><key>format</key><integer>3</integer>"
                      "<key>realTextureFileName</key><string>sheet.png</string></dict></dict></plist>";
  enginetest::writeFile(dir_ + "three.plist", plist);
  auto& cache = SpriteFrameCache::instance();
  ASSERT_TRUE(cache.addSpriteFramesWithFile(dir_ + "three.plist"));
  SpriteFrame* frame = cache.spriteFrameByName("alias.png");
  ASSERT_NE(frame, nullptr);
  // An alias leads to the same frame object, not to a copy, so the pointers are equal.
  EXPECT_EQ(frame, cache.spriteFrameByName("red.png"));
  EXPECT_EQ(frame->originalSize(), Size(18, 18));
  EXPECT_EQ(frame->offset(), Vec2(1, 1));
}

TEST_F(Atlas, TrimmedFrameSitsAtItsOffsetInsideItsUntrimmedSize) {
  enginetest::writeFile(dir_ + "sheet.plist", format2());
  ASSERT_TRUE(SpriteFrameCache::instance().addSpriteFramesWithFile(dir_ + "sheet.plist"));
  Sprite* sprite = Sprite::createWithSpriteFrameName("trim.png");
  ASSERT_NE(sprite, nullptr);
  EXPECT_EQ(sprite->contentSize(), Size(20, 20));
  Vec2 corners[4];
  sprite->quadCorners(corners);
  // The centre of the 20 x 20 box is (10, 10), and the offset (2, -1) moves the trimmed part to
  // (12, 9). Half of 16 either way gives corners (4, 1) and (20, 17).
  EXPECT_EQ(corners[0], Vec2(4, 1));
  EXPECT_EQ(corners[3], Vec2(20, 17));
  sprite->setFlipX(true);
  sprite->quadCorners(corners);
  // Mirroring also mirrors the offset: the centre moves to 10 - 2 = 8, so the left edge is at 0.
  // Corner 0 stays the lower left one.
  EXPECT_EQ(corners[0], Vec2(0, 1));
}

TEST_F(Atlas, RotatedFrameDrawsUpright) {
  enginetest::writeFile(dir_ + "sheet.plist", format2());
  ASSERT_TRUE(SpriteFrameCache::instance().addSpriteFramesWithFile(dir_ + "sheet.plist"));
  Scene* scene = Scene::create();
  Director::instance().runWithScene(scene);
  Sprite* sprite = Sprite::createWithSpriteFrameName("updown.png");
  ASSERT_NE(sprite, nullptr);
  EXPECT_EQ(sprite->contentSize(), Size(8, 16));
  sprite->setAnchorPoint({0, 0});
  sprite->setPosition(10, 10);  // covers x 10..18, engine y 10..26 = rows 38..54
  scene->addChild(sprite);
  SDL_Surface* frame = enginetest::renderFrame();
  ASSERT_NE(frame, nullptr);
  // The sprite's upper half is rows 38 to 46 and its lower half rows 46 to 54, so rows 42 and 50
  // are the middles.
  EXPECT_TRUE(near(pixelAt(frame, 14, 42), kGreen, 8)) << "top half";
  EXPECT_TRUE(near(pixelAt(frame, 14, 50), kBlue, 8)) << "bottom half";
  // The flip applies to the upright picture. In the turned copy on the sheet the two colours lie
  // side by side, so swapping top and bottom there would change nothing on screen.
  sprite->setFlipY(true);
  // The first picture is freed before the pointer takes the second one, or it would leak.
  SDL_FreeSurface(frame);
  frame = enginetest::renderFrame();
  EXPECT_TRUE(near(pixelAt(frame, 14, 42), kBlue, 8));
  EXPECT_TRUE(near(pixelAt(frame, 14, 50), kGreen, 8));
  SDL_FreeSurface(frame);
}

TEST_F(Atlas, SpriteKeepsItsFrameWhenTheNewNameIsUnknown) {
  enginetest::writeFile(dir_ + "sheet.plist", format2());
  ASSERT_TRUE(SpriteFrameCache::instance().addSpriteFramesWithFile(dir_ + "sheet.plist"));
  Sprite* sprite = Sprite::createWithSpriteFrameName("red.png");
  EXPECT_TRUE(sprite->setSpriteFrame("updown.png"));
  EXPECT_TRUE(sprite->isFrameDisplayed(SpriteFrameCache::instance().spriteFrameByName("updown.png")));
  EXPECT_FALSE(sprite->setSpriteFrame("gone.png"));
  // The failed change leaves the frame set just before it, so the size is still that of
  // "updown.png" and not of "red.png".
  EXPECT_EQ(sprite->contentSize(), Size(8, 16));
}

TEST_F(Atlas, AtlasAtTwoPixelsPerPointMakesSpritesHalfAsLarge) {
  std::string plist = format2();
  // Replacing zero characters inserts the new key in front of the format key, which puts it inside
  // the metadata.
  plist.replace(plist.find("<key>format</key>"), 0, "<key>pixelsPerPoint</key><real>2</real>");
  enginetest::writeFile(dir_ + "dense.plist", plist);
  ASSERT_TRUE(SpriteFrameCache::instance().addSpriteFramesWithFile(dir_ + "dense.plist"));
  Sprite* trim = Sprite::createWithSpriteFrameName("trim.png");
  EXPECT_EQ(trim->contentSize(), Size(10, 10));
  Vec2 corners[4];
  trim->quadCorners(corners);
  // Sizes and offset are halved together: the box is 10 x 10 and the offset (1, -0.5), so the
  // centre is (6, 4.5). Half of the 8 x 8 trimmed part either way gives (2, 0.5) and (10, 8.5).
  EXPECT_EQ(corners[0], Vec2(2, 0.5f));
  EXPECT_EQ(corners[3], Vec2(10, 8.5f));
}

TEST_F(Atlas, NumbersThatAreNotFiniteOrTooLargeAreRefused) {
  // Builds a one-frame list with the given format number and frame width, so that a bad number can
  // be put in either place.
  auto format0 = [](const std::string& format, const std::string& width) {
    return plistHeader() +
           "<dict><key>frames</key><dict><key>red.png</key><dict>"
           "<key>x</key><real>0</real><key>y</key><real>0</real>"
           "<key>width</key><real>" + width + "</real><key>height</key><real>16</real></dict></dict>"
           "<key>metadata</key><dict><key>format</key><integer>" + format + "</integer>"
           "<key>textureFileName</key><string>sheet.png</string></dict></dict></plist>";
  };
  auto& cache = SpriteFrameCache::instance();
  enginetest::writeFile(dir_ + "huge.plist", format0("1e300", "16"));
  EXPECT_FALSE(cache.addSpriteFramesWithFile(dir_ + "huge.plist"));
  EXPECT_TRUE(logged("unknown format"));
  enginetest::writeFile(dir_ + "nan.plist", format0("0", "nan"));
  // A bad number inside a frame costs that frame alone: the load still succeeds. A bad format
  // number, as above, refuses the whole file.
  EXPECT_TRUE(cache.addSpriteFramesWithFile(dir_ + "nan.plist"));
  EXPECT_FALSE(cache.hasSpriteFrame("red.png"));
  EXPECT_TRUE(logged("frame red.png"));
}

TEST(Plist, NumberPairsAndRectanglesParseStrictly) {
  std::vector<float> n;
  EXPECT_TRUE(parsePlistNumbers("{{1,2},{3.5,4}}", n));
  EXPECT_EQ(n, (std::vector<float>{1, 2, 3.5f, 4}));
  // Spaces around numbers are allowed. The vector is reused and must be replaced, not appended to,
  // since two numbers are expected here after the four above.
  EXPECT_TRUE(parsePlistNumbers("{ -1 , 2 }", n));
  EXPECT_EQ(n, (std::vector<float>{-1, 2}));
  EXPECT_FALSE(parsePlistNumbers("{1,,2}", n));
  EXPECT_FALSE(parsePlistNumbers("{a,b}", n));
  EXPECT_FALSE(parsePlistNumbers("{nan,1}", n));
  EXPECT_FALSE(parsePlistNumbers("", n));
}

TEST(Plist, ValuesOfEveryKind) {
  PlistValue v;
  ASSERT_TRUE(parsePlist("<plist><dict><key>a</key><integer>7</integer><key>b</key><real>1.5</real>"
                         "<key>c</key><true/><key>d</key><array><string>x</string><string>y</string></array>"
                         "</dict></plist>",
                         v, "test"));
  EXPECT_EQ(v["a"].asInt(), 7);
  EXPECT_DOUBLE_EQ(v["b"].asReal(), 1.5);
  EXPECT_TRUE(v["c"].asBool());
  EXPECT_EQ(v["d"].size(), 2u);
  EXPECT_EQ(v["d"].at(1).asString(), "y");
  EXPECT_TRUE(v["missing"].isNull());
  // A missing key gives a null value that can be indexed again, so a chain of lookups needs no
  // checks between and ends in the fallback.
  EXPECT_EQ(v["missing"]["deeper"].asInt(5), 5);
}

TEST(Plist, NumbersOutOfRangeTakeTheFallback) {
  PlistValue v;
  ASSERT_TRUE(parsePlist("<plist><dict><key>big</key><integer>1e300</integer><key>nan</key><real>nan</real>"
                         "<key>inf</key><real>-inf</real></dict></plist>",
                         v, "test"));
  // 1e300 is a finite double, so it reads back as a real, but it does not fit an integer and gives
  // the fallback. Not-a-number and infinity give the fallback even as reals.
  EXPECT_EQ(v["big"].asInt(3), 3);
  EXPECT_EQ(v["nan"].asInt(4), 4);
  EXPECT_DOUBLE_EQ(v["nan"].asReal(2), 2);
  EXPECT_DOUBLE_EQ(v["inf"].asReal(2), 2);
  EXPECT_DOUBLE_EQ(v["big"].asReal(2), 1e300);
}

}  // namespace

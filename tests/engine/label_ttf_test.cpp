/*
 * Checks labels drawn with TrueType fonts: splitting text into lines and runs, fallback fonts,
 * wrapping, alignment, pixel density and refusal of huge boxes. Glyph shapes depend on the font
 * and the rasteriser, so the tests count lit pixels or compare sizes loosely instead of matching
 * images. The fallback list is global, so the fixture empties it before and after a test, and it
 * also starts a 480 x 320 scene. Fonts are opened by fixed system paths and have to be installed
 * there.
 */
#include <SDL_ttf.h>
#include <gtest/gtest.h>

#include "engine/director.h"
#include "engine/font_cache.h"
#include "engine/font_fallback.h"
#include "engine/label_ttf.h"
#include "engine/scene.h"
#include "engine/text_layout.h"
#include "engine_test_support.h"

using namespace engine;

namespace {

const char* const kNanum = "/usr/share/fonts/truetype/nanum/NanumGothic.ttf";
const char* const kDejaVu = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

class TrueTypeLabel : public enginetest::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    FontFallback::setFallbacks({});
    startHeadless(480, 320);
    scene_ = Scene::create();
    Director::instance().runWithScene(scene_);
  }
  void TearDown() override {
    FontFallback::setFallbacks({});
    EngineTest::TearDown();
  }
  // Renders one label alone at the middle of the frame and counts lit pixels.
  int inkOf(LabelTTF* label) {
    // Labels of earlier calls must go first, or their pixels would be counted again.
    scene_->removeAllChildren();
    label->setPosition(240, 160);
    scene_->addChild(label);
    SDL_Surface* frame = enginetest::renderFrame();
    int lit = enginetest::countLit(frame);
    SDL_FreeSurface(frame);
    return lit;
  }
  Scene* scene_ = nullptr;
};

TEST_F(TrueTypeLabel, KoreanTextRendersVisiblePixels) {
  LabelTTF* label = LabelTTF::create(u8"안녕하세요", kNanum, 20);
  ASSERT_NE(label, nullptr);
  EXPECT_GT(label->contentSize().width, 50);
  EXPECT_GT(label->contentSize().height, 15);
  EXPECT_EQ(label->lineCount(), 1);
  EXPECT_GT(inkOf(label), 100);
}

TEST_F(TrueTypeLabel, MissingCharactersAreDrawnWithTheFallbackFont) {
  const std::string hangul = u8"한글";
  int nanumInk = inkOf(LabelTTF::create(hangul, kNanum, 24));
  int boxesInk = inkOf(LabelTTF::create(hangul, kDejaVu, 24));
  // Set only after the boxes have been drawn, since the fallback would replace them.
  FontFallback::setFallbacks({kNanum});
  int fallbackInk = inkOf(LabelTTF::create(hangul, kDejaVu, 24));
  EXPECT_GT(nanumInk, 100);
  // Same glyphs as Nanum draws them, not DejaVu's empty boxes.
  EXPECT_NEAR(fallbackInk, nanumInk, nanumInk / 20);
  // Without this the comparison above would prove little: boxes might light about as many pixels
  // as the real glyphs. They must differ by more than a tenth, while the fallback may differ by a
  // twentieth.
  EXPECT_GT(std::abs(boxesInk - nanumInk), nanumInk / 10);
}

TEST_F(TrueTypeLabel, MixedTextSplitsIntoRunsPerFont) {
  TTF_Font* dejavu = FontCache::instance().font(kDejaVu, 20);
  TTF_Font* nanum = FontCache::instance().font(kNanum, 20);
  ASSERT_TRUE(dejavu && nanum);
  TextStyle style;
  style.font = dejavu;
  style.fallbacks = {nanum};
  std::vector<TextLine> lines = layoutText(u8"Name: 김철수 OK", style);
  ASSERT_EQ(lines.size(), 1u);
  ASSERT_EQ(lines[0].runs.size(), 3u);
  EXPECT_EQ(lines[0].runs[0].font, dejavu);
  EXPECT_EQ(lines[0].runs[1].font, nanum);
  // The space after the name stays in the Korean run instead of switching fonts by itself, so the
  // line has three runs.
  EXPECT_EQ(lines[0].runs[1].text, u8"김철수 ");
  EXPECT_EQ(lines[0].runs[2].text, "OK");
  // Runs lie side by side, so a run's x is the sum of the widths before it.
  EXPECT_EQ(lines[0].runs[2].x, lines[0].runs[0].width + lines[0].runs[1].width);
}

TEST_F(TrueTypeLabel, WrapsToTheBoxWidthAndBreaksAtNewlines) {
  // Only the width of the box is given here; its height is 0.
  LabelTTF* wrapped = LabelTTF::create("one two three four five six seven", kDejaVu, 14, Size(100, 0),
                                       TextHAlignment::Left);
  EXPECT_GT(wrapped->lineCount(), 2);
  // The label is as wide as its box, even if no line fills it.
  EXPECT_FLOAT_EQ(wrapped->contentSize().width, 100);
  LabelTTF* lines = LabelTTF::create("first\nsecond", kDejaVu, 14);
  EXPECT_EQ(lines->lineCount(), 2);
  // Japanese has no spaces: it breaks between characters.
  LabelTTF* japanese = LabelTTF::create(u8"これは長い日本語の文章です。改行されるはずです。",
                                        "/usr/share/fonts/opentype/ipafont-gothic/ipag.ttf", 14, Size(80, 0));
  EXPECT_GT(japanese->lineCount(), 2);
}

TEST_F(TrueTypeLabel, FixedBoxAlignsTextInside) {
  auto inkColumns = [&](TextHAlignment align) {
    LabelTTF* label = LabelTTF::create("II", kDejaVu, 20, Size(200, 40), align, TextVAlignment::Center);
    label->setAnchorPoint({0, 0});
    scene_->removeAllChildren();
    label->setPosition(0, 0);
    scene_->addChild(label);
    SDL_Surface* frame = enginetest::renderFrame();
    // The label covers the lowest 40 points of the frame, which are rows 280 to 319 counted from
    // the top. Its 200 columns are counted in two halves that meet at x = 100.
    int left = enginetest::countLit(frame, {0, 280, 100, 40});
    int right = enginetest::countLit(frame, {100, 280, 100, 40});
    SDL_FreeSurface(frame);
    return std::make_pair(left, right);
  };
  auto left = inkColumns(TextHAlignment::Left);
  auto right = inkColumns(TextHAlignment::Right);
  // Two narrow letters fit within one half, so the half they are aligned away from must stay
  // black.
  EXPECT_GT(left.first, 0);
  EXPECT_EQ(left.second, 0);
  EXPECT_EQ(right.first, 0);
  EXPECT_GT(right.second, 0);
}

TEST_F(TrueTypeLabel, TextIsRenderedAtTheFramesPixelDensity) {
  // scene_ was run by the Director that is reset here, so it is not used again in this test.
  Director::reset();
  startHeadless(960, 640);
  // 960 / 480 and 640 / 320 are both 2, so a point is two pixels on either axis and nothing is
  // cropped.
  Director::instance().setDesignResolutionSize(480, 320, ResolutionPolicy::NoBorder);
  LabelTTF* label = LabelTTF::create("Crisp", kDejaVu, 20);
  ASSERT_NE(label->texture(), nullptr);
  EXPECT_NEAR(label->texture()->pixelWidth(), 2 * label->contentSize().width, 1);
  LabelTTF* small = LabelTTF::create("Crisp", kDejaVu, 10);
  // Half the font size gives about half the width; the tolerance covers rounding of glyph widths.
  EXPECT_NEAR(small->contentSize().width * 2, label->contentSize().width, 2);
}

TEST_F(TrueTypeLabel, ChangingTheStringOrColourRendersAgain) {
  LabelTTF* label = LabelTTF::create("A", kDejaVu, 20);
  float narrow = label->contentSize().width;
  label->setString("AAAA");
  // Four letters come to nearly four times the width of one; a factor of 3 leaves room for
  // rounding and margins.
  EXPECT_GT(label->contentSize().width, narrow * 3);
  EXPECT_EQ(label->string(), "AAAA");
  label->setFontColor({255, 0, 0});
  label->setAnchorPoint({0, 0});
  label->setPosition(10, 10);
  scene_->addChild(label);
  SDL_Surface* frame = enginetest::renderFrame();
  bool sawRed = false;
  // With its corner at (10, 10) the label starts at row 310 and grows upwards, so rows 280 to 309
  // cover engine y 10 to 40. One clearly red pixel is enough, as edge pixels are blended with the
  // background.
  for (int x = 10; x < 60 && !sawRed; ++x) {
    for (int y = 280; y < 310 && !sawRed; ++y) {
      Color4B c = enginetest::pixelAt(frame, x, y);
      sawRed = c.r > 200 && c.g < 40 && c.b < 40;
    }
  }
  EXPECT_TRUE(sawRed);
  SDL_FreeSurface(frame);
}

TEST_F(TrueTypeLabel, MissingFontLogsAndFallsBack) {
  LabelTTF* none = LabelTTF::create("text", "font/NoSuchFont.ttf", 12);
  // A missing font still gives a label, only one without a texture.
  ASSERT_NE(none, nullptr);
  EXPECT_TRUE(logged("font not found"));
  EXPECT_EQ(none->texture(), nullptr);
  FontFallback::setFallbacks({kDejaVu});
  LabelTTF* fallback = LabelTTF::create("text", "font/NoSuchFont.ttf", 12);
  EXPECT_NE(fallback->texture(), nullptr);
}

TEST_F(TrueTypeLabel, EmptyTextHasNoTextureButKeepsItsBox) {
  LabelTTF* label = LabelTTF::create("", kDejaVu, 12, Size(50, 20));
  EXPECT_EQ(label->lineCount(), 0);
  EXPECT_EQ(label->contentSize(), Size(50, 20));
  // A label without a texture can still be drawn; it just lights nothing.
  EXPECT_EQ(inkOf(label), 0);
}

TEST_F(TrueTypeLabel, ABoxLargerThanAnyTextureIsRefusedNotAllocated) {
  // 60000 x 60000 points would ask for a surface of some 14 GB.
  LabelTTF* label = LabelTTF::create("text", kDejaVu, 12, Size(60000, 60000));
  ASSERT_NE(label, nullptr);
  EXPECT_EQ(label->texture(), nullptr);
  // Only the texture is refused: the node keeps the size it was given.
  EXPECT_EQ(label->contentSize(), Size(60000, 60000));
  EXPECT_TRUE(logged("larger than 8192 pixels a side"));
  // A float this large does not fit an int and converting it would be undefined, so the limit has
  // to act before any conversion.
  label->setDimensions(Size(1e30f, 10));
  EXPECT_EQ(label->texture(), nullptr);
  // A refusal does not last; a sensible size brings the texture back.
  label->setDimensions(Size(100, 20));
  EXPECT_NE(label->texture(), nullptr);
}

}  // namespace

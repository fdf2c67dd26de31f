/*
 * Checks the bitmap font parser and the label built on it, from the font's text to pixels on a
 * frame. Several tests load mini.fnt and compare glyph rectangles with values that follow from its
 * advances, offsets and kerning; others feed in damaged font text. Glyph rectangles have y
 * pointing up while frames are read with y pointing down, so the drawing test converts between the
 * two.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>

#include "engine/bmfont_configuration.h"
#include "engine/director.h"
#include "engine/label_bmfont.h"
#include "engine/scene.h"
#include "engine_test_support.h"

using namespace engine;

namespace {

std::string fixture(const std::string& name) {
  // Without the variable the path is relative, so the tests must then run from the directory that
  // holds tests/data.
  const char* dir = std::getenv("VARNHOLT_TEST_DATA");
  return std::string(dir ? dir : "tests/data") + "/engine/bmfont/" + name;
}

class BitmapFont : public enginetest::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    startHeadless(120, 60);
  }
  std::vector<Rect> quads(LabelBMFont* label) {
    std::vector<Rect> out;
    for (const auto& g : label->placedGlyphs()) out.push_back(g.quad);
    return out;
  }
};

TEST_F(BitmapFont, ParsesInfoCommonPagesCharsAndKernings) {
  BMFontConfiguration* font = BMFontConfiguration::load(fixture("mini.fnt"));
  ASSERT_NE(font, nullptr);
  EXPECT_EQ(font->face(), "Mini Test");
  EXPECT_EQ(font->lineHeight(), 14);
  EXPECT_EQ(font->base(), 11);
  EXPECT_EQ(font->pageCount(), 1u);
  ASSERT_NE(font->pageTexture(0), nullptr);
  EXPECT_EQ(font->pageTexture(0)->pixelWidth(), 32);
  // 'C' lies beyond the 32-pixel page and is dropped.
  EXPECT_EQ(font->glyphCount(), 4u);
  EXPECT_EQ(font->glyph('C'), nullptr);
  EXPECT_TRUE(logged("outside their page"));
  // Glyphs are looked up by Unicode code point, here a Korean syllable.
  ASSERT_NE(font->glyph(0xD55C), nullptr);
  EXPECT_EQ(font->glyph('A')->xAdvance, 10);
  EXPECT_EQ(font->kerning('A', 'B'), -2);
  // Kerning belongs to an ordered pair: A then B is tightened by 2, B then A is not.
  EXPECT_EQ(font->kerning('B', 'A'), 0);
  // Loading the same path again gives the same object, so comparing pointers is enough.
  EXPECT_EQ(BMFontConfiguration::load(fixture("mini.fnt")), font);
}

TEST_F(BitmapFont, PlacesGlyphsWithOffsetsAndKerning) {
  LabelBMFont* label = LabelBMFont::create("AB", fixture("mini.fnt"));
  ASSERT_NE(label, nullptr);
  // A advances 10 and kerning takes back 2, so B starts at 8; its advance of 9 ends the line at
  // 17.
  EXPECT_EQ(label->contentSize(), Size(17, 14));
  EXPECT_EQ(quads(label), (std::vector<Rect>{{1, 2, 8, 10}, {8, 2, 8, 10}}));
  EXPECT_EQ(label->anchorPoint(), Vec2(0.5f, 0.5f));
}

TEST_F(BitmapFont, LineBreaksStackLinesDownwards) {
  LabelBMFont* label = LabelBMFont::create("A\nB", fixture("mini.fnt"));
  EXPECT_EQ(label->lineCount(), 2);
  EXPECT_EQ(label->contentSize(), Size(10, 28));
  // The first line sits one line height above the second: 2 + 14 = 16. Kerning does not reach
  // across the break, so B starts at 0.
  EXPECT_EQ(quads(label), (std::vector<Rect>{{1, 16, 8, 10}, {0, 2, 8, 10}}));
}

TEST_F(BitmapFont, WrapsAtSpacesAndAlignsLines) {
  // Each AB is 17 wide, so two of them cannot share a line of 20. The content width is then the 20
  // asked for, not the 17 used.
  LabelBMFont* label = LabelBMFont::create("AB AB", fixture("mini.fnt"), 20);
  EXPECT_EQ(label->lineCount(), 2);
  EXPECT_EQ(label->contentSize(), Size(20, 28));
  label->setString("AB");
  label->setWidth(40);
  label->setAlignment(TextHAlignment::Center);
  // The free space is 40 - 17 = 23. Centred, A starts at 11.5 plus its offset of 1; aligned right,
  // at 23 plus 1.
  EXPECT_FLOAT_EQ(label->placedGlyphs().at(0).quad.minX(), 12.5f);
  label->setAlignment(TextHAlignment::Right);
  EXPECT_FLOAT_EQ(label->placedGlyphs().at(0).quad.minX(), 24);
}

TEST_F(BitmapFont, Utf8TextAndUnknownCharactersAreSkipped) {
  LabelBMFont* label = LabelBMFont::create(u8"\uD55CAZ", fixture("mini.fnt"));
  ASSERT_EQ(label->placedGlyphs().size(), 2u);
  EXPECT_EQ(label->placedGlyphs()[1].quad.minX(), 13);
  label->setString("");
  EXPECT_EQ(label->placedGlyphs().size(), 0u);
  EXPECT_EQ(label->contentSize(), Size(0, 0));
}

TEST_F(BitmapFont, DrawsItsGlyphsInTheNodeColour) {
  Scene* scene = Scene::create();
  Director::instance().runWithScene(scene);
  LabelBMFont* label = LabelBMFont::create("AB", fixture("mini.fnt"));
  label->setAnchorPoint({0, 0});
  label->setPosition(10, 10);
  label->setColor({255, 0, 0});
  scene->addChild(label);
  SDL_Surface* frame = enginetest::renderFrame();
  // 'A' covers x 11..19, engine y 12..22 -> rows 38..48.
  EXPECT_TRUE(enginetest::near(enginetest::pixelAt(frame, 14, 43), {255, 0, 0, 255}));
  // Row 52 of the 60 is engine y 8, below the label's lower edge at 10, so the background shows.
  EXPECT_TRUE(enginetest::near(enginetest::pixelAt(frame, 14, 52), {0, 0, 0, 255}));
  SDL_FreeSurface(frame);
}

TEST_F(BitmapFont, BrokenFilesAreRefused) {
  std::string dir = enginetest::makeTempDir();
  enginetest::writeFile(dir + "nocommon.fnt", "info face=\"x\"\nchar id=65 x=0 y=0 width=1 height=1\n");
  EXPECT_EQ(LabelBMFont::create("A", dir + "nocommon.fnt"), nullptr);
  EXPECT_TRUE(logged("no common line"));
  enginetest::writeFile(dir + "escape.fnt", "common lineHeight=10 base=8\npage id=0 file=\"../../etc/passwd\"\n");
  EXPECT_EQ(BMFontConfiguration::load(dir + "escape.fnt"), nullptr);
  enginetest::writeFile(dir + "badpage.fnt", "common lineHeight=10 base=8\npage id=99999 file=\"a.png\"\n");
  EXPECT_EQ(BMFontConfiguration::load(dir + "badpage.fnt"), nullptr);
  EXPECT_EQ(LabelBMFont::create("A", dir + "none.fnt"), nullptr);
}

TEST_F(BitmapFont, HugeNumbersOfADamagedFileAreHeldInRange) {
  RefPtr<BMFontConfiguration> font(BMFontConfiguration::parse(
      "info size=-99999999999999999999\ncommon lineHeight=99999999999999999999 base=8\n"
      "char id=65 x=0 y=0 width=0 height=0 xadvance=-99999999999999999999 page=99999999999999999999\n",
      "", false));
  ASSERT_NE(font, nullptr);
  // The sign of the size is dropped, so a huge negative size ends at the upper limit. INT_MAX has
  // no exact float and rounds to 2147483648, hence the cast on the expected value.
  EXPECT_EQ(font->fontSize(), static_cast<float>(INT_MAX));
  EXPECT_EQ(font->lineHeight(), static_cast<float>(INT_MAX));
  ASSERT_NE(font->glyph('A'), nullptr);
  EXPECT_EQ(font->glyph('A')->xAdvance, static_cast<float>(-INT_MAX));
  // The glyph stays although its page does not exist; asking for that page's texture gives null.
  EXPECT_EQ(font->pageTexture(font->glyph('A')->page), nullptr);
}

}  // namespace

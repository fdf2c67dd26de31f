// The bmfont kind: a TrueType font rendered at build time into a BMFont text
// file and its page, read back by the engine's parser.

#include "engine/bmfont_configuration.h"
#include "tests/tools/tools_fixture.h"
#include "tools/assetc/atlas_image.h"

namespace {

using BitmapFontKind = AssetcTest;

// The path is absolute, so the tests that use recipe() need this font installed on the machine.
const char* kNanum = "/usr/share/fonts/truetype/nanum/NanumGothic.ttf";

std::string recipe(const std::string& characters, const std::string& extra = "") {
  return std::string("face Test\nfont ") + kNanum + " fonts-nanum\nsize 52\ncharacters " + characters +
         "\nfill #FFFFFF\noutline 3 #2E1F14\nshadow 0 2 #2E1F14\n" + extra;
}

TEST_F(BitmapFontKind, GlyphsAreDrawnAtTheGivenSizeAndReadByTheEngine) {
  writeSource("art/Nums.bmfont", recipe("48-57 120 43 45 37 58 47"));
  ASSERT_EQ(build(), 0) << diag.all();
  const std::vector<uint8_t> fnt = readOutput("Nums.fnt");
  engine::RefPtr<engine::BMFontConfiguration> font(
      engine::BMFontConfiguration::parse(std::string(fnt.begin(), fnt.end()), output() + "/", false));
  ASSERT_TRUE(font);
  // The range 48-57 gives the ten digits and the six single codes follow: 10 + 6 = 16. Code 120 is
  // 'x', which is found below, while 'A' (65) was not asked for.
  EXPECT_EQ(font->glyphCount(), 16u);
  EXPECT_FLOAT_EQ(font->fontSize(), 52);
  EXPECT_GT(font->lineHeight(), 52);
  ASSERT_EQ(font->pageCount(), 1u);
  EXPECT_EQ(font->pageFile(0), "Nums.png");
  const auto* zero = font->glyph('0');
  ASSERT_NE(zero, nullptr);
  // The outline makes the picture wider than the digit's advance leaves room for.
  EXPECT_GT(zero->rect.size.width, 20);
  EXPECT_GT(zero->xAdvance, 25);
  EXPECT_NE(font->glyph('x'), nullptr);
  EXPECT_EQ(font->glyph('A'), nullptr);
  // The test's own reference goes first, so that the drain can free the font here.
  font.reset();
  engine::AutoreleasePool::drain();
}

TEST_F(BitmapFontKind, OverlappingRangesDrawEachCharacterOnce) {
  // 50-52 and 49 already lie inside 48-57, so ten characters remain. A second entry for 49 would
  // show in the count of its lines.
  writeSource("art/Nums.bmfont", recipe("48-57 50-52 49"));
  ASSERT_EQ(build(), 0) << diag.all();
  const std::vector<uint8_t> fnt = readOutput("Nums.fnt");
  const std::string text(fnt.begin(), fnt.end());
  EXPECT_NE(text.find("chars count=10\n"), std::string::npos) << text.substr(0, 300);
  size_t ones = 0;
  // The space after 49 keeps longer codes such as 490 from matching.
  for (size_t at = text.find("char id=49 "); at != std::string::npos; at = text.find("char id=49 ", at + 1)) ++ones;
  EXPECT_EQ(ones, 1u);
}

TEST_F(BitmapFontKind, GlyphsHaveAWhiteFillInsideADarkOutline) {
  writeSource("art/Nums.bmfont", recipe("73"));  // "I": a plain bar
  ASSERT_EQ(build(), 0) << diag.all();
  assetc::RgbaImage page;
  ASSERT_TRUE(assetc::loadPng(output() + "/Nums.png", page));
  int white = 0, dark = 0;
  for (int y = 0; y < page.height; ++y) {
    for (int x = 0; x < page.width; ++x) {
      const uint8_t* p = page.at(x, y);
      // Pixels that are not nearly opaque are skipped, since the soft edges are neither clearly
      // fill nor clearly outline.
      if (p[3] < 250) continue;
      if (p[0] > 240 && p[1] > 240 && p[2] > 240) ++white;
      // The limits lie just above the outline colour #2E1F14, which is 46, 31, 20 in decimal.
      if (p[0] < 60 && p[1] < 40 && p[2] < 30) ++dark;
    }
  }
  EXPECT_GT(white, 100);
  EXPECT_GT(dark, 100);
}

TEST_F(BitmapFontKind, CharacterMissingFromTheFontIsAnError) {
  // The recipe takes hexadecimal codes beside decimal ones. The digit 48 exists in the font, so
  // the error is due to the second character alone.
  writeSource("art/Nums.bmfont", recipe("48 0x1F600"));
  EXPECT_EQ(build(), 1);
  EXPECT_NE(diag.all().find("U+1F600"), std::string::npos) << diag.all();
}

TEST_F(BitmapFontKind, MalformedLineIsReportedWithItsLine) {
  writeSource("art/Nums.bmfont", recipe("48", "outline thick\n"));
  EXPECT_EQ(build(), 1);
  EXPECT_NE(diag.all().find("Nums.bmfont:8:1"), std::string::npos) << diag.all();
}

// The collection is built with an explicit length because its text contains zero bytes, and a
// plain C string would end at the first of them.
TEST_F(BitmapFontKind, FontFileTooShortIsAnErrorNotACrash) {
  // Empty, a bare tag, and a collection whose first font lies past the end.
  const std::string collection("ttcf\0\1\0\0\0\0\0\1\0\0\x10\0", 16);
  for (const std::string& bytes : {std::string(), std::string("OTTO"), collection}) {
    writeSource("fonts/cut.ttf", bytes);
    writeSource("art/Nums.bmfont", "font fonts/cut.ttf\ncharacters 48\n");
    EXPECT_EQ(build(true), 1) << bytes.size();
    // The loop builds three times, so the last message is checked; an earlier one could otherwise
    // satisfy the search.
    EXPECT_NE(diag.last().find("not a TrueType font"), std::string::npos) << diag.all();
  }
}

TEST_F(BitmapFontKind, MissingFontNamesItsPackage) {
  // The word after the font's path is the package that provides it, and the error repeats it so
  // the reader knows what to install.
  writeSource("art/Nums.bmfont", "font /nonexistent/font.ttf fonts-missing\ncharacters 48\n");
  EXPECT_EQ(build(), 1);
  EXPECT_NE(diag.all().find("fonts-missing"), std::string::npos) << diag.all();
}

}  // namespace

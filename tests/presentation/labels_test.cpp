// Bitmap-font labels, TrueType texts in the language's font, the text view.

#include <gtest/gtest.h>

#include "engine/bmfont_configuration.h"
#include "engine/director.h"
#include "engine/font_fallback.h"
#include "engine/label_bmfont.h"
#include "engine/label_ttf.h"
#include "framework/local_text.h"
#include "presentation/labels.h"
#include "presentation/stage.h"
#include "presentation/text_fonts.h"
#include "presentation/text_view.h"
#include "tests/presentation/presentation_fixture.h"

namespace {

using Labels = StageTest;

// The scale is the requested size over the font's native 52, here 26 / 52 = 0.5. The text itself
// is stored unchanged.
TEST_F(Labels, SizeIsAFractionOfTheFontsFiftyTwo) {
  engine::LabelBMFont* label = M_AddLabel(10, 10, "123", 0, 26);
  ASSERT_NE(label, nullptr);
  EXPECT_FLOAT_EQ(label->scaleX(), 0.5f) << "size 26 is half the glyphs' size";
  EXPECT_EQ(label->string(), "123");
}

TEST_F(Labels, PackagedBitmapFontIsDrawnAtFiftyTwo) {
  engine::BMFontConfiguration* font = engine::BMFontConfiguration::load(kLabelFont);
  ASSERT_NE(font, nullptr);
  EXPECT_FLOAT_EQ(font->fontSize(), kLabelFontSize);
  // The cast keeps the glyph code non-negative where char is signed. Streaming c makes a failure
  // name the missing character.
  for (char c : std::string("0123456789x+-%/:")) EXPECT_NE(font->glyph(static_cast<uint8_t>(c)), nullptr) << c;
}

// Code 1 centres the label on its point, code 2 hangs it by its right top corner, and code 0 by
// its left top corner. Code 7 stands for a value with no case of its own and must behave like 0.
// Anchor y 1 is the top edge because engine y grows upwards.
TEST_F(Labels, AlignmentCodePicksAnchorAndAlignment) {
  struct Case {
    int code;
    float ax, ay;
    engine::TextHAlignment alignment;
  } cases[] = {
      {1, 0.5f, 0.5f, engine::TextHAlignment::Center},
      {2, 1, 1, engine::TextHAlignment::Right},
      {0, 0, 1, engine::TextHAlignment::Left},
      {7, 0, 1, engine::TextHAlignment::Left},
  };
  for (const Case& c : cases) {
    engine::LabelBMFont* label = M_AddLabel(0, 0, "7", c.code, 52);
    ASSERT_NE(label, nullptr);
    EXPECT_FLOAT_EQ(label->anchorPoint().x, c.ax) << c.code;
    EXPECT_FLOAT_EQ(label->anchorPoint().y, c.ay) << c.code;
    EXPECT_EQ(label->alignment(), c.alignment) << c.code;
  }
}

TEST_F(Labels, NumberLabelsAndColours) {
  // The label colour is shared state: M_MakeLabelXNum picks it up, while the label from
  // M_AddLabelNum below stays white although the same colour is still set.
  M_SetLabelColorRGB(255, 211, 77);
  engine::LabelBMFont* made = M_MakeLabelXNum(5, 5, 12, 1, 20);
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(made->string(), "x12");
  EXPECT_EQ(made->color(), (engine::Color3B{255, 211, 77}));
  // The test drops the reference it holds on the made label, and must do so after the last check
  // that reads it.
  made->release();
  engine::LabelBMFont* added = M_AddLabelNum(5, 5, -40, 1, 20);
  EXPECT_EQ(added->string(), "-40");
  EXPECT_EQ(added->color(), engine::Color3B::white()) << "M_AddLabel leaves the colour alone";
  // Back to white, so that the colour set above does not carry over into labels made later.
  M_SetLabelColorRGB(255, 255, 255);
}

TEST_F(Labels, TextsAreLocalizedAndUseTheLanguagesFont) {
  // The table has to be open before M_AddStr runs, because the Korean text passed there is the key
  // under which the translation is found.
  M_OpenLocalText("data/LocalText.tsv");
  struct Case {
    int language;
    const char* text;
    const char* font;
  } cases[] = {
      {0, "아니오", "font/NanumGothicExtraBold.ttf"},
      {1, "No", "font/NanumGothicExtraBold.ttf"},
      {2, "いいえ", "font/msgothic.ttf"},
      {3, "否", "font/china_bun.ttf"},
      {4, "否", "font/china_gan.ttf"},
  };
  for (const Case& c : cases) {
    mg.language = c.language;
    // The same Korean key is used for every row; only mg.language changes the text and the font.
    // For language 0 the key comes back as its own text.
    engine::LabelTTF* text = M_AddStr(100, 100, "아니오", 1, 14, 1);
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->string(), c.text);
    EXPECT_EQ(text->fontName(), c.font);
    EXPECT_EQ(engine::FontFallback::fallbacks().front(), c.language >= 2 ? c.font : "font/NanumGothicExtraBold.ttf")
        << "the language's own font is tried first";
  }
  mg.language = 0;
}

TEST_F(Labels, TextWithDimensionsIsPlacedAndColoured) {
  M_SetFontColorRGB(10, 20, 30);
  // Game y counts down from the top, so y 60 becomes engine y 320 - 60 = 260. Alignment code 2
  // means right here too, and the last argument 0 gives the regular font where the 1 in the test
  // above gave the extra bold one.
  engine::LabelTTF* text = M_AddText(40, 60, 200, 50, "plain", 2, 12, 0);
  ASSERT_NE(text, nullptr);
  EXPECT_FLOAT_EQ(text->y(), 260);
  EXPECT_EQ(text->dimensions().width, 200);
  EXPECT_EQ(text->horizontalAlignment(), engine::TextHAlignment::Right);
  EXPECT_EQ(text->verticalAlignment(), engine::TextVAlignment::Center);
  EXPECT_EQ(text->fontName(), "font/NanumGothic.ttf");
  EXPECT_EQ(text->color(), (engine::Color3B{10, 20, 30}));
}

TEST_F(Labels, TextViewIsCentredInItsClipAndScrollsWithTheFinger) {
  // The clip covers x 40 to 240 and y 20 to 120 in game coordinates. The view sits at its middle:
  // x = 40 + 200 / 2 = 140, and engine y = 320 - 20 - 100 / 2 = 250.
  CCTextView* view = M_AddTextView(40, 20, 200, 100, "line\nline\nline\nline\nline\nline\nline", 0, 12);
  ASSERT_NE(view, nullptr);
  EXPECT_FLOAT_EQ(view->fontSize(), 14);
  EXPECT_EQ(view->horizontalAlignment(), engine::TextHAlignment::Right);
  EXPECT_EQ(view->verticalAlignment(), engine::TextVAlignment::Top);
  EXPECT_FLOAT_EQ(view->x(), 140);
  EXPECT_FLOAT_EQ(view->y(), 320 - 20 - 50);

  auto& director = engine::Director::instance();
  // Frame pixels are 2 per point. Down inside, up by 30 points, still inside.
  director.handleTouchesBegan({{1, 100 * 2, 100 * 2}});
  // The finger goes from y 100 to y 70, still within 20 to 120, so the offset is 70 - 100 = -30
  // and the view rises from 250 to 280.
  director.handleTouchesMoved({{1, 100 * 2, 70 * 2}});
  EXPECT_FLOAT_EQ(view->scrollOffset, -30);
  EXPECT_FLOAT_EQ(view->y(), 250 + 30) << "the text follows the finger up";
  // Outside the clip the text stays.
  director.handleTouchesMoved({{1, 100 * 2, 5 * 2}});
  // A finger at y 5 is above the clip's top edge at 20, so this move is ignored and the view keeps
  // the 280 it had reached.
  EXPECT_FLOAT_EQ(view->y(), 280);
  director.handleTouchesEnded({{1, 100 * 2, 5 * 2}});
}

TEST_F(Labels, TextViewLeavesTouchesOutsideItsClipAlone) {
  CCTextView* view = M_AddTextView(40, 20, 200, 100, "text", 0, 0);
  ASSERT_NE(view, nullptr);
  auto& director = engine::Director::instance();
  // The point (400, 300) lies outside the clip in both directions. If the view wrongly took the
  // touch, the 50 point move would shift it away from 250.
  director.handleTouchesBegan({{1, 400 * 2, 300 * 2}});
  director.handleTouchesMoved({{1, 400 * 2, 250 * 2}});
  EXPECT_FLOAT_EQ(view->y(), 250);
  director.handleTouchesEnded({{1, 400 * 2, 250 * 2}});
}

}  // namespace

// The packaged fonts against the packaged texts: every character of every
// language is in that language's font, and one text in all five languages is
// rendered headless to test-output/local_text_five_languages.png for a look.

#include <SDL.h>
#include <SDL_ttf.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/director.h"
#include "engine/file_utils.h"
#include "engine/font_fallback.h"
#include "engine/label_ttf.h"
#include "engine/scene.h"
#include "engine/utf8.h"
#include "framework/local_text.h"
#include "presentation/stage.h"

namespace {

class LocalTextFonts : public ::testing::Test {
 protected:
  void SetUp() override {
    const char* assets = std::getenv("VARNHOLT_ASSETS");
    if (!assets) GTEST_SKIP() << "VARNHOLT_ASSETS is not set";
    assets_ = assets;
    savedRoot_ = engine::FileUtils::instance().assetRoot();
    engine::FileUtils::instance().setAssetRoot(assets_);
    savedLanguage_ = mg.language;
    M_OpenLocalText("data/LocalText.tsv");
    ASSERT_EQ(_isLocalText, 1);
    if (!TTF_WasInit()) {
      ASSERT_EQ(TTF_Init(), 0);
    }
  }
  void TearDown() override {
    if (assets_.empty()) return;
    mg.language = savedLanguage_;
    _isLocalText = 0;
    _localTextNum = 0;
    engine::FileUtils::instance().setAssetRoot(savedRoot_);
  }

  std::string fontOf(int language) {
    mg.language = language;
    return assets_ + "/" + M_SetLocalFont(0);
  }

  std::string assets_;
  std::string savedRoot_;
  int32_t savedLanguage_ = 0;
};

const char* const kLanguageNames[] = {"Korean", "English", "Japanese", "Traditional Chinese", "Simplified Chinese"};
const std::string* const kColumns[] = {_localTextKor, _localTextEn, _localTextJp, _localTextZh_Hant, _localTextZh};

// A row with the same text in every column (a language's own name on the
// option screen) is not a translation.
bool isTranslated(int32_t entry) {
  for (const std::string* column : kColumns) {
    if (column[entry] != _localTextKor[entry]) return true;
  }
  return false;
}

TEST_F(LocalTextFonts, EveryTranslationIsInItsLanguageFont) {
  for (int language = 0; language <= 4; ++language) {
    const std::string path = fontOf(language);
    TTF_Font* font = TTF_OpenFont(path.c_str(), 16);
    ASSERT_NE(font, nullptr) << path;
    std::string missing;
    for (int32_t i = 0; i < _localTextNum; ++i) {
      if (!isTranslated(i)) continue;
      for (uint32_t code : engine::utf8ToCodePoints(kColumns[language][i])) {
        if (code == '\n' || code == ' ') continue;
        if (!TTF_GlyphIsProvided32(font, code)) {
          engine::appendUtf8(missing, code);
          missing += " (row " + std::to_string(i + 2) + ") ";
        }
      }
    }
    TTF_CloseFont(font);
    EXPECT_EQ(missing, "") << kLanguageNames[language] << " font " << path;
  }
}

// Texts in another script (the language names) need a fallback font: the
// five packaged fonts together draw every character of the table.
TEST_F(LocalTextFonts, EveryCharacterIsInOneOfThePackagedFonts) {
  std::vector<TTF_Font*> fonts;
  for (int language = 0; language <= 4; ++language) {
    fonts.push_back(TTF_OpenFont(fontOf(language).c_str(), 16));
    ASSERT_NE(fonts.back(), nullptr);
  }
  std::string missing;
  for (int32_t i = 0; i < _localTextNum; ++i) {
    for (const std::string* column : kColumns) {
      for (uint32_t code : engine::utf8ToCodePoints(column[i])) {
        bool found = code == '\n';
        for (TTF_Font* font : fonts) found = found || TTF_GlyphIsProvided32(font, code);
        if (!found) engine::appendUtf8(missing, code);
      }
    }
  }
  for (TTF_Font* font : fonts) TTF_CloseFont(font);
  EXPECT_EQ(missing, "");
}

TEST_F(LocalTextFonts, OneTextInFiveLanguagesRendersHeadless) {
  const char* text = "골드가 부족합니다. 보물 상점에서 부족한 골드를 채울 수 있습니다. 확인해 보시겠습니까?";
  const std::vector<std::string> savedFallbacks = engine::FontFallback::fallbacks();
  engine::FontFallback::setFallbacks({});  // each font on its own: a missing glyph would show as a box
  engine::Director::reset();
  engine::Director& director = engine::Director::instance();
  ASSERT_TRUE(director.initHeadless(960, 520));
  engine::Scene* scene = engine::Scene::create();
  director.runWithScene(scene);

  std::vector<engine::LabelTTF*> labels;
  for (int language = 0; language <= 4; ++language) {
    const std::string font = fontOf(language);
    engine::LabelTTF* label = engine::LabelTTF::create(M_GetLocalString(text), font, 22, engine::Size(920, 96),
                                                       engine::TextHAlignment::Left, engine::TextVAlignment::Center);
    ASSERT_NE(label, nullptr) << kLanguageNames[language];
    label->setAnchorPoint(engine::Vec2(0, 0.5f));
    label->setPosition(20, 520 - 52 - 104 * language);
    scene->addChild(label);
    labels.push_back(label);
  }
  director.drawScene();
  std::filesystem::create_directories("test-output");
  EXPECT_TRUE(director.saveScreenshot("test-output/local_text_five_languages.png"));

  SDL_Surface* frame = director.readFramePixels();
  ASSERT_NE(frame, nullptr);
  // Each band holds its language's text: many lit pixels in every one.
  for (int language = 0; language <= 4; ++language) {
    int lit = 0;
    for (int y = 104 * language + 4; y < 104 * (language + 1) - 4; ++y) {
      const uint32_t* row = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(frame->pixels) + y * frame->pitch);
      for (int x = 0; x < frame->w; ++x) lit += (row[x] & 0x00FFFFFF) != 0;
    }
    EXPECT_GT(lit, 2000) << kLanguageNames[language];
  }
  SDL_FreeSurface(frame);
  engine::Director::reset();
  engine::FontFallback::setFallbacks(savedFallbacks);
}

}  // namespace

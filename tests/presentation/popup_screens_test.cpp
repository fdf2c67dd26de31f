// Headless screenshots of the six popups over a scrolled world layer, in
// Korean, English and (for the talk, with a Korean name inside) Japanese.
// They land in <build>/screens/; docs/screens/ keeps a copy that was looked at.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <ostream>
#include <string>

#include "engine/director.h"
#include "engine/label_ttf.h"
#include "engine/sprite.h"
#include "framework/local_text.h"
#include "presentation/camera.h"
#include "presentation/dialogs.h"
#include "presentation/labels.h"
#include "presentation/shapes.h"
#include "presentation/sprite_atlas.h"
#include "presentation/sprites.h"
#include "presentation/stage.h"
#include "tests/presentation/presentation_fixture.h"

namespace {

class PopupScreens : public StageTest {
 protected:
  // The base SetUp comes first: it sets the asset root from which the text table and both atlases
  // are loaded.
  void SetUp() override {
    StageTest::SetUp();
    M_OpenLocalText("data/LocalText.tsv");
    ASSERT_EQ(M_LoadGameUIFrames(), 1);
    M_AddSpriteFramesWithFile("scenery.plist");
  }

  // A world of 960 x 640 points on layer 0, scrolled away from its corner,
  // and a resource bar on layer 1 that stays on the screen.
  void buildWorld() {
    M_SetLayer(0, 0);
    for (int y = 0; y < 640; y += 160) {
      for (int x = 0; x < 960; x += 160) M_AddSpriteFrame(static_cast<float>(x), static_cast<float>(y), "scenery/grass.png", 0, 0);
    }
    // Each row is a road from its first point to its second, in world points.
    const float roads[][4] = {{520, 300, 720, 420}, {720, 420, 860, 260}, {520, 300, 600, 560}};
    for (const auto& r : roads) {
      const float dx = r[2] - r[0], dy = r[3] - r[1];
      // One piece per 34 points of length, rounded down. The first road is 200 by 120, about 233
      // long, so pieces is 6 and the inclusive loop below places 7 sprites, with one exactly on
      // each end. A road shorter than 34 would make pieces 0 and the division below invalid.
      const int pieces = static_cast<int>(std::sqrt(dx * dx + dy * dy) / 34);
      const float angle = std::atan2(dy, dx) * 180 / 3.14159265f;
      for (int i = 0; i <= pieces; ++i) {
        M_SetOrderZ(1);
        M_AddSpriteFrame(r[0] + dx * i / pieces, r[1] + dy * i / pieces, "scenery/road.png", 0.5f, 0.5f, 0, angle);
      }
    }
    // Trees at fixed pseudo-random places, drawn by their y.
    unsigned seed = 12345;
    for (int i = 0; i < 70; ++i) {
      // Unsigned overflow wraps by definition, so the places are the same on every run and the
      // screenshots can be compared. The ranges are x 10 to 949 and y 10 to 629.
      seed = seed * 1103515245u + 12345u;
      const float x = static_cast<float>((seed >> 8) % 940 + 10);
      seed = seed * 1103515245u + 12345u;
      const float y = static_cast<float>((seed >> 8) % 620 + 10);
      bool nearCastle = false;
      for (const auto& r : roads) nearCastle |= std::abs(x - r[0]) < 50 && std::abs(y - r[1]) < 50;
      // Both numbers are drawn before a tree is skipped, so moving a road does not shift the trees
      // that follow.
      if (nearCastle) continue;
      // Greater y means nearer to the viewer and drawn later. The added 10 keeps every tree above
      // the roads, which are at order 1. Castles use the same scheme with 12, so a tree covers a
      // castle only when its y is more than 2 greater.
      M_SetOrderZ(static_cast<int>(y) + 10);
      M_AddSpriteFrame(x, y, i % 3 ? "scenery/tree.png" : "scenery/pine.png", 0.5f, 1.0f);
    }
    const struct {
      float x, y;
      const char* frame;
    } castles[] = {{520, 300, "scenery/castle_blue.png"}, {720, 420, "scenery/castle_red.png"},
                   {860, 260, "scenery/castle_red.png"}, {600, 560, "scenery/castle_blue.png"}};
    for (const auto& c : castles) {
      M_SetOrderZ(static_cast<int>(c.y) + 12);
      M_AddSpriteFrame(c.x, c.y + 20, c.frame, 0.5f, 1.0f);
    }
    // The camera needs the view and world sizes before it is given a position. The scroll makes
    // visible whether a popup wrongly moves with the world.
    InitLCamSize(0, static_cast<float>(scrWidth), static_cast<float>(scrHeight), 960, 640);
    SetLCamPos(640, 390);

    // The resource bar.
    M_SetLayer(1, 0);
    M_SetColorRGB(30, 26, 36);
    M_SetAlpha(70);
    M_AddRect(0, 0, static_cast<float>(scrWidth), 26);
    // Alpha is set back to 0 before the icons and numbers are added, so the bar's value does not
    // apply to them.
    M_SetAlpha(0);
    const struct {
      const char* icon;
      const char* value;
    } items[] = {{"gameui/icon_gold.png", "12340"}, {"gameui/icon_food.png", "860/1200"},
                 {"gameui/icon_crystal.png", "35"}, {"gameui/icon_military.png", "25"}};
    float x = 10;
    for (const auto& item : items) {
      M_AddSpriteFrame(x + 12, 13, item.icon);
      M_AddLabel(x + 27, 5, item.value, 0, 14);
      // Four items 112 apart start at 10, 122, 234 and 346, which fits them into the 480 point
      // width.
      x += 112;
    }
  }

  // Time is advanced first, so the picture shows the popup at that point of its opening. The frame
  // is then read back to check that it has the full 960 pixels; the surface belongs to the caller
  // and is freed here.
  void shoot(const std::string& name, float seconds) {
    stepSeconds(seconds);
    const std::string path = saveScreen(name);
    SDL_Surface* frame = engine::Director::instance().readFramePixels();
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->w, 960);
    SDL_FreeSurface(frame);
    std::printf("screenshot %s\n", path.c_str());
  }

  void setLanguage(int language) { mg.language = language; }
};

// The index goes into mg.language and the tag into the screenshot's file name.
struct Language {
  int index;
  const char* tag;
};
const Language kLanguages[] = {{0, "ko"}, {1, "en"}};

// Opening a popup the way a screen would, with a text of the game.
void openToast() { ASSERT_EQ(OpenAlarmToast(M_GetLocalString("골드가 부족합니다.")), 1); }

void openBanner() {
  char text[128];
  // The translated text is itself the format string, so each translation of this key must take
  // exactly one string argument.
  std::snprintf(text, sizeof text, M_GetLocalString("Login user"), "varnholt_hero");
  OpenAlarmBanner(text);
}

void openTalk() {
  ASSERT_EQ(OpenTalk(M_GetLocalString(
                "자! 이제 전투 준비를 하시죠. 병사 아이콘을 선택하고 배치하고 싶은 장소에 터치만 해주면 됩니다. 해볼까요?")),
            1);
}

void openTalkSelect() {
  ASSERT_EQ(OpenTalkSelect(
                M_GetLocalString("골드가 부족합니다. 보물 상점에서 부족한 골드를 채울 수 있습니다. 확인해 보시겠습니까?"),
                M_GetLocalString("아니오"), M_GetLocalString("예"), nullptr, nullptr),
            1);
}

void openSelect() {
  ASSERT_EQ(OpenSelect(M_GetLocalString("모든 데이타가 삭제 됩니다. 기존의 구매한 아이템도 삭제 됩니다."), "", "",
                       nullptr, nullptr),
            1);
}

void openCashItemSelect() {
  ASSERT_EQ(OpenCashItemSelect(31, nullptr, nullptr), 1);
  // The item database comes later: show what a real item will look like.
  auto* question = dynamic_cast<engine::LabelTTF*>(__selectCashItemLayer->getChildByTag(1)->getChildByTag(1));
  ASSERT_NE(question, nullptr);
  // Indexed by mg.language, so this opener works for languages 0 and 1 only, the ones in
  // kLanguages. Adding a language there needs a name here as well.
  const char* names[] = {"크리스탈 100개", "100 Crystals"};
  char text[256];
  std::snprintf(text, sizeof text, M_GetLocalString("%s을(를) %s에 구매하시겠습니까?"), names[mg.language], "$0.99");
  question->setString(text);
}

void closeNothing() {}  // toasts and banners end by themselves

// One row of the table that drives the test. The openers return void because the ASSERT macros
// inside them need that.
struct Popup {
  const char* name;
  void (*open)();
  void (*close)();
  float seconds;  // into its opening animation
};
const Popup kPopups[] = {
    {"toast", openToast, closeNothing, 0.6f},
    {"banner", openBanner, closeNothing, 0.6f},
    {"talk", openTalk, CloseTalk, 0.5f},
    {"talk_select", openTalkSelect, CloseTalkSelect, 0.5f},
    {"select", openSelect, CloseSelect, 0.5f},
    {"cash_item", openCashItemSelect, CloseCashItemSelect, 0.5f},
};

// GoogleTest finds this by argument-dependent look-up, so it has to stay in Popup's namespace.
// Without it a failure would print the struct as raw bytes.
void PrintTo(const Popup& popup, std::ostream* out) { *out << popup.name; }

class EachPopup : public PopupScreens, public ::testing::WithParamInterface<Popup> {};

TEST_P(EachPopup, OverTheScrolledWorldInKoreanAndEnglish) {
  const Popup& popup = GetParam();
  for (const Language& l : kLanguages) {
    // The language is set before the popup opens because the openers look up their texts at that
    // moment.
    setLanguage(l.index);
    buildWorld();
    popup.open();
    // A failed ASSERT in an opener returns only from the opener, so the test has to stop itself
    // here.
    if (HasFatalFailure()) return;
    shoot(std::string(popup.name) + "_" + l.tag, popup.seconds);
    popup.close();
    // Empties the layers before the next language builds its world again. This matters for the
    // toast and the banner too, whose close function does nothing.
    ClearLayerChildAll();
  }
}

// The names become part of the test names, so they must be unique and contain only letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(PopupScreens, EachPopup, ::testing::ValuesIn(kPopups),
                         [](const ::testing::TestParamInfo<Popup>& info) { return std::string(info.param.name); });

TEST_F(PopupScreens, KoreanNameInsideAJapaneseTalk) {
  // The Korean name shows in the fallback font.
  setLanguage(2);
  buildWorld();
  // The text is passed as it stands, without a look-up in the table; the language only selects the
  // font.
  ASSERT_EQ(OpenTalk("「엘린」さん、出陣の準備ができました！兵士のアイコンを選んで配置しましょう。"), 1);
  shoot("talk_ja", 0.5f);
  CloseTalk();
}

}  // namespace

// The six popups: what they show, the keys they take, their refusals while
// another is open, and closing.

#include <gtest/gtest.h>

#include <string>

#include "core/game_state.h"
#include "core/key_dispatch.h"
#include "engine/control_button.h"
#include "engine/director.h"
#include "engine/label_ttf.h"
#include "framework/local_text.h"
#include "presentation/camera.h"
#include "presentation/dialogs.h"
#include "presentation/menu_button.h"
#include "presentation/sprite_atlas.h"
#include "presentation/stage.h"
#include "tests/presentation/presentation_fixture.h"

namespace {

// Opens each popup over a dummy screen, sends it keys or finger taps, and compares two logs:
// g_calls for the popup callbacks that ran and g_screenKeys for the keys that got through to the
// screen. While a popup is open it should take the input, so an empty second log matters as much
// as a filled first one. Popups are reached through global pointers that go back to null when they
// close. Most behaviour is checked at once; only timelines need the clock moved on by stepSeconds.
std::vector<std::string> g_calls;
std::vector<int> g_screenKeys;
void yesCalled() { g_calls.push_back("yes"); }
void noCalled() { g_calls.push_back("no"); }
void cashNoCalled(int n) { g_calls.push_back("cash no " + std::to_string(n)); }
void screenTouch() {
  if (g.pressKey != KEY_NONE) g_screenKeys.push_back(g.pressKey);
}
// Runs as a yes callback and records whether a new choice could be opened from inside the closing
// one.
void openAnotherTalkSelect() {
  g_calls.push_back(OpenTalkSelect("다시?", "아니오", "예", yesCalled, noCalled) ? "reopened" : "refused");
}

std::string textAt(engine::Node* root, std::initializer_list<int> tags) {
  engine::Node* node = root;
  for (int tag : tags) node = node ? node->getChildByTag(tag) : nullptr;
  auto* label = dynamic_cast<engine::LabelTTF*>(node);
  return label ? label->string() : "<none>";
}

class Dialogs : public StageTest {
 protected:
  void SetUp() override {
    StageTest::SetUp();
    M_OpenLocalText("data/LocalText.tsv");
    mg.language = 0;
    // The logs are globals and outlive a test, so they are emptied before the next one starts.
    g_calls.clear();
    g_screenKeys.clear();
    routeScreenTouches(screenTouch);
  }
  // A key as TouchButton delivers it from a scene button.
  void press(const char* key) {
    setTouch(3, GESTURE_TAP, 0, 0);
    TouchButton(key);
  }
  // A finger tap through the Director, in game coordinates.
  void tap(float x, float y) {
    auto& director = engine::Director::instance();
    // The Director takes frame pixels, twice the game coordinates. The same finger id in both
    // calls makes them one touch.
    director.handleTouchesBegan({{1, x * 2, y * 2}});
    director.handleTouchesEnded({{1, x * 2, y * 2}});
  }
};

TEST_F(Dialogs, ToastShowsAboveEverythingAndEndsByItself) {
  ASSERT_EQ(OpenAlarmToast("골드가 부족합니다."), 1);
  engine::Node* layer = __pLayer[10];
  ASSERT_EQ(layer->childCount(), 1u);
  engine::Node* toast = layer->children()[0];
  EXPECT_EQ(toast->localZOrder(), 10000);
  EXPECT_EQ(textAt(toast, {1, 1}), "골드가 부족합니다.");
  // Checking at 1.5 and again at 2.5 seconds shows both that the toast stays readable and that it
  // goes away unaided.
  stepSeconds(1.5f);
  EXPECT_EQ(layer->childCount(), 1u);
  stepSeconds(1.0f);
  EXPECT_EQ(layer->childCount(), 0u) << "its \"remove\" timeline ended it";
}

TEST_F(Dialogs, BannerShowsItsTextAndEndsByItself) {
  mg.language = 1;
  OpenAlarmBanner("Vok Login please");
  engine::Node* banner = __pLayer[10]->children().at(0);
  EXPECT_EQ(textAt(banner, {1, 1}), "Please log in to your Vok account. Log in now?");
  stepSeconds(3.5f);
  EXPECT_EQ(__pLayer[10]->childCount(), 0u);
}

TEST_F(Dialogs, TalkTakesEveryTouchAndClosesOnNextOrBack) {
  ASSERT_EQ(OpenTalk("개발이 완료되었습니다."), 1);
  EXPECT_EQ(OpenTalk("another"), 0) << "one bubble at a time";
  EXPECT_EQ(textAt(__talkLayer, {1, 1, 1}), "개발이 완료되었습니다.");
  EXPECT_EQ(M_GetMenuButtonTouchLayer(), 8);
  EXPECT_EQ(_stLCam.scrollLock, 1);
  EXPECT_EQ(__talkLayer->parent(), __pLayer[8]);

  press("KEY_OK");
  EXPECT_NE(__talkLayer, nullptr) << "other keys are swallowed";
  EXPECT_TRUE(g_screenKeys.empty());
  engine::Node* bubble = __talkLayer;
  // The popup's pointer is cleared at once, but its node stays until its closing timeline ends.
  // This reference lets the test look at the node's parent after the layer has dropped it.
  engine::RefPtr<engine::Node> keep(bubble);
  press("KEY_BACK");
  EXPECT_EQ(__talkLayer, nullptr);
  EXPECT_EQ(M_GetMenuButtonTouchLayer(), 0);
  EXPECT_EQ(_stLCam.scrollLock, 0);
  stepSeconds(0.4f);
  EXPECT_EQ(bubble->parent(), nullptr) << "its remove timeline took it away";
  EXPECT_EQ(OpenTalk("again"), 1);
}

TEST_F(Dialogs, TappingAnywhereClosesTheTalk) {
  ASSERT_EQ(OpenTalk("개발 중입니다."), 1);
  stepSeconds(0.4f);
  tap(400, 40);
  EXPECT_EQ(__talkLayer, nullptr);
  EXPECT_TRUE(g_screenKeys.empty());
  // A second tap while the bubble plays its way out is not its next key again.
  ASSERT_EQ(__pLayer[8]->childCount(), 1u);
  tap(400, 40);
  EXPECT_TRUE(g_screenKeys.empty()) << "the screen got the closing bubble's key";
}

// The back key counts as no. Each round opens the choice again without any time passing, so
// closing must free its slot at once.
TEST_F(Dialogs, TalkSelectRunsTheCallbackOfItsKey) {
  struct Case {
    const char* key;
    const char* call;
  } cases[] = {{"KEY_YES", "yes"}, {"KEY_NO", "no"}, {"KEY_BACK", "no"}};
  for (const Case& c : cases) {
    g_calls.clear();
    ASSERT_EQ(OpenTalkSelect("골드가 부족합니다.", "아니오", "예", yesCalled, noCalled), 1);
    EXPECT_EQ(OpenTalkSelect("x", "a", "b", yesCalled, noCalled), 0);
    press("KEY_OK");
    EXPECT_NE(__selectTalkLayer, nullptr) << "swallowed";
    press(c.key);
    EXPECT_EQ(__selectTalkLayer, nullptr) << c.key;
    ASSERT_EQ(g_calls.size(), 1u) << c.key;
    EXPECT_EQ(g_calls[0], c.call) << c.key;
  }
  EXPECT_TRUE(g_screenKeys.empty());
}

TEST_F(Dialogs, TalkSelectShowsItsThreeTexts) {
  mg.language = 1;
  OpenTalkSelect(M_GetLocalString("항복하고 전투를 끝낼까요?"), M_GetLocalString("아니오"), M_GetLocalString("예"),
                 nullptr, nullptr);
  EXPECT_EQ(textAt(__selectTalkLayer, {1, 1, 1}), "Surrender and end the battle?");
  EXPECT_EQ(textAt(__selectTalkLayer, {1, 1, 2}), "No");
  EXPECT_EQ(textAt(__selectTalkLayer, {1, 1, 3}), "Yes");
  press("KEY_YES");  // no callbacks: just closes
  EXPECT_EQ(__selectTalkLayer, nullptr);
}

// The closing choice must clear its pointer and release the camera lock before it runs the
// callback. Clearing the pointer later would refuse the new choice, and unlocking later would undo
// the lock the new one has just taken.
TEST_F(Dialogs, ACallbackMayOpenTheNextChoice) {
  OpenTalkSelect("하나", "아니오", "예", openAnotherTalkSelect, nullptr);
  press("KEY_YES");
  ASSERT_EQ(g_calls.size(), 1u);
  EXPECT_EQ(g_calls[0], "reopened");
  EXPECT_NE(__selectTalkLayer, nullptr);
  EXPECT_EQ(_stLCam.scrollLock, 1) << "the new choice keeps the camera locked";
}

TEST_F(Dialogs, SelectBoxButtonsAreOnLayerEightAndTheScreenGetsNoKey) {
  ASSERT_EQ(M_LoadGameUIFrames(), 1);
  M_SetLayer(1, -1);
  M_AddMenuButtonFrame(240, 160, "gameui/rect.png", 45, 1, 0, 0);  // a screen button under the box
  ASSERT_EQ(OpenSelect("모든 데이타가 삭제 됩니다. 기존의 구매한 아이템도 삭제 됩니다.", "", "", yesCalled, noCalled), 1);
  EXPECT_EQ(__isSelect, 1);
  EXPECT_EQ(__selectButtonYES->key, KEY_YES);
  // The no button carries the back key, so the phone's back key and a tap on no take the same
  // path.
  EXPECT_EQ(__selectButtonNO->key, KEY_BACK);
  EXPECT_EQ(__selectButtonYES->touchLayer, 8);

  // A tap in the middle of the screen (the box's text, over the screen button).
  setTouch(3, GESTURE_TAP, 240, 160);
  TouchEvent();
  EXPECT_TRUE(g_screenKeys.empty());
  EXPECT_NE(__selectLayer, nullptr);

  // A tap on the yes picture.
  engine::Node* yes = __selectButtonYES->sprite;
  const engine::Vec2 centre = yes->convertToWorldSpace(engine::Vec2{yes->contentSize().width / 2, 22});
  // World y grows upwards and game y downwards on a screen 320 high, hence the subtraction.
  setTouch(3, GESTURE_TAP, centre.x, 320 - centre.y);
  TouchEvent();
  ASSERT_EQ(g_calls.size(), 1u);
  EXPECT_EQ(g_calls[0], "yes");
  EXPECT_EQ(__selectLayer, nullptr);
  EXPECT_EQ(__isSelect, 0);
  EXPECT_EQ(M_GetMenuButtonTouchLayer(), 0);
  // Unlike the talk bubble, the box leaves its layer at once, with no closing timeline.
  EXPECT_EQ(__pLayer[8]->childCount(), 0u);
}

TEST_F(Dialogs, BackKeyClosesTheSelectBoxThroughItsNo) {
  OpenSelect("항복하고 전투를 끝낼까요?", "", "", yesCalled, noCalled);
  EXPECT_EQ(OpenSelect("again", "", "", yesCalled, noCalled), 0);
  press("KEY_BACK");
  ASSERT_EQ(g_calls.size(), 1u);
  EXPECT_EQ(g_calls[0], "no");
  EXPECT_EQ(__selectLayer, nullptr);
}

TEST_F(Dialogs, SelectBoxTitlesFollowTheLanguage) {
  mg.language = 1;
  OpenSelect("항복하고 전투를 끝낼까요?", "", "", nullptr, nullptr);
  EXPECT_EQ(textAt(__selectLayer, {1, 1}), "Surrender and end the battle?");
  EXPECT_EQ(textAt(__selectLayer, {1, 2, 1}), "Yes");
  EXPECT_EQ(textAt(__selectLayer, {1, 3, 1}), "No");
}

// A toast does not use the select box's slot, so it opens while the box stays, and layer 10 is
// drawn above layer 8.
TEST_F(Dialogs, ToastOpensAboveAnOpenSelectBox) {
  OpenSelect("항복하고 전투를 끝낼까요?", "", "", yesCalled, noCalled);
  ASSERT_EQ(OpenAlarmToast("최고 레벨입니다."), 1);
  EXPECT_NE(__selectLayer, nullptr);
  EXPECT_EQ(__isSelect, 1);
  EXPECT_GT(__pLayer[10]->localZOrder(), __pLayer[8]->localZOrder());
}

TEST_F(Dialogs, CashItemConfirmationTakesBuyAndCancel) {
  ASSERT_EQ(OpenCashItemSelect(31, yesCalled, cashNoCalled), 1);
  EXPECT_EQ(OpenCashItemSelect(31, yesCalled, cashNoCalled), 0);
  // The purchase box also sets __isSelect, so either box keeps the other from opening.
  EXPECT_EQ(OpenSelect("x", "", "", yesCalled, noCalled), 0) << "the two boxes share one slot";
  EXPECT_EQ(textAt(__selectCashItemLayer, {1, 1}).find("%s"), std::string::npos) << "both %s filled";
  auto* buy = dynamic_cast<engine::ControlButton*>(__selectCashItemLayer->getChildByTag(1)->getChildByTag(10)->getChildByTag(10));
  ASSERT_NE(buy, nullptr);
  EXPECT_EQ(buy->title(), "구매");
  press("KEY_OK");
  EXPECT_NE(__selectCashItemLayer, nullptr) << "other keys are swallowed";
  press("KEY_BACK");
  ASSERT_EQ(g_calls.size(), 1u);
  // The cancel callback takes a number, and cancelling with the back key passes 1.
  EXPECT_EQ(g_calls[0], "cash no 1");
  EXPECT_EQ(__selectCashItemLayer, nullptr);
  EXPECT_EQ(__isSelect, 0);

  ASSERT_EQ(OpenCashItemSelect(31, yesCalled, cashNoCalled), 1);
  press("KEY_YES");  // the store takes over; yes runs only when it reports success
  EXPECT_EQ(__selectCashItemLayer, nullptr);
  // The one entry is still the earlier cancel: the yes callback has not been run by the key press
  // itself.
  EXPECT_EQ(g_calls.size(), 1u);
}

TEST_F(Dialogs, CashItemTitlesFollowTheLanguage) {
  mg.language = 1;
  OpenCashItemSelect(31, nullptr, nullptr);
  engine::Node* panel = __selectCashItemLayer->getChildByTag(1);
  EXPECT_EQ(textAt(panel, {5}), "Confirm Purchase");
  // The item database is not there yet: the name of no text is " ", the price "".
  EXPECT_EQ(textAt(panel, {1}), "Buy   for ?");
  auto* cancel = dynamic_cast<engine::ControlButton*>(panel->getChildByTag(10)->getChildByTag(11));
  EXPECT_EQ(cancel->title(), "Cancel");
}

TEST_F(Dialogs, PopupsClearedByAStateChangeNoLongerTakeTouches) {
  OpenTalk("개발 중입니다.");
  OpenSelect("항복하고 전투를 끝낼까요?", "", "", yesCalled, noCalled);
  // This removes the nodes without going through the popups' own closing, so their pointers and
  // locks are out of date until the next touch or opening notices it.
  ClearLayerChildAll();
  M_RemoveAllMenuButton();
  press("KEY_SHOP");
  ASSERT_EQ(g_screenKeys.size(), 1u) << "the screen gets its key again";
  EXPECT_EQ(g_screenKeys[0], KEY_SHOP);
  EXPECT_EQ(OpenTalk("다시"), 1);
  EXPECT_EQ(OpenSelect("다시", "", "", nullptr, nullptr), 1);
  EXPECT_TRUE(g_calls.empty()) << "a cleared popup's callbacks never run";
}

// Guards against removing buttons by an old pointer. After a state change the box's two button
// pointers refer to freed objects, and new buttons may sit at the same addresses, so forgetting
// the box must clear the pointers without asking the registry to remove them.
TEST_F(Dialogs, AClearedSelectBoxLeavesTheNextScreensButtonsAlone) {
  ASSERT_EQ(M_LoadGameUIFrames(), 1);
  OpenSelect("항복하고 전투를 끝낼까요?", "", "", yesCalled, noCalled);
  // A state change: the layers and the registry are emptied under the box.
  ClearLayerChildAll();
  M_RemoveAllMenuButton();
  // Draining the pool really frees the released nodes, which makes reuse of their memory possible
  // before the new buttons are created.
  engine::AutoreleasePool::drain();
  // The next screen's buttons may be made where the box's buttons were.
  M_SetLayer(1, -1);
  for (int i = 0; i < 4; ++i) M_AddMenuButtonFrame(60.0f + 110 * i, 160, "gameui/rect.png", 40 + i, 1, 0, 0);
  press("KEY_SHOP");  // the first touch notices the box is gone
  EXPECT_EQ(__arrMenuButton->size(), 4u) << "forgetting the box took none of them";
  EXPECT_EQ(__selectButtonYES, nullptr);
  EXPECT_EQ(__selectButtonNO, nullptr);
}

}  // namespace

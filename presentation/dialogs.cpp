#include "presentation/dialogs.h"

#include <initializer_list>
#include <string>

#include "core/game_state.h"
#include "core/key_dispatch.h"
#include "core/pending_services.h"
#include "engine/control_button.h"
#include "engine/label_ttf.h"
#include "engine/node.h"
#include "framework/local_text.h"
#include "framework/log.h"
#include "framework/sound.h"
#include "presentation/camera.h"
#include "presentation/menu_button.h"
#include "presentation/scene_files.h"
#include "presentation/shapes.h"
#include "presentation/stage.h"
#include "presentation/text_fonts.h"

engine::Node* __talkLayer = nullptr;
engine::Node* __selectTalkLayer = nullptr;
void (*selectTalkYes)() = nullptr;
void (*selectTalkNo)() = nullptr;
engine::Node* __selectLayer = nullptr;
MenuButton* __selectButtonYES = nullptr;
MenuButton* __selectButtonNO = nullptr;
void (*selectYes)() = nullptr;
void (*selectNo)() = nullptr;
engine::Node* __selectCashItemLayer = nullptr;
int __selectCashItemUniqID = 0;
void (*selectCashItemYes)() = nullptr;
void (*selectCashItemNo)(int) = nullptr;
uint8_t __isSelect = 0;

namespace {

const char* const kToastScene = "ccbi/layer_alert.ccbi";
const char* const kBannerScene = "ccbi/layer_vok_alarm.ccbi";
const char* const kTalkScene = "ccbi/talk_girl.ccbi";
const char* const kTalkSelectScene = "ccbi/talk_girl_select.ccbi";
const char* const kSelectScene = "ccbi/layer_select.ccbi";
const char* const kCashItemScene = "ccbi/layer_select_buycashitem.ccbi";
const char* const kCloseEffect = "13_but_close";

constexpr int kPopupLayer = 8;
constexpr int kToastLayer = 10;
constexpr int kToastOrder = 10000;

// The node reached from `root` through children with these tags, or null.
engine::Node* childByTags(engine::Node* root, std::initializer_list<int> tags) {
  engine::Node* node = root;
  for (int tag : tags) {
    if (!node) return nullptr;
    node = node->getChildByTag(tag);
  }
  return node;
}

void setText(engine::Node* root, std::initializer_list<int> tags, const char* text) {
  if (!M_SetNodeText(childByTags(root, tags), M_GetLocalString(text))) {
    MLog(">> !ERROR : popup scene has no text node where its text goes");
  }
}

// Drops the popup's node: out of its layer, children gone, our reference released.
void dropPopup(engine::Node*& popup) {
  if (!popup) return;
  engine::Node* node = popup;
  popup = nullptr;
  node->stopAllActions();
  node->removeAllChildren(true);
  node->removeFromParent(true);
  node->release();
}

// A state change clears the layers under open popups; a popup no longer on
// screen must not keep taking every touch nor refuse the next one.
bool leftTheScreen(engine::Node* popup) { return popup && !popup->parent(); }

// The bubble itself stays with its layer: a closing bubble still plays its
// "remove" timeline there.
void forgetTalk() {
  if (!__talkLayer) return;
  __talkLayer->release();
  __talkLayer = nullptr;
}

void forgetTalkSelect() {
  dropPopup(__selectTalkLayer);
  selectTalkYes = nullptr;
  selectTalkNo = nullptr;
}

// The box holds its two buttons, so they stay themselves even after a state
// change has emptied the registry (a new button could take their address).
MenuButton* holdButton(MenuButton* button) {
  if (button) button->retain();
  return button;
}

void dropButton(MenuButton*& button) {
  if (!button) return;
  M_RemoveMenuButton(button);
  button->release();
  button = nullptr;
}

void forgetSelect() {
  dropButton(__selectButtonYES);
  dropButton(__selectButtonNO);
  dropPopup(__selectLayer);
  selectYes = nullptr;
  selectNo = nullptr;
  __isSelect = __selectCashItemLayer ? 1 : 0;
}

void forgetCashItemSelect() {
  dropPopup(__selectCashItemLayer);
  selectCashItemYes = nullptr;
  selectCashItemNo = nullptr;
  __isSelect = __selectLayer ? 1 : 0;
}

void forgetPopupsOffScreen() {
  if (leftTheScreen(__talkLayer)) forgetTalk();
  if (leftTheScreen(__selectTalkLayer)) forgetTalkSelect();
  if (leftTheScreen(__selectLayer)) forgetSelect();
  if (leftTheScreen(__selectCashItemLayer)) forgetCashItemSelect();
}

// The closing steps the modal popups share: buttons of every layer touchable
// again, no screen fill, the camera free.
void endModal() {
  M_SetMenuButtonTouchLayer(0);
  M_FillScreen(4, -1);
  SetLCamScrollLock(0);
}

// A closing popup that still plays its way out must not take another tap:
// that tap belongs to the screen, not to the popup again.
void disableButtons(engine::Node* node) {
  if (auto* button = dynamic_cast<engine::ControlButton*>(node)) button->setEnabled(false);
  for (engine::Node* child : node->children()) disableButtons(child);
}

// Loads a popup scene with an MNode root onto the current layer; the caller
// keeps the returned reference.
engine::Node* openPopupScene(const char* scene, int z) {
  engine::Node* root = M_MakeCCBILayer(scene);
  if (!root) return nullptr;
  if (engine::Node* layer = M_GetCurrentLayer()) {
    if (z >= 0) {
      layer->addChild(root, z);
    } else {
      layer->addChild(root);
    }
  }
  return root;
}

int openNotice(const char* scene, const char* text) {
  M_SetLayer(kToastLayer, kToastOrder);
  engine::Node* root = openPopupScene(scene, kToastOrder);
  if (!root) return 0;
  setText(root, {1, 1}, text);
  // Not tracked: the layer holds it until its timeline's "remove" ends it.
  root->release();
  return 1;
}

// Fills the first two "%s" of a format with a and b ("%%" is a percent
// sign); nothing else of the text is read as a conversion.
std::string fillTwoStrings(const std::string& format, const char* a, const char* b) {
  std::string out;
  int filled = 0;
  for (size_t i = 0; i < format.size(); ++i) {
    if (format[i] == '%' && i + 1 < format.size()) {
      if (format[i + 1] == '%') {
        out += '%';
        ++i;
        continue;
      }
      if (format[i + 1] == 's' && filled < 2) {
        out += filled == 0 ? (a ? a : "") : (b ? b : "");
        ++filled;
        ++i;
        continue;
      }
    }
    out += format[i];
  }
  return out;
}

}  // namespace

int OpenAlarmToast(const char* text, int) { return openNotice(kToastScene, text); }

void OpenAlarmBanner(const char* text) { openNotice(kBannerScene, text); }

int OpenTalk(const char* text, int) {
  forgetPopupsOffScreen();
  if (__talkLayer || IsPlayEvent()) return 0;
  M_SetLayer(kPopupLayer, -1);
  engine::Node* root = openPopupScene(kTalkScene, -1);
  if (!root) return 0;
  M_SetMenuButtonTouchLayer(kPopupLayer);
  __talkLayer = root;
  setText(root, {1, 1, 1}, text);
  SetLCamScrollLock(1);
  MLog1("OpenTalk : %s", text ? text : "");
  return 1;
}

void CloseTalk() {
  if (!__talkLayer) return;
  endModal();
  // Its "remove" timeline takes it away when it ends.
  disableButtons(__talkLayer);
  M_RunCCBI(__talkLayer, "remove");
  forgetTalk();
  M_PlayEffect(kCloseEffect, 1.0f);
}

int TouchTalk() {
  forgetPopupsOffScreen();
  if (!__talkLayer) return 0;
  if (g.pressKey == KEY_BACK || g.pressKey == KEY_NEXT) CloseTalk();
  return 1;
}

int OpenTalkSelect(const char* text, const char* firstLabel, const char* secondLabel, void (*first)(),
                   void (*second)()) {
  forgetPopupsOffScreen();
  if (__selectTalkLayer || IsPlayEvent()) return 0;
  M_SetLayer(kPopupLayer, -1);
  engine::Node* root = openPopupScene(kTalkSelectScene, -1);
  if (!root) return 0;
  __selectTalkLayer = root;
  setText(root, {1, 1, 1}, text);
  setText(root, {1, 1, 2}, firstLabel);
  setText(root, {1, 1, 3}, secondLabel);
  SetLCamScrollLock(1);
  selectTalkYes = first;
  selectTalkNo = second;
  return 1;
}

void CloseTalkSelect() {
  if (!__selectTalkLayer) return;
  SetLCamScrollLock(0);
  forgetTalkSelect();
  M_PlayEffect(kCloseEffect, 1.0f);
}

int TouchTalkSelect() {
  forgetPopupsOffScreen();
  if (!__selectTalkLayer) return 0;
  void (*chosen)() = nullptr;
  if (g.pressKey == KEY_BACK || g.pressKey == KEY_NO) {
    chosen = selectTalkNo;
  } else if (g.pressKey == KEY_YES) {
    chosen = selectTalkYes;
  } else {
    return 1;
  }
  CloseTalkSelect();
  if (chosen) chosen();
  return 1;
}

int OpenSelect(const char* text, const char*, const char*, void (*yes)(), void (*no)()) {
  forgetPopupsOffScreen();
  // One box at a time, of either kind: they share __isSelect.
  if (__isSelect || IsPlayEvent()) return 0;
  M_SetLayer(kPopupLayer, -1);
  engine::Node* root = M_AddLayer(kSelectScene);
  if (!root) return 0;
  root->retain();
  __selectLayer = root;
  M_SetMenuButtonTouchLayer(kPopupLayer);
  setText(root, {1, 1}, text);
  __selectButtonYES = holdButton(M_MakeMenuButtonSprite(childByTags(root, {1, 2}), KEY_YES, 1, 0, 0));
  __selectButtonNO = holdButton(M_MakeMenuButtonSprite(childByTags(root, {1, 3}), KEY_BACK, 1, 0, 0));
  SetLCamScrollLock(1);
  __isSelect = 1;
  selectYes = yes;
  selectNo = no;
  return 1;
}

void CloseSelect() {
  if (!__selectLayer) return;
  endModal();
  forgetSelect();
  M_PlayEffect(kCloseEffect, 1.0f);
}

int TouchSelect() {
  forgetPopupsOffScreen();
  if (!__isSelect) return 0;
  if (int taken = TouchCashItemSelect()) return taken;
  if (!__selectLayer) return 1;
  void (*chosen)() = nullptr;
  if (g.pressKey == KEY_YES) {
    chosen = selectYes;
  } else if (g.pressKey == KEY_BACK) {
    chosen = selectNo;
  } else {
    return 1;
  }
  CloseSelect();
  if (chosen) chosen();
  return 1;
}

int OpenCashItemSelect(int itemId, void (*yes)(), void (*no)(int)) {
  forgetPopupsOffScreen();
  if (__isSelect || IsPlayEvent()) return 0;
  M_SetLayer(kPopupLayer, -1);
  engine::Node* root = openPopupScene(kCashItemScene, -1);
  if (!root) return 0;
  __selectCashItemLayer = root;
  __selectCashItemUniqID = itemId;
  M_SetMenuButtonTouchLayer(kPopupLayer);
  if (engine::Node* label = childByTags(root, {1, 1})) {
    // The label's own (localized) text is the format.
    std::string format;
    if (auto* text = dynamic_cast<engine::LabelTTF*>(label)) format = M_GetLocalString(text->string().c_str());
    const std::string shown =
        fillTwoStrings(format, M_GetLocalString(GetItemName(itemId)), GetItemPriceString(itemId));
    M_SetNodeText(label, shown.c_str());
  }
  for (int tag : {10, 11}) {
    if (auto* button = dynamic_cast<engine::ControlButton*>(childByTags(root, {1, 10, tag}))) {
      button->setTitle(M_GetLocalString(button->title().c_str()));
    }
  }
  SetLCamScrollLock(1);
  selectCashItemYes = yes;
  selectCashItemNo = no;
  __isSelect = 1;
  return 1;
}

void CloseCashItemSelect() {
  if (!__selectCashItemLayer) return;
  endModal();
  forgetCashItemSelect();
  M_PlayEffect(kCloseEffect, 1.0f);
}

int TouchCashItemSelect() {
  forgetPopupsOffScreen();
  if (!__selectCashItemLayer) return 0;
  const int itemId = __selectCashItemUniqID;
  if (g.pressKey == KEY_YES) {
    void (*yes)() = selectCashItemYes;
    CloseCashItemSelect();
    if (yes) OpenBuyCashItem(itemId, yes);
  } else if (g.pressKey == KEY_BACK) {
    void (*no)(int) = selectCashItemNo;
    CloseCashItemSelect();
    if (no) no(1);
  }
  return 1;
}

void ResetDialogs() {
  forgetTalk();
  forgetTalkSelect();
  forgetSelect();
  forgetCashItemSelect();
  __isSelect = 0;
}

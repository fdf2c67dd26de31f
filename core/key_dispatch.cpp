/*
 * Finds the key behind a touch and offers the touch to one receiver after another until one
 * consumes it. The gesture code calls TouchEvent directly, while TouchButton first stores a named
 * key in mg.touchedKey and then takes the same path. The result ends up in g.pressKey and
 * g.pressedButton, which the handlers can read.
 */
#include "core/key_dispatch.h"

#include <cstring>

#include "core/game_state.h"
#include "core/pending_services.h"
#include "framework/log.h"
#include "framework/platform/platform.h"
#include "presentation/dialogs.h"
#include "presentation/menu_button.h"
#include "presentation/stage.h"

const KeyName kKeyNames[] = {
    {KEY_BACK, "KEY_BACK"},
    {KEY_NEXT, "KEY_NEXT"},
    {KEY_PREV, "KEY_PREV"},
    {KEY_YES, "KEY_YES"},
    {KEY_NO, "KEY_NO"},
    {KEY_OK, "KEY_OK"},
    {KEY_SHOP, "KEY_SHOP"},
    {KEY_TROOP, "KEY_TROOP"},
    {KEY_OPTION, "KEY_OPTION"},
    {KEY_CASH_SHOP, "KEY_CASH_SHOP"},
    {KEY_RANK, "KEY_RANK"},
    {KEY_AGREE, "KEY_AGREE"},
    {KEY_PLUS_FOOD, "KEY_PLUS_FOOD"},
    {KEY_PLUS_GOLD, "KEY_PLUS_GOLD"},
    {KEY_PLUS_CRISTAL, "KEY_PLUS_CRISTAL"},
    {KEY_PLUS_MILLITARY, "KEY_PLUS_MILLITARY"},
    {KEY_NORMAL, "KEY_NORMAL"},
    {KEY_ATTACK, "KEY_ATTACK"},
    {KEY_DEFENSE, "KEY_DEFENSE"},
    {KEY_ALL_ATTACK, "KEY_ALL_ATTACK"},
    {KEY_ALL_FORMATION, "KEY_ALL_FORMATION"},
    {KEY_SELECT_TROOP, "KEY_SELECT_TROOP"},
    {KEY_ADD_TROOP, "KEY_ADD_TROOP"},
    {KEY_ADD_TROOP_CLOSE, "KEY_ADD_TROOP_CLOSE"},
    {KEY_KING, "KEY_KING"},
    {KEY_VOK, "KEY_VOK"},
    {KEY_VOK_LOGOUT, "KEY_VOK_LOGOUT"},
    {KEY_FACEBOOK_ILIKE, "KEY_FACEBOOK_ILIKE"},
};
const int kKeyNameCount = sizeof kKeyNames / sizeof kKeyNames[0];

// The match is exact and case-sensitive. A key without a row in the table yields 0, which
// TouchButton drops without dispatching anything.
int GetKeyCodeByName(const char* name) {
  if (!name) return 0;
  for (const KeyName& key : kKeyNames) {
    if (std::strcmp(key.name, name) == 0) return key.code;
  }
  return 0;
}

int TouchEvent() {
  // The purchase popup is asked before the phase test, so it can take touches even while a screen
  // change is pending.
  if (int consumed = TouchBuyCashItem()) return consumed;
  MLog(">> TouchEvent() : start!");
  if (g.statePhase != 1) return 0;

  g.pressKey = KEY_NONE;
  if (mg.touchedKey != 0) {
    // A named key has no button behind it, so the pointer from an earlier touch is dropped. The
    // key is then cleared so that it fires once.
    g.pressedButton = nullptr;
    g.pressKey = mg.touchedKey;
    mg.touchedKey = 0;
  } else {
    g.pressedButton = M_TouchMenuButton();
    if (g.pressedButton) g.pressKey = M_GetMenuButtonKey(g.pressedButton);
  }
  MLog1(">> TouchEvent() : pressKey = %d", g.pressKey);

  if (stTouch.gesture == GESTURE_TAP && g.pressKey != KEY_NONE) M_TouchGameState(g.gameState, g.pressKey);

  using ModalHandler = int (*)();
  const ModalHandler modals[] = {TouchNewItem, TouchPlayEvent, TouchTalk, TouchTalkSelect, TouchSelect, TouchOption};
  // The order is the priority: the first handler that returns non-zero ends the dispatch, and the
  // later popups and the screen never see the touch.
  for (ModalHandler modal : modals) {
    if (int consumed = modal()) return consumed;
  }

  if (g.gameState >= 0 && g.gameState < GAME_STATE_COUNT && pTouchState[g.gameState]) pTouchState[g.gameState]();
  return 0;
}

int TouchButton(const char* name) {
  mg.touchedKey = GetKeyCodeByName(name);
  if (mg.touchedKey == 0) return 0;
  return TouchEvent();
}

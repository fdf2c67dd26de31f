#pragma once
// The six popups any screen opens with one call: a toast and a banner that
// go away by themselves, a talk bubble closed by a tap, a talk bubble with a
// yes/no choice, a yes/no select box, and the confirmation of a purchase with
// real money. The choice popups are modal: the touch dispatcher offers them
// every touch first (TouchTalk, TouchTalkSelect, TouchSelect), camera
// dragging is locked while they are open, and most make buttons below layer 8
// untouchable. One of each kind at a time; none while a tutorial event plays.
//
// Callbacks run after their popup has closed, so a callback may open the
// next popup. Texts pass through M_GetLocalString.

#include <cstdint>

namespace engine {
class Node;
}
class MenuButton;

extern engine::Node* __talkLayer;
extern engine::Node* __selectTalkLayer;
extern void (*selectTalkYes)();
extern void (*selectTalkNo)();
extern engine::Node* __selectLayer;
extern MenuButton* __selectButtonYES;
extern MenuButton* __selectButtonNO;
extern void (*selectYes)();
extern void (*selectNo)();
extern engine::Node* __selectCashItemLayer;
extern int __selectCashItemUniqID;
extern void (*selectCashItemYes)();
extern void (*selectCashItemNo)(int);
extern uint8_t __isSelect;  // 1 while a select box or a cash-item confirmation is open

// Toast: a short notice on layer 10 above everything, gone after its timeline.
int OpenAlarmToast(const char* text, int unused = 0);
// The account-service login notice, the same way.
void OpenAlarmBanner(const char* text);

// 1 when shown; 0 when one is open already or a tutorial event plays.
int OpenTalk(const char* text, int unused = 0);
void CloseTalk();
int TouchTalk();

// `first` runs for the yes key, `second` for the no or back key (either may
// be null); `firstLabel`/`secondLabel` are the no and yes buttons' titles.
int OpenTalkSelect(const char* text, const char* firstLabel, const char* secondLabel, void (*first)(),
                   void (*second)());
void CloseTalkSelect();
int TouchTalkSelect();

// The scene file carries the button titles; the label arguments are unused.
int OpenSelect(const char* text, const char* unused1, const char* unused2, void (*yes)(), void (*no)());
void CloseSelect();
int TouchSelect();

// Yes starts the store purchase of the item (yes then runs when the store
// reports success); back runs `no` with 1.
int OpenCashItemSelect(int itemId, void (*yes)(), void (*no)(int));
void CloseCashItemSelect();
int TouchCashItemSelect();

// Forgets every popup without animation (the stage is being torn down).
void ResetDialogs();

#pragma once
// What the world model tells the player (toasts, talks) and the other subsystems
// (cards won, units upgraded, items gained, saves). Every notice also goes to an
// optional listener, so tests and the headless simulation can follow the game
// without a screen.
#include <functional>

enum WorldNotice {
    WORLD_TOAST,          // text: Korean key of the toast
    WORLD_TALK,           // text: the shown (localized, formatted) talk
    WORLD_SHORTAGE_TALK,  // text: Korean key of the yes/no shortage talk
    WORLD_UNIT_CARD,      // value: unit type added to the deck
    WORLD_UNIT_UPGRADE,   // value: unit type upgraded
    WORLD_ITEM,           // value: item id gained
    WORLD_SAVED,          // the save file was written (value 1) or failed (0)
};

using WorldNoticeListener = std::function<void(WorldNotice notice, const char* text, int value)>;
// An empty function removes the listener.
void SetWorldNoticeListener(WorldNoticeListener listener);
void SendWorldNotice(WorldNotice notice, const char* text, int value);

// A toast with a Korean text, translated for the current language.
void WorldToast(const char* korean);
// A talk whose text is already translated and formatted.
void WorldTalk(const char* text);
// The yes/no shortage talk ("아니오" / "예"); yes opens the cash shop.
void WorldShortageTalk(const char* korean);

// The shortage talks of gold, food and crystals.
extern const char* const kTalkNoGold;
extern const char* const kTalkNoFood;
extern const char* const kTalkNoCrystal;

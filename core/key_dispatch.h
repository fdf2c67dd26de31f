#pragma once
// Key codes and the dispatch of a touch: the pressed key (from a menu button or a
// named key fired by a scene file) is offered to the modal popups first, then to
// the current game state's touch handler.

enum {
  KEY_NONE = -1,
  KEY_BACK = 2,
  KEY_NEXT = 3,
  KEY_PREV = 4,
  KEY_YES = 7,
  KEY_NO = 8,
  KEY_OK = 9,
  KEY_SHOP = 45,
  KEY_TROOP = 46,
  KEY_OPTION = 48,
  KEY_CASH_SHOP = 50,
  KEY_RANK = 51,
  KEY_AGREE = 52,
  KEY_PLUS_FOOD = 53,
  KEY_PLUS_GOLD = 54,
  KEY_PLUS_CRISTAL = 55,
  KEY_PLUS_MILLITARY = 56,
  KEY_NORMAL = 58,
  KEY_ATTACK = 59,
  KEY_DEFENSE = 60,
  KEY_ALL_ATTACK = 62,
  KEY_ALL_FORMATION = 64,
  KEY_SELECT_TROOP = 65,
  KEY_ADD_TROOP = 66,
  KEY_ADD_TROOP_CLOSE = 67,
  KEY_KING = 68,
  KEY_VOK = 75,
  KEY_VOK_LOGOUT = 76,
  KEY_FACEBOOK_ILIKE = 78,
};

struct KeyName {
  int code;
  const char* name;
};

// The complete list of key names TouchButton knows.
extern const KeyName kKeyNames[];
extern const int kKeyNameCount;

// The key code of a name in the table, or 0 when the name is unknown.
int GetKeyCodeByName(const char* name);

int TouchEvent();
int TouchButton(const char* name);

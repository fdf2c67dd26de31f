/*
 * Each body ignores its arguments and keeps no state, so a lookup right after an insert still
 * finds nothing.
 */
#include "world/world_pending.h"

Castle* GetCastleByStageIndex(int) { return nullptr; }
Castle* AddCastle(int, int, int, int, float, float, float) { return nullptr; }
void UpdateCastle(Castle*, float, float) {}
void RemoveCastleByStageIndex(int) {}
void AddCastleIcon(int, int) {}
void RemoveCastleIcon(int) {}
bool IsCastleIcon(int) { return false; }
void AddCastleIcon_ShowCost(Castle*, int, int) {}
void RemoveCastleUI(int) {}

void CloseCastleMenu() {}
void CloseWorldMapPopUp() {}
void UpdateCastleTrain() {}
void UpdateTroopResearch() {}
void UpdateMagicResearch() {}


UnitCard* InsertUnitCardInMyCardDeck(int, int) { return nullptr; }
int IsUnitCardInMyCardDeck(int) { return 0; }
// Neither save nor load moves the file position, so the two agree; bytes written by one must be
// read by the other, or later sections shift.
void SaveMyCardDeck(long) {}
void LoadMyCardDeck(long) {}

void UpgradeUnit(int) {}
int GetUnitUpgradeLevel(int) { return 0; }
void SaveUnitUpgradeLevel(long) {}
void LoadUnitUpgradeLevel(long) {}

_ITEMDB* GetItemDB(int, int) { return nullptr; }
void InsertMyItem(int, int) {}
bool IsMyItem(int) { return false; }
void SaveMyItem(long) {}
void LoadMyItem(long) {}

void SaveEventState(long) {}
void LoadEventState(long) {}

// WorldShortageTalk passes this as a callback, so its signature must suit OpenTalkSelect.
void OpenCashShop() {}

/*
 * Gives the state tables, the tick and the touch dispatch something to link to and call, with
 * results that mean nothing is there. Touch functions return 0, so TouchEvent passes on to the
 * next receiver; lookups return null, zero, false or an empty string. The two exceptions with an
 * effect are the free handlers of the status and shop screens, which change the state through
 * SetGameState.
 */
#include "core/pending_services.h"

#include "core/game_state.h"

void InitLogo() {}
void FreeLogo() {}
void RunLogo() {}
void RenderLogo() {}
void TouchLogo() {}
void InitTitle() {}
void FreeTitle() {}
void RunTitle() {}
void RenderTitle() {}
void TouchTitle() {}
void InitGamePlay() {}
void FreeGamePlay() {}
void RunGamePlay() {}
// The play screen is the one row in the state table with an update handler, so this is what the
// frame update reaches there.
void UpdateGamePlay() {}
void RenderGamePlay() {}
void TouchGamePlay() {}
void TimeSecGamePlay() {}
void InitGameMap() {}
void FreeGameMap() {}
void RunGameMap() {}
void RenderGameMap() {}
void TouchGameMap() {}
void TimeSecGameMap() {}
void InitGameStatus() {}
// Leaving these screens always lands on the world map.
void FreeGameStatus() { SetGameState(GAME_STATE_MAP); }
void RunGameStatus() {}
void RenderGameStatus() {}
void TouchGameStatus() {}
void InitGameShop() {}
// Run calls this before it reads g.nextGameState, so the map set here replaces whatever target
// NextGameState was given.
void FreeGameShop() { SetGameState(GAME_STATE_MAP); }
void RunGameShop() {}
void RenderGameShop() {}
void TouchGameShop() {}
void InitGameEvent() {}
// Leaves g.nextGameState alone, so the event screen goes wherever NextGameState asked.
void FreeGameEvent() {}
void RunGameEvent() {}
void RenderGameEvent() {}
void TouchGameEvent() {}

void InitUnitArray() {}
void FreeUnitArray() {}
void RemoveAllUnitArray() {}
void InitUnitUpgrade() {}

void UpgradeUnit(int) {}
int GetUnitUpgradeLevel(int) { return 0; }
void SaveUnitUpgradeLevel(long) {}
void LoadUnitUpgradeLevel(long) {}

// Callers must be ready for null from this lookup and from AddCastle.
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

void InitMyCardDeck() {}
UnitCard* InsertUnitCardInMyCardDeck(int, int) { return nullptr; }
int IsUnitCardInMyCardDeck(int) { return 0; }
// Saving and loading both leave the file untouched, so the pair stays in step and neither moves
// the file position.
void SaveMyCardDeck(long) {}
void LoadMyCardDeck(long) {}

void InitInventorySystem() {}
_ITEMDB* GetItemDB(int, int) { return nullptr; }
int GetMyItemCount(int) { return 0; }
void InsertMyItem(int, int) {}
bool IsMyItem(int) { return false; }
// An empty string and not null, so the result can be printed or measured without a check.
const char* GetItemName(int) { return ""; }
const char* GetItemPriceString(int) { return ""; }
int TouchNewItem() { return 0; }
void SaveMyItem(long) {}
void LoadMyItem(long) {}

void InitEvent() {}
void CheckPlayEvent() {}
void UpdatePlayEvent() {}
int TouchPlayEvent() { return 0; }
int IsPlayEvent() { return 0; }
void SaveEventState(long) {}
void LoadEventState(long) {}

void OpenCashShop() {}
void OpenBuyCashItem(int, void (*)()) {}
void UpdateBuyCashItem() {}
// TouchEvent asks this before anything else; a non-zero result here would block all other touch
// handling.
int TouchBuyCashItem() { return 0; }

void UpdateCheckSaveData() {}
void UpdateBackupSaveData() {}
void UpdateRestoreSaveData() {}
int TouchOption() { return 0; }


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
void FreeGameShop() { SetGameState(GAME_STATE_MAP); }
void RunGameShop() {}
void RenderGameShop() {}
void TouchGameShop() {}
void InitGameEvent() {}
void FreeGameEvent() {}
void RunGameEvent() {}
void RenderGameEvent() {}
void TouchGameEvent() {}

void InitUnitArray() {}
void FreeUnitArray() {}
void RemoveAllUnitArray() {}
void InitUnitUpgrade() {}

void InitMyCardDeck() {}
void InitInventorySystem() {}
int TouchNewItem() { return 0; }
int GetMyItemCount(int) { return 0; }

void InitEvent() {}
void CheckPlayEvent() {}
void UpdatePlayEvent() {}
int TouchPlayEvent() { return 0; }
int IsPlayEvent() { return 0; }

void UpdateBuyCashItem() {}
int TouchBuyCashItem() { return 0; }

void UpdateCheckSaveData() {}
void UpdateBackupSaveData() {}
void UpdateRestoreSaveData() {}
int TouchOption() { return 0; }


const char* GetItemName(int) { return ""; }
const char* GetItemPriceString(int) { return ""; }
void OpenBuyCashItem(int, void (*)()) {}


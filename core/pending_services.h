#pragma once
// Services the game core and the world model call whose subsystems are not
// built yet. Each one does nothing (or reports "nothing there") until its
// subsystem lands.
//
// When you build one of these, declare it in your module's header, define it in
// your module, and delete its line here and in pending_services.cpp in the same
// change (otherwise the link fails with duplicates).
#include <cstdint>

class Castle;
class UnitCard;

// Screens of the seven game states.
void InitLogo();
void FreeLogo();
void RunLogo();
void RenderLogo();
void TouchLogo();
void InitTitle();
void FreeTitle();
void RunTitle();
void RenderTitle();
void TouchTitle();
void InitGamePlay();
void FreeGamePlay();
void RunGamePlay();
void UpdateGamePlay();
void RenderGamePlay();
void TouchGamePlay();
void TimeSecGamePlay();
void InitGameMap();
void FreeGameMap();
void RunGameMap();
void RenderGameMap();
void TouchGameMap();
void TimeSecGameMap();
void InitGameStatus();
void FreeGameStatus();
void RunGameStatus();
void RenderGameStatus();
void TouchGameStatus();
void InitGameShop();
void FreeGameShop();
void RunGameShop();
void RenderGameShop();
void TouchGameShop();
void InitGameEvent();
void FreeGameEvent();
void RunGameEvent();
void RenderGameEvent();
void TouchGameEvent();

// Units on the battlefield.
void InitUnitArray();
void FreeUnitArray();
void RemoveAllUnitArray();
void InitUnitUpgrade();

// Unit upgrade levels.
void UpgradeUnit(int uniqID);
int GetUnitUpgradeLevel(int uniqID);
void SaveUnitUpgradeLevel(long file);
void LoadUnitUpgradeLevel(long file);

// World-map nodes, icons and markers.
Castle* GetCastleByStageIndex(int stageIndex);
Castle* AddCastle(int whos, int uniqID, int level, int stageIndex, float x, float y, float scale);
void UpdateCastle(Castle* castle, float x, float y);
void RemoveCastleByStageIndex(int stageIndex);
void AddCastleIcon(int stageIndex, int kind);
void RemoveCastleIcon(int stageIndex);
bool IsCastleIcon(int stageIndex);
void AddCastleIcon_ShowCost(Castle* castle, int gold, int food);
void RemoveCastleUI(int stageIndex);

// World-map screen and its popups.
void CloseCastleMenu();
void CloseWorldMapPopUp();
void UpdateCastleTrain();
void UpdateTroopResearch();
void UpdateMagicResearch();

// Card deck.
void InitMyCardDeck();
UnitCard* InsertUnitCardInMyCardDeck(int unitType, int value);
int IsUnitCardInMyCardDeck(int unitType);
void SaveMyCardDeck(long file);
void LoadMyCardDeck(long file);

// Item database row.
struct _ITEMDB {
  char name[48];
  int32_t uniqID;
  int32_t level;
  char image[48];
  char kind[48];
  char effect[48];
  int32_t value;
  int32_t timeValue;  // research minutes for upgrade items
  int32_t goldPrice;
  int32_t crystalPrice;
  float cashPrice;
  int32_t unused11;
  char description[512];
  char productID[128];
};

// Items and inventory.
void InitInventorySystem();
_ITEMDB* GetItemDB(int id, int level);
int GetMyItemCount(int itemId);
void InsertMyItem(int id, int count);
bool IsMyItem(int id);
const char* GetItemName(int itemId);
const char* GetItemPriceString(int itemId);
int TouchNewItem();
void SaveMyItem(long file);
void LoadMyItem(long file);

// Tutorial events.
void InitEvent();
void CheckPlayEvent();
void UpdatePlayEvent();
int TouchPlayEvent();
int IsPlayEvent();
void SaveEventState(long file);
void LoadEventState(long file);

// Shops and store purchases.
void OpenCashShop();
void OpenBuyCashItem(int itemId, void (*onSuccess)());
void UpdateBuyCashItem();
int TouchBuyCashItem();

// Option screen and save backup.
void UpdateCheckSaveData();
void UpdateBackupSaveData();
void UpdateRestoreSaveData();
int TouchOption();

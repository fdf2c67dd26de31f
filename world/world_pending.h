#pragma once
// Calls the world model makes into subsystems that are not built yet: the
// world-map nodes and screens, the card deck, unit upgrades, items, events,
// shops and effects. Each does nothing (or reports "nothing there") until its
// subsystem lands.
//
// When you build one of these, declare it in your module's header, define it in
// your module, and delete its line here and in world_pending.cpp in the same
// change (otherwise the link fails with duplicates).
#include <cstdint>

class Castle;
class UnitCard;

// Item database row (items, later).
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

// Effects: built (presentation/fx.h).
#include "presentation/fx.h"

// Card deck.
UnitCard* InsertUnitCardInMyCardDeck(int unitType, int value);
int IsUnitCardInMyCardDeck(int unitType);
void SaveMyCardDeck(long file);
void LoadMyCardDeck(long file);

// Unit upgrade levels.
void UpgradeUnit(int uniqID);
int GetUnitUpgradeLevel(int uniqID);
void SaveUnitUpgradeLevel(long file);
void LoadUnitUpgradeLevel(long file);

// Items and inventory.
_ITEMDB* GetItemDB(int id, int level);
void InsertMyItem(int id, int count);
bool IsMyItem(int id);
void SaveMyItem(long file);
void LoadMyItem(long file);

// Tutorial event progress.
void SaveEventState(long file);
void LoadEventState(long file);

// Shops.
void OpenCashShop();

#pragma once
// Services the game core calls whose subsystems are not built yet. Each one
// does nothing (or reports "nothing happened") until its subsystem lands.
//
// When you build one of these, declare it in your module's header, define it in
// your module, and delete its line here and in pending_services.cpp in the same
// change, so the core picks up the real one.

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

// Card deck and inventory.
void InitMyCardDeck();
void InitInventorySystem();
int TouchNewItem();
int GetMyItemCount(int itemId);

// Tutorial events.
void InitEvent();
void CheckPlayEvent();
void UpdatePlayEvent();
int TouchPlayEvent();
int IsPlayEvent();

// Store purchases.
void UpdateBuyCashItem();
int TouchBuyCashItem();

// Option screen and save backup.
void UpdateCheckSaveData();
void UpdateBackupSaveData();
void UpdateRestoreSaveData();
int TouchOption();

// Menu buttons and shapes: built (presentation/menu_button.h, shapes.h).
#include "presentation/menu_button.h"
#include "presentation/shapes.h"

// Effects, dialogs and the play log: built (presentation/fx.h, dialogs.h, play_log.h).
#include "presentation/dialogs.h"
#include "presentation/fx.h"
#include "presentation/play_log.h"

// Items and the store, for the cash-item confirmation (items later).
const char* GetItemName(int itemId);
const char* GetItemPriceString(int itemId);
void OpenBuyCashItem(int itemId, void (*onSuccess)());

// World: economy, armies, map data, save file (built: their headers).
#include "world/castle_rule.h"
#include "world/economy.h"
#include "world/enemy_army.h"
#include "world/map_path.h"
#include "world/save_game.h"

#pragma once
// Services the game core calls whose subsystems are not built yet. Each one
// does nothing (or reports "nothing happened") until its subsystem lands.
//
// When you build one of these, declare it in your module's header, define it in
// your module, and delete its line here and in pending_services.cpp in the same
// change, so the core picks up the real one.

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

// Effects and dialogs.
void M_UpdateFX();
void M_RemoveFX();
int TouchTalk();
int TouchTalkSelect();
int TouchSelect();
int OpenAlarmToast(const char* text, int unused = 0);
void OpenAlarmBanner(const char* text);
int OpenTalk(const char* text, int unused = 0);
int OpenTalkSelect(const char* text, const char* firstLabel, const char* secondLabel, void (*first)(),
                   void (*second)());
int OpenSelect(const char* text, const char* unused1, const char* unused2, void (*yes)(), void (*no)());
void SendPlayLog(const char* category, int stageIndex, int goldChange, int foodChange, int crystalChange,
                 float value, int extra, const char* reason, const char* detail);

// World: economy, armies, map data, save file.
void DoEconomySec();
void InitEconomy();
void InitTurn();
void InitAttackTroopFlagAll();
void FreeAttackTroopFlagAll();
bool LoadWorldMapDataFromFile();
bool Load();
void LoadRecord();
int GetCastleRuleCount();

#include "core/pending_services.h"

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

void M_UpdateFX() {}
void M_RemoveFX() {}
int TouchTalk() { return 0; }
int TouchTalkSelect() { return 0; }
int TouchSelect() { return 0; }
int OpenAlarmToast(const char*, int) { return 0; }
void OpenAlarmBanner(const char*) {}
int OpenTalk(const char*, int) { return 0; }
int OpenTalkSelect(const char*, const char*, const char*, void (*)(), void (*)()) { return 0; }
int OpenSelect(const char*, const char*, const char*, void (*)(), void (*)()) { return 0; }
void SendPlayLog(const char*, int, int, int, int, float, int, const char*, const char*) {}

void DoEconomySec() {}
void InitEconomy() {}
void InitTurn() {}
void InitAttackTroopFlagAll() {}
void FreeAttackTroopFlagAll() {}
bool LoadWorldMapDataFromFile() { return false; }
bool Load() { return false; }
void LoadRecord() {}
int GetCastleRuleCount() { return 0; }

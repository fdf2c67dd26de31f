#pragma once
// The game's calls to its host (store, leaderboard, account service, analytics,
// game-state notices) and the host's events into the game (pause, resume, sound,
// back key, gifts, save deletion).

#include <cstdint>

// Calls to the host.
int M_GetLanguageCode();
int M_GetCountry();
const char* M_GetVersion();
const char* M_GetUDID();
int64_t M_GetTimeSec();
int M_GetPlatform();
void M_PlayGame();
void M_ResetGame();
void M_ShowNews();
void M_HideNews();
void M_ShowBanner(int n);
void M_HideBanner();
void M_ShowExitWindow();
void M_UpdateReview();
void M_OpenReview();
void M_Rank_PostScore(int score, int board);
void M_Rank_Show();
int QRV_doPlayLog(const char* category, int stageIndex, int gold, int goldChange, int food, int foodChange,
                  int crystal, int crystalChange, float value, int score, int extra, int military, int playSeconds,
                  const char* reason);
void MIAP_Request(const char* productId);
int MIAP_GetResult();
void MIAP_StartStore();
void MIAP_EndStore();
void M_Facebook_Ilike();
void M_OpenURL(const char* address);
void M_Vok_Open();
int M_Vok_CheckLogin();
int M_Vok_Logout();
const char* M_Vok_GetUserID();
void M_Vok_BackupSaveData(const char* fileName);
int M_Vok_CheckSaveData();
int M_Vok_GetResultCheckSaveData();
int M_Vok_GetResultBackupSaveData();
void M_Vok_RestoreSaveData(const char* fileName);
int M_Vok_GetResultRestoreSaveData();
void M_UpdateGameStateSec(int state);
void M_UpdateGameState(int state);
void M_TouchGameState(int state, int key);
void M_StartGameState(int state);
void M_FinishGameState(int state);
void M_StartGamePlayState(int battleState);
void M_FinishGamePlayState(int battleState);
void M_Tapjoy_Connect();
void M_Tapjoy_Show();
int M_Tapjoy_GetPoint();
void M_Tapjoy_SendPoint(int n);
void ShowArchboard();
void ShowLeaderboard();

// Events from the host.
void M_PauseGame();
void M_ResumeGame();
void M_PressedBackButton();
void M_ExitGame();

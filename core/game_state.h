#pragma once
// The game-state machine: seven game states, each a row of handlers in seven
// tables; the logic tick (Run, 0.2 s), the frame update and draw (Update,
// Render) and the second tick (RunSec). Also the record `g` that the states
// share, and the play record `rec` kept in the record file.

#include <cstdint>

class Unit;
class MenuButton;

enum {
  GAME_STATE_LOGO = 0,
  GAME_STATE_TITLE = 1,
  GAME_STATE_PLAY = 2,
  GAME_STATE_MAP = 3,
  GAME_STATE_STATUS = 4,
  GAME_STATE_SHOP = 5,
  GAME_STATE_EVENT = 6,
  GAME_STATE_COUNT = 7,
};

struct GameRecord {
  int32_t gameState;
  int32_t nextGameState;
  int32_t statePhase;  // 0 init pending, 1 running, 2 finish pending
  int32_t battleState;
  int32_t frameCount;   // logic ticks since the state was set
  int32_t secondCount;  // seconds since the state was set
  uint8_t unitsPaused;
  int32_t stageIndex;
  int32_t loadSlot;
  int32_t battleMode;  // 0 attack, 1 defence, 2 against an army at an enemy territory
  int32_t attackEnemySet;
  Unit* myBaseUnit;
  Unit* enemyBaseUnit;
  int32_t rewardGold;
  int32_t battleTimeTotal;
  int32_t battleTimeLeft;
  int32_t militaryLimit;
  int32_t extraMaxFood;
  int32_t allTroopCommand;
  int32_t selectTroopMode;
  int32_t ownTroopsLost;
  int32_t enemyTroopsKilled;
  int32_t campX, campY;
  uint8_t battlePaused;
  MenuButton* pressedButton;
  int32_t pressKey;
  uint8_t restoredSave;
  uint8_t defensePlaceMode;
  int32_t readySeconds;
  int32_t pendingGold;
};

// The body of the record file: 32 bytes, little-endian.
struct PlayRecord {
  int32_t language;
  uint8_t reserved[24];
  int32_t playSeconds;
};
static_assert(sizeof(PlayRecord) == 32, "the play record is 32 bytes on disk");

extern GameRecord g;
extern PlayRecord rec;

using StateHandler = void (*)();
extern StateHandler pInitState[GAME_STATE_COUNT];
extern StateHandler pFreeState[GAME_STATE_COUNT];
extern StateHandler pRunState[GAME_STATE_COUNT];
extern StateHandler pUpdateState[GAME_STATE_COUNT];
extern StateHandler pRenderState[GAME_STATE_COUNT];
extern StateHandler pTouchState[GAME_STATE_COUNT];
extern StateHandler pTimeSecState[GAME_STATE_COUNT];

void Main();
void InitGameStateFunc();
int SetGameState(int state);
void NextGameState(int state);
int GetGameState();
int GetSubState();
void Run();
void Update();
void Render();
void RunSec();
void InitGame();
void LoadGame(int slot);
void Exit();

/*
 * Moves the game between screens by stepping g.statePhase, and calls the current screen's handlers
 * through tables indexed by g.gameState. NextGameState only marks a change as pending; the next
 * Run frees the old screen, clears the stage and units, initialises the new screen and runs it,
 * all in one tick. Until then Update, Render and RunSec keep serving the old screen.
 * InitGameStateFunc has to fill the tables before any of these can reach a handler.
 */
#include "core/game_state.h"

#include <cstring>

#include "core/key_dispatch.h"
#include "core/pending_services.h"
#include "framework/log.h"
#include "framework/platform/platform.h"
#include "framework/sound.h"
#include "presentation/fx.h"
#include "presentation/sprite_atlas.h"
#include "presentation/stage.h"
#include "world/castle_rule.h"
#include "world/economy.h"
#include "world/enemy_army.h"
#include "world/map_path.h"
#include "world/save_game.h"

GameRecord g;
PlayRecord rec;

StateHandler pInitState[GAME_STATE_COUNT];
StateHandler pFreeState[GAME_STATE_COUNT];
StateHandler pRunState[GAME_STATE_COUNT];
StateHandler pUpdateState[GAME_STATE_COUNT];
StateHandler pRenderState[GAME_STATE_COUNT];
StateHandler pTouchState[GAME_STATE_COUNT];
StateHandler pTimeSecState[GAME_STATE_COUNT];

// A null entry means the screen has no work for that step, as with the update column of the logo
// row.
static void call(StateHandler handler) {
  if (handler) handler();
}

static bool isState(int state) { return state >= 0 && state < GAME_STATE_COUNT; }

void Main() {
  M_AddSpriteFramesWithFile("build.plist");
  M_LoadBGM("bgm_00");
  M_LoadBGM("EpicBattleSequence2_loop");
  // This clears g and the tables, so it has to come before SetGameState, whose values it would
  // otherwise wipe.
  InitGameStateFunc();
  SetGameState(GAME_STATE_LOGO);
  LoadRecord();
}

void InitGameStateFunc() {
  g = GameRecord{};
  StateHandler* tables[] = {pInitState, pFreeState, pRunState, pUpdateState, pRenderState, pTouchState, pTimeSecState};
  for (StateHandler* table : tables) std::memset(table, 0, sizeof(StateHandler) * GAME_STATE_COUNT);

  struct Row {
    int state;
    StateHandler init, free, run, update, render, touch, timeSec;
  };
  const Row rows[] = {
      {GAME_STATE_LOGO, InitLogo, FreeLogo, RunLogo, nullptr, RenderLogo, TouchLogo, nullptr},
      {GAME_STATE_TITLE, InitTitle, FreeTitle, RunTitle, nullptr, RenderTitle, TouchTitle, nullptr},
      {GAME_STATE_PLAY, InitGamePlay, FreeGamePlay, RunGamePlay, UpdateGamePlay, RenderGamePlay, TouchGamePlay,
       TimeSecGamePlay},
      {GAME_STATE_MAP, InitGameMap, FreeGameMap, RunGameMap, nullptr, RenderGameMap, TouchGameMap, TimeSecGameMap},
      {GAME_STATE_STATUS, InitGameStatus, FreeGameStatus, RunGameStatus, nullptr, RenderGameStatus, TouchGameStatus,
       nullptr},
      {GAME_STATE_SHOP, InitGameShop, FreeGameShop, RunGameShop, nullptr, RenderGameShop, TouchGameShop, nullptr},
      {GAME_STATE_EVENT, InitGameEvent, FreeGameEvent, RunGameEvent, nullptr, RenderGameEvent, TouchGameEvent,
       nullptr},
  };
  // The state number in each row picks the slot, so the order of the rows does not matter. A state
  // without a row keeps the null handlers set above.
  for (const Row& row : rows) {
    pInitState[row.state] = row.init;
    pFreeState[row.state] = row.free;
    pRunState[row.state] = row.run;
    pUpdateState[row.state] = row.update;
    pRenderState[row.state] = row.render;
    pTouchState[row.state] = row.touch;
    pTimeSecState[row.state] = row.timeSec;
  }
  InitUnitArray();
}

// Switches at once and leaves the phase at 0, so the next Run initialises the state without
// calling the free handler of the one it replaces. Use NextGameState when the old screen must be
// freed.
int SetGameState(int state) {
  g.gameState = state;
  g.nextGameState = state;
  g.statePhase = 0;
  g.frameCount = 0;
  g.secondCount = 0;
  return state;
}

void NextGameState(int state) {
  // Phase 2 also makes TouchEvent ignore screen input until the change is done.
  g.statePhase = 2;
  g.nextGameState = state;
  g.frameCount = 0;
  g.secondCount = 0;
  M_FinishGameState(g.gameState);
}

int GetGameState() { return g.gameState; }

int GetSubState() { return g.gameState; }

void Run() {
  if (g.statePhase == 2) {
    if (isState(g.gameState)) call(pFreeState[g.gameState]);
    ClearZorvStage();
    RemoveAllUnitArray();
    InitUnitArray();
    // The target is read after the free handler has run, because that handler may replace it.
    // Asked to go from the shop to the title, FreeGameShop calls SetGameState(GAME_STATE_MAP), so
    // nextGameState is 3 here and the map opens.
    g.gameState = g.nextGameState;
    g.statePhase = 0;
  }
  // This is a separate test and not an else, so a finished change falls straight through to the
  // init of the new screen in the same tick.
  if (g.statePhase == 0) {
    if (isState(g.gameState)) call(pInitState[g.gameState]);
    g.statePhase = 1;
    M_StartGameState(g.gameState);
  }
  if (isState(g.gameState)) call(pRunState[g.gameState]);
  g.frameCount += 1;

  CheckPlayEvent();
  UpdateBuyCashItem();
  UpdateCheckSaveData();
  UpdateBackupSaveData();
  UpdateRestoreSaveData();
  M_UpdateGameState(g.gameState);
  M_UpdateFX();

  // The device back key is handled as an ordinary key at the end of a tick.
  if (mg.backPressed) {
    // TouchButton runs the whole touch dispatch, so popups get the back key before the screen
    // does. Clearing the flag afterwards makes one press fire once.
    TouchButton("KEY_BACK");
    mg.backPressed = 0;
  }
}

void Update() {
  if (isState(g.gameState)) call(pUpdateState[g.gameState]);
  UpdatePlayEvent();
}

void Render() {
  if (isState(g.gameState)) call(pRenderState[g.gameState]);
}

void RunSec() {
  if (isState(g.gameState)) call(pTimeSecState[g.gameState]);
  // The economy runs on every screen but the logo and the title.
  if (g.gameState > GAME_STATE_TITLE) DoEconomySec();
  g.secondCount += 1;
  // Play time counts on every screen, the logo and title included, unlike the economy above.
  rec.playSeconds += 1;
  M_UpdateGameStateSec(g.gameState);
}

void InitGame() {
  InitMyCardDeck();
  InitInventorySystem();
  InitEconomy();
  InitTurn();
  InitAttackTroopFlagAll();
  InitUnitUpgrade();
  InitEvent();
  g.stageIndex = 0;
  g.battleState = 1;
}

void LoadGame(int) {
  // The defaults go in first, so whatever the loading steps below do not set keeps its starting
  // value.
  InitGame();
  MLog1("LoadGame1: __castleRuleArray->count() = %d", GetCastleRuleCount());
  LoadWorldMapDataFromFile();
  MLog1("LoadGame2: __castleRuleArray->count() = %d", GetCastleRuleCount());
  Load();
  MLog1("LoadGame3: __castleRuleArray->count() = %d", GetCastleRuleCount());
}

void Exit() {
  M_RemoveSpriteFramesWithFile("build.plist");
  FreeUnitArray();
  FreeAttackTroopFlagAll();
}

// The order in which the state machine calls its handlers and services.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/game_state.h"
#include "framework/platform/platform_services.h"
#include "presentation/stage.h"
#include "tests/support/recording_platform.h"

namespace {

// Small handlers append their names to this shared list, while a recording platform logs the
// service events. The fixture installs the handlers for states 0 and 3, and the tests then drive
// Run, RunSec and Update by hand. Comparing both logs with the expected sequences proves the order
// of calls, so a test clears them once the part it does not care about is over.
std::vector<std::string> calls;

void InitA() { calls.push_back("init0"); }
void RunA() { calls.push_back("run0"); }
void FreeA() { calls.push_back("free0"); }
void InitB() { calls.push_back("init3"); }
void RunB() { calls.push_back("run3"); }
void FreeB() { calls.push_back("free3"); }
void SecB() { calls.push_back("sec3"); }
void TouchA() { calls.push_back("touch0"); }

class StateMachine : public ::testing::Test {
 protected:
  // InitGameStateFunc fills the handler tables, so it has to run before the recorders are put in
  // or it would replace them. SetGameState comes last and leaves state 0 waiting for its init on
  // the first tick.
  void SetUp() override {
    calls.clear();
    InitLayerAll();
    SetPlatformServices(&platform);
    InitGameStateFunc();
    pInitState[0] = InitA;
    pRunState[0] = RunA;
    pFreeState[0] = FreeA;
    pTouchState[0] = TouchA;
    pInitState[3] = InitB;
    pRunState[3] = RunB;
    pFreeState[3] = FreeB;
    pTimeSecState[3] = SecB;
    rec = PlayRecord{};
    mg.backPressed = 0;
    SetGameState(0);
  }
  // The platform is a member and dies with the test, so the global pointer to it must be cleared
  // first.
  void TearDown() override { SetPlatformServices(nullptr); }

  RecordingPlatform platform;
};

TEST_F(StateMachine, FirstTickRunsInitThenRun) {
  ::Run();
  EXPECT_EQ(calls, (std::vector<std::string>{"init0", "run0"}));
  EXPECT_EQ(g.statePhase, 1);
  EXPECT_EQ(g.frameCount, 1);
  EXPECT_EQ(platform.events, (std::vector<std::string>{"start 0", "update 0"}));
}

TEST_F(StateMachine, NextGameStateFreesClearsAndInitsOnTheNextTick) {
  ::Run();
  calls.clear();
  platform.events.clear();
  NextGameState(3);
  // Phase 1 is a running state and phase 2 a requested switch; the state number itself has not
  // moved yet.
  EXPECT_EQ(g.statePhase, 2);
  EXPECT_EQ(g.gameState, 0) << "the switch waits for the next tick";
  ::Run();
  EXPECT_EQ(calls, (std::vector<std::string>{"free0", "init3", "run3"}));
  EXPECT_EQ(g.gameState, 3);
  EXPECT_EQ(platform.events, (std::vector<std::string>{"finish 0", "start 3", "update 3"}));
}

TEST_F(StateMachine, TwoSwitchesBeforeATickTheSecondWins) {
  ::Run();
  calls.clear();
  platform.events.clear();
  NextGameState(3);
  NextGameState(1);
  ::Run();
  EXPECT_EQ(g.gameState, 1);
  // The free handler runs once, at the tick, although each request reports its own "finish 0".
  // State 1 has no recorder, so its handlers leave no trace in this list.
  EXPECT_EQ(calls, (std::vector<std::string>{"free0"}));
  EXPECT_EQ(platform.events, (std::vector<std::string>{"finish 0", "finish 0", "start 1", "update 1"}));
}

TEST_F(StateMachine, NextGameStateToTheSameStateReinitialisesIt) {
  ::Run();
  calls.clear();
  NextGameState(0);
  ::Run();
  EXPECT_EQ(calls, (std::vector<std::string>{"free0", "init0", "run0"}));
}

TEST_F(StateMachine, SetGameStateSkipsTheFreeHandler) {
  ::Run();
  calls.clear();
  SetGameState(3);
  ::Run();
  EXPECT_EQ(calls, (std::vector<std::string>{"init3", "run3"}));
}

TEST_F(StateMachine, LeavingStatusOrShopAlwaysLandsOnTheWorldMap) {
  InitGameStateFunc();  // the real handlers of the troop-status and shop screens
  for (int from : {GAME_STATE_STATUS, GAME_STATE_SHOP}) {
    SetGameState(from);
    ::Run();
    // The request names GAME_STATE_PLAY on purpose: ending up on the map shows that the requested
    // target is overridden.
    NextGameState(GAME_STATE_PLAY);
    ::Run();
    EXPECT_EQ(g.gameState, GAME_STATE_MAP) << "from state " << from;
  }
}

TEST_F(StateMachine, CountersRestartOnASwitchButPlaySecondsNeverReset) {
  ::Run();
  SetGameState(3);
  ::Run();
  RunSec();
  RunSec();
  EXPECT_EQ(g.secondCount, 2);
  NextGameState(0);
  // The counters drop to 0 with the request itself, before the tick that carries out the switch.
  EXPECT_EQ(g.secondCount, 0);
  EXPECT_EQ(g.frameCount, 0);
  ::Run();
  RunSec();
  // Two seconds in state 3 and one in state 0 add up to 3.
  EXPECT_EQ(rec.playSeconds, 3);
}

TEST_F(StateMachine, SecondTickRunsTheStateHandlerOnlyWhereThereIsOne) {
  ::Run();
  // State 0 has no recorder for seconds, so this call adds nothing to the list.
  RunSec();
  SetGameState(3);
  ::Run();
  RunSec();
  EXPECT_EQ(calls, (std::vector<std::string>{"init0", "run0", "init3", "run3", "sec3"}));
  EXPECT_EQ(platform.events.back(), "sec 3");
}

TEST_F(StateMachine, BackKeyBecomesKeyBackAtTheEndOfTheNextTick) {
  ::Run();
  calls.clear();
  mg.backPressed = 1;
  ::Run();
  EXPECT_EQ(mg.backPressed, 0);
  // The key arrives as a touch dispatch after the run handler, with its code in pressKey and the
  // flag already used up.
  EXPECT_EQ(calls, (std::vector<std::string>{"run0", "touch0"}));
  EXPECT_EQ(g.pressKey, 2);
}

TEST_F(StateMachine, UpdateAndRenderKeepCallingTheOldStateUntilTheSwitch) {
  int updates = 0;
  // The lambda below captures nothing, so it can serve as a plain function pointer, and reaches
  // the local count through this static pointer. It is assigned in a separate statement because a
  // static initialiser would run only once.
  static int* counter;
  counter = &updates;
  ::Run();
  pUpdateState[0] = [] { ++*counter; };
  NextGameState(3);
  Update();
  EXPECT_EQ(updates, 1);
  ::Run();
  Update();
  EXPECT_EQ(updates, 1);
}

}  // namespace

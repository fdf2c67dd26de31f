#pragma once
// A headless run of the world model: a scripted player (training, research,
// development, battles won and lost) against enemy territories that prepare
// and send armies, second by second, with a save and a fresh load every
// simulated minute that must give back exactly the state that was saved.
#include <cstdio>
#include <string>

struct WorldSimOptions {
    int hours = 10;
    int saveEverySeconds = 60;  // 0: never
    unsigned seed = 1;
    std::string writableDir;  // empty: a fresh temporary directory
    // The packaged asset tree whose databases and world map are played; empty:
    // the built-in scenario (tools/worldsim/scenario.cpp).
    std::string assetsDir;
    FILE* out = stdout;    // the hourly report
    bool verbose = false;  // the game's own log lines too
};

struct WorldSimResult {
    int seconds = 0;
    int saves = 0;
    int loads = 0;
    int mismatches = 0;  // loads that did not give back the saved state
    int armiesLaunched = 0;
    int territoriesConquered = 0;
    int territoriesLost = 0;
    int trainingsQueued = 0;
    int researchesStarted = 0;
    int unitCards = 0;
    int upgrades = 0;
    int developments = 0;
};

// Returns false when the run could not start (no data) or lost data.
bool RunWorldSim(const WorldSimOptions& options, WorldSimResult* result);

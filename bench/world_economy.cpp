// The world model: one economy second over 200 territories (production,
// development, repair, siege and the enemy's decisions), and a full save of
// that world followed by its load.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include <unistd.h>

#include "battle/field/unit_db.h"
#include "core/game_state.h"
#include "engine/file_utils.h"
#include "engine/log.h"
#include "world/castle_db.h"
#include "world/castle_rule.h"
#include "world/economy.h"
#include "world/enemy_army.h"
#include "world/map_path.h"
#include "world/production.h"
#include "world/save_game.h"

namespace {

// Must stay even and well above twice the number of armies, because the armies use stages 2 to 81.
constexpr int kTerritories = 200;
constexpr int kArmies = 40;
// Work that never finishes while the benchmark runs, so every second does the same.
constexpr int kForever = 1 << 30;

// Fills the two databases with the least the world needs: six territory kinds at level 1 and a
// single unit.
void FillDatabases() {
    // The library may call a benchmark function several times while it settles on an iteration
    // count, so records of the previous call are cleared first.
    std::memset(__stCastleDB, 0, sizeof __stCastleDB);
    const int classes[] = {CASTLE_CLASS_CASTLE, CASTLE_CLASS_FARM,    CASTLE_CLASS_VILLAGE,
                           CASTLE_CLASS_FORTRESS, CASTLE_CLASS_FACTORY, CASTLE_CLASS_CITY};
    int n = 0;
    for (int kind = 1; kind <= 6; kind++) {
        _CASTLEDB& r = __stCastleDB[n++];
        std::snprintf(r.name, sizeof r.name, "kind%d", kind);
        r.uniqID = kind;
        r.level = 1;
        r.castleClass = classes[kind - 1];
        r.warehouse = 50;
        r.foodGain = 5;
        r.foodSeconds = 10;
        r.goldGain = 20;
        r.maxHitPoint = kForever;
        // Given in minutes, so the limit is divided by 60: the value in seconds then still fits in
        // an int, while 60 times the full limit would not.
        r.attackMinutes = kForever / 60;
        r.upgradeMinutes = kForever / 60;
    }
    __CaslteDBCnt = n;
    std::memset(stUnitDB, 0, sizeof stUnitDB);
    std::snprintf(stUnitDB[0].name, sizeof stUnitDB[0].name, "soldier");
    stUnitDB[0].uniqID = 1;
    stUnitDB[0].level = 1;
}

// Every kind of work the economy second runs: half the map the player's
// (besieged, repairing, developing, training, idle), half the enemy's
// (preparing against a linked territory of the player's), and armies marching.
void BuildWorld() {
    engine::setLogToStderr(false);
    // mkdtemp replaces the X characters in place, so this has to be a writable array and not a
    // pointer to a literal.
    char pattern[] = "/tmp/varnholt_bench_world_XXXXXX";
    if (const char* dir = mkdtemp(pattern)) engine::FileUtils::instance().setWritablePath(std::string(dir) + "/");
    // Comes before the setup calls, so that it cannot wipe what they put into the global state.
    std::memset(&g, 0, sizeof g);
    g.gameState = GAME_STATE_MAP;
    FillDatabases();
    InitEconomy();
    InitAttackTroopFlagAll();
    InitMapPahtList();
    SetScore(1000);
    for (int i = 0; i < kTerritories; i++) {
        auto rule = std::make_unique<CastleRule>();
        _CASTLERULESTATE& s = rule->state;
        s.stageIndex = i + 1;
        s.uniqID = 1 + i % 6;
        s.level = 1;
        s.whos = i % 2 == 0 ? WHOS_PLAYER : WHOS_ENEMY;
        s.x = static_cast<float>(i % 20) * 40;
        s.y = static_cast<float>(i / 20) * 40;
        // Stage numbers start at 1, so territory i is stage i + 1 and its neighbours are i and i +
        // 2. Stage 5 links to 4 and 6, both the enemy's because owners alternate. At the two ends
        // both links name the one neighbour there is.
        s.links[0] = i > 0 ? i : i + 2;
        s.links[1] = i + 2 <= kTerritories ? i + 2 : i;
        if (s.whos == WHOS_PLAYER) {
            // Player territories have an even i, so the cases 0, 2, 4 and 6 take 20 territories
            // each and the remaining 20 stay idle.
            switch (i % 10) {
                // The besieger is the next stage, which belongs to the enemy: stage 1 is attacked
                // by stage 2.
                case 0: s.attackedBy = i + 2; break;
                case 2: s.damage = kForever; break;
                case 4: s.developSecondsLeft = kForever; break;
                case 6: s.productSlots[0] = {SLOT_TRAINING, 1, 0, kForever, 8}; break;
                default: break;
            }
        }
        __castleRuleArray.push_back(std::move(rule));
    }
    for (int i = 0; i < kArmies; i++) {
        // Even stages are the enemy's and odd ones the player's, so each army marches from an
        // enemy territory to the next one of the player's. The last goes from 80 to 81.
        AddAttackTroopFlag(2 * i + 2, 2 * i + 3);
        auto path = std::make_unique<mappath>();
        path->set(2 * i + 2);
        path->state.toStage = 2 * i + 3;
        // The points lie 4 apart on a straight line, with a separate line for each army.
        for (int p = 0; p < 16; p++) path->addPoint(static_cast<float>(p) * 4, static_cast<float>(i));
        __mapPathList.push_back(std::move(path));
    }
}

// Must follow BuildWorld, since the territories, flags and paths are global and would otherwise be
// added to by the next benchmark.
void TearDownWorld() {
    FreeAttackTroopFlagAll();
    FreeMapPathList();
    FreeCastleRule();
    std::string command = "rm -rf '" + engine::FileUtils::instance().writablePath() + "'";
    (void)std::system(command.c_str());
    engine::setLogToStderr(true);
}

void BM_EconomySecond200Territories(benchmark::State& state) {
    BuildWorld();
    for (auto _ : state) {
        // One call is one second of game time. The long-running work stays unfinished, so later
        // rounds have about as much to do as the first.
        DoEconomySec();
        benchmark::DoNotOptimize(g.pendingGold);
    }
    TearDownWorld();
}
BENCHMARK(BM_EconomySecond200Territories);

void BM_SaveAndLoad200Territories(benchmark::State& state) {
    BuildWorld();
    for (auto _ : state) {
        Save();
        // Loading follows each save, so the next round saves the world that was just read back.
        benchmark::DoNotOptimize(Load());
    }
    // Read before the teardown, which frees the territories being counted.
    state.counters["territories"] = GetCastleRuleCount();
    TearDownWorld();
}
BENCHMARK(BM_SaveAndLoad200Territories)->Unit(benchmark::kMillisecond);

}  // namespace

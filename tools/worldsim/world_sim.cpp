/*
 * Drives the world model second by second without a screen, with a scripted player who trains,
 * researches, develops, defends and attacks. Setup loads the content and a new game, then each
 * simulated second runs either the map or a battle, depending on the global game state. Between
 * map seconds the game is saved, loaded again and compared byte for byte with its state before the
 * save. Counters are collected in the caller's result, partly by listening to the model's log
 * lines and notices. The model lives in globals, so teardown has to free them and detach those
 * listeners before the simulation object goes away.
 */
#include "world_sim.h"

#include <cstdlib>
#include <cstring>
#include <random>
#include <vector>

#include <unistd.h>

#include "battle/field/unit_db.h"
#include "core/game_state.h"
#include "engine/director.h"
#include "engine/file_utils.h"
#include "engine/log.h"
#include "engine/ref.h"
#include "presentation/dialogs.h"
#include "scenario.h"
#include "world/castle_db.h"
#include "world/castle_rule.h"
#include "world/economy.h"
#include "world/enemy_army.h"
#include "world/map_path.h"
#include "world/production.h"
#include "world/save_game.h"
#include "world/world_notice.h"

namespace {

// Everything a save must give back, as stored bytes.
std::vector<uint8_t> Snapshot() {
    // The parts are simply appended in array order, so a territory or army that is lost, added or
    // moved to another position after loading also shows as a difference.
    std::vector<uint8_t> bytes;
    auto put = [&](const void* p, size_t n) {
        const uint8_t* b = static_cast<const uint8_t*>(p);
        bytes.insert(bytes.end(), b, b + n);
    };
    uint8_t stored[kEcoStoredSize];
    EncodeEcoStored(stored);
    put(stored, sizeof stored);
    uint8_t rule[kCastleRuleStateSize];
    for (auto& r : __castleRuleArray) {
        EncodeCastleRuleState(r->state, rule);
        put(rule, sizeof rule);
    }
    uint8_t flag[kAttackTroopFlagSize];
    for (auto& f : __attackTroopFlagArray) {
        EncodeAttackTroopFlagState(f->state, flag);
        put(flag, sizeof flag);
    }
    return bytes;
}

// Whether the unit table has a row of that type (without the lookup's log line).
bool HasUnitType(int uniqID) {
    if (uniqID <= 0) return false;
    for (const _UNITDB& unit : stUnitDB) {
        if (unit.name[0] != '\0' && unit.uniqID == uniqID) return true;
    }
    return false;
}

// The ids a territory's row lists (trained units, researched units or items)
// whose required level the territory has reached.
std::vector<int> ListedIds(const CastleRule* rule, const _CASTLEDB* row) {
    std::vector<int> ids;
    for (const _TRAINUNIT& pair : row->trainUnits) {
        if (pair.unitID > 0 && pair.level <= rule->state.level) ids.push_back(pair.unitID);
    }
    return ids;
}

// Counts up to the first empty slot, so anything behind a gap would not be counted.
int QueuedSlots(const _CASTLERULESTATE& s) {
    int queued = 0;
    while (queued < kProductSlotCount && s.productSlots[queued].slotType != SLOT_EMPTY) queued++;
    return queued;
}

class Simulation {
public:
    // Keeps references to the options and the result, so both must outlive the object.
    Simulation(const WorldSimOptions& options, WorldSimResult* result)
        : options_(options), result_(*result), random_(options.seed) {}

    bool setUp();
    void run();
    void tearDown();

private:
    bool loadContent();
    void second();
    void mapSecond();
    void playerActs();
    void workTerritory(CastleRule* rule, const _CASTLEDB* row);
    void startBattle(int stage, int mode, int seconds);
    void endBattle();
    void openMap();
    void saveAndReload();
    void report(int hour);
    // The remainder is 0 to 99, so 80 is met by 0 to 79. Every call draws a number, and adding or
    // reordering calls changes the course of a run with the same seed.
    bool chance(int percent) { return static_cast<int>(random_() % 100) < percent; }
    template <typename T>
    T pick(const std::vector<T>& from) {
        // The list must not be empty, or the remainder would divide by zero; the callers test for
        // that first.
        return from[random_() % from.size()];
    }

    const WorldSimOptions& options_;
    WorldSimResult& result_;
    std::mt19937 random_;
    std::string writable_;
    bool ownWritable_ = false;
    int now_ = 0;
    // A reload that fell due while a battle was fought waits for the map.
    bool reloadDue_ = false;
    // The battle being fought, when not on the map.
    int battleStage_ = 0, battleMode_ = 0, battleEnds_ = 0, battleStarts_ = 0;
    // The second at which a siege was first noticed, by the low 8 bits of the stage index. Zero
    // can mean no siege because the clock starts at 1.
    int besiegedSince_[256] = {};
};

bool Simulation::setUp() {
    writable_ = options_.writableDir;
    if (writable_.empty()) {
        // mkdtemp writes the generated name into this array, so it has to be a modifiable buffer
        // and not a pointer to a literal.
        char pattern[] = "/tmp/varnholt_worldsim_XXXXXX";
        const char* dir = mkdtemp(pattern);
        if (!dir) return false;
        writable_ = std::string(dir) + "/";
        ownWritable_ = true;
    }
    // Set before the content is loaded, because the scenario writes its map into the writable
    // directory.
    engine::FileUtils::instance().setWritablePath(writable_);
    engine::setLogSink([this](const std::string& line) {
        // Launched armies are counted by the beginning of their log line, so rewording that line
        // in the model would leave the counter at 0.
        if (line.rfind("AddAttackTroopFlag:", 0) == 0) result_.armiesLaunched++;
        if (options_.verbose) std::fprintf(stderr, "%s\n", line.c_str());
    });
    engine::setLogToStderr(false);
    SetWorldNoticeListener([this](WorldNotice notice, const char* text, int) {
        // Developments and lost territories are told from other toasts and talks by their exact
        // text, which must stay identical to what the rules send.
        if (notice == WORLD_UNIT_CARD) result_.unitCards++;
        if (notice == WORLD_UNIT_UPGRADE) result_.upgrades++;
        if (notice == WORLD_TOAST && std::strcmp(text, "개발이 완료되었습니다.") == 0) result_.developments++;
        if (notice == WORLD_TALK && std::strcmp(text, "성이 적에게 함락되었습니다!!") == 0) result_.territoriesLost++;
    });

    // The global game state and record start from zero, so nothing from an earlier run in the same
    // process carries over into these two.
    std::memset(&g, 0, sizeof g);
    std::memset(&rec, 0, sizeof rec);
    if (!loadContent()) return false;
    LoadGame(0);
    CastleRule* home = GetCastleRuleByStageIndex(kHomeStageIndex);
    // The script acts on the home territory by its fixed index, so a map without one owned by the
    // player is refused here.
    if (!home || home->state.whos != WHOS_PLAYER) {
        std::fprintf(options_.out, "worldsim: the world map has no home territory (stage index 2)\n");
        return false;
    }
    openMap();
    return true;
}

// The databases as the logo screen loads them, or the scenario's.
bool Simulation::loadContent() {
    if (options_.assetsDir.empty()) {
        FillScenarioDatabases();
        WriteScenarioMap();
        return true;
    }
    engine::FileUtils::instance().setAssetRoot(options_.assetsDir);
    LoadUnitDBAll();
    // The result of the unit load is not returned here, so looking for unit type 1 stands in as
    // the test that the table was filled.
    if (!LoadCastleDBAll() || !HasUnitType(1)) {
        std::fprintf(options_.out, "worldsim: no castle or unit table under %s (build the assets first)\n",
                     options_.assetsDir.c_str());
        return false;
    }
    return true;
}

// Also runs after a setup that failed halfway, to remove the temporary directory and the listeners
// it may already have installed.
void Simulation::tearDown() {
    // The talks and toasts the rules opened, and the engine's caches.
    ResetDialogs();
    engine::Director::reset();
    engine::AutoreleasePool::drain();
    // The listener and the log sink both capture this object and must be gone before it is
    // destroyed.
    SetWorldNoticeListener(nullptr);
    engine::setLogSink(nullptr);
    engine::setLogToStderr(true);
    FreeAttackTroopFlagAll();
    FreeMapPathList();
    FreeCastleRule();
    // Only a directory made by setUp is removed; one named by the caller keeps its files.
    if (ownWritable_) {
        std::string command = "rm -rf '" + writable_ + "'";
        (void)std::system(command.c_str());
    }
}

void Simulation::run() {
    const int total = options_.hours * 3600;
    report(0);
    // Counting from 1 to the total makes second 3600 the end of hour 1, and 10 hours are 36000
    // rounds.
    for (now_ = 1; now_ <= total; now_++) {
        second();
        result_.seconds = now_;
        if (now_ % 3600 == 0) report(now_ / 3600);
    }
}

void Simulation::second() {
    // Only a flag is set, so several due times within one battle lead to one reload. With a save
    // every 60 seconds and a 90-second battle begun at 480, those of 480 and 540 wait until the
    // battle ends at 575, and the save comes at 576.
    if (options_.saveEverySeconds > 0 && now_ % options_.saveEverySeconds == 0) reloadDue_ = true;
    if (g.gameState == GAME_STATE_MAP) {
        mapSecond();
        // A battle the player just started is saved when it ends.
        if (g.gameState == GAME_STATE_MAP && reloadDue_) saveAndReload();
    } else {
        // A battle: ready for five seconds, then fought.
        g.battleState = now_ - battleStarts_ >= 5 ? 3 : 1;
        // The economy runs on during a battle, but the armies on the map do not move, as
        // RunTroopFlag is called only in map seconds.
        DoEconomySec();
        if (now_ >= battleEnds_) endBattle();
    }
    rec.playSeconds += 1;
    // What the rules' talks and toasts made for one frame goes as a frame ends.
    engine::AutoreleasePool::drain();
}

void Simulation::mapSecond() {
    // Five logic ticks move the armies, then the economy second.
    for (int t = 0; t < 5; t++) RunTroopFlag();
    DoEconomySec();
    playerActs();
}

void Simulation::playerActs() {
    for (size_t i = 0; i < __castleRuleArray.size(); i++) {
        CastleRule* rule = __castleRuleArray[i].get();
        _CASTLERULESTATE& s = rule->state;
        _CASTLEDB* row = GetCastleRuleDB(rule);
        if (s.whos != WHOS_PLAYER || !row) continue;
        workTerritory(rule, row);

        // Defend a territory besieged for twenty seconds, more often than not.
        int& since = besiegedSince_[s.stageIndex & 255];
        if (s.attackedBy == 0) {
            since = 0;
        } else if (since == 0) {
            since = now_;
        } else if (now_ - since == 20 && chance(80)) {
            startBattle(s.stageIndex, 1, 45);
            // The game is in a battle now, so the remaining map actions of this second must not
            // run, least of all the one that could start another battle.
            return;
        }
    }
    // Now and then a cancelled training, an instant repair.
    if (now_ % 420 == 0) {
        CastleRule* home = GetCastleRuleByStageIndex(kHomeStageIndex);
        if (home && home->state.productSlots[1].slotType != SLOT_EMPTY) DeleteProductCardDeck(kHomeStageIndex, 1, true);
    }
    if (now_ % 300 == 0) {
        for (auto& rule : __castleRuleArray) {
            if (rule->state.whos == WHOS_PLAYER && rule->state.damage > 0 && rule->state.attackedBy == 0) {
                // FinishCastleMenu takes no argument, so the territory to repair is selected
                // through the global stage index. One repair per round is enough, hence the break.
                g.stageIndex = rule->state.stageIndex;
                FinishCastleMenu();
                break;
            }
        }
    }
    // Every eight minutes a battle for a reachable enemy territory.
    if (now_ % 480 == 0) {
        std::vector<int> targets;
        for (auto& rule : __castleRuleArray) {
            if (rule->state.whos == WHOS_ENEMY && CanCastleRuleLinkFindByStageIndex(rule->state.stageIndex))
                targets.push_back(rule->state.stageIndex);
        }
        if (!targets.empty()) {
            int stage = pick(targets);
            // Mode 2 is chosen when an army flag is found for the target, otherwise mode 0. Only a
            // victory in mode 0 is counted as a conquest by endBattle.
            startBattle(stage, GetAttackTroopFlag(stage) ? 2 : 0, 90);
        }
    }
}

// What the player does with one own territory, by what its class offers:
// training, troop or magic research, market activity, development.
void Simulation::workTerritory(CastleRule* rule, const _CASTLEDB* row) {
    _CASTLERULESTATE& s = rule->state;
    const int castleClass = row->castleClass;
    const std::vector<int> listed = ListedIds(rule, row);

    const bool trains = castleClass == CASTLE_CLASS_CASTLE || castleClass == CASTLE_CLASS_FORTRESS ||
                        castleClass == CASTLE_CLASS_NEST;
    // Every 15 seconds at most one unit is added, and only while fewer than three slots are
    // filled.
    if (trains && now_ % 15 == 0 && QueuedSlots(s) < 3) {
        std::vector<int> units;
        for (int id : listed) {
            if (HasUnitType(id) && CanTrainUnitInCastleRule(rule, id)) units.push_back(id);
        }
        if (!units.empty()) {
            ProductMyCardDeck(s.stageIndex, pick(units));
            result_.trainingsQueued++;
        }
    }
    // Research needs an empty first slot. Training comes first, so a fortress that has just queued
    // a unit at second 60, where both intervals meet, skips its research.
    if (now_ % 20 == 0 && s.productSlots[0].slotType == SLOT_EMPTY && !listed.empty()) {
        const int id = pick(listed);
        // What a listed id means depends on the class: here it must be a unit type, while the
        // other classes pass it on as magic or market research.
        if ((castleClass == CASTLE_CLASS_FORTRESS || castleClass == CASTLE_CLASS_FACTORY) && HasUnitType(id)) {
            ResearchCardDeck(s.stageIndex, id);
        } else if (castleClass == CASTLE_CLASS_LABORATORY || castleClass == CASTLE_CLASS_TOWER) {
            ResearchMagicCardDeck(s.stageIndex, id);
        } else if (castleClass == CASTLE_CLASS_CITY) {
            ResearchMarketCardDeck(s.stageIndex, id);
        }
        // The slot was empty before, so finding it filled shows that the research was really
        // accepted.
        if (s.productSlots[0].slotType != SLOT_EMPTY) result_.researchesStarted++;
    }
    // Develop what is idle and affordable twice over.
    if (now_ % 60 == 30 && s.developSecondsLeft == 0 && s.attackedBy == 0 && s.damage == 0 &&
        row->upgradeMinutes > 0 && GetGold() >= 2 * row->upgradeGold && GetCristal() >= row->upgradeCrystal) {
        UpgradeCastleRule(s.stageIndex);
    }
}

// Stage and mode are kept in members as well as in the globals, so that endBattle can put them
// back whatever the globals hold by then.
void Simulation::startBattle(int stage, int mode, int seconds) {
    g.stageIndex = stage;
    g.battleMode = mode;
    g.gameState = GAME_STATE_PLAY;
    g.battleState = 1;
    battleStage_ = stage;
    battleMode_ = mode;
    battleStarts_ = now_;
    // The 5 seconds of getting ready come on top: a defence of 45 seconds begun at 100 ends at
    // 150.
    battleEnds_ = now_ + 5 + seconds;
}

void Simulation::endBattle() {
    g.stageIndex = battleStage_;
    g.battleMode = battleMode_;
    g.battleState = 4;
    if (chance(70)) {
        IncreaseScore(60);
        IncreaseGold(150, false);
        // A territory without a castle row brings no crystals, but the victory still counts.
        if (_CASTLEDB* row = GetCastleDBByStageIndex(battleStage_)) IncreaseCristal(row->victoryCrystal);
        if (battleMode_ == 0) result_.territoriesConquered++;
        SetVictory();
    } else {
        SetDefeat();
    }
    openMap();
    UpdateStageReward();
}

// The world map opens: capacity, armies shown and restarted.
void Simulation::openMap() {
    g.gameState = GAME_STATE_MAP;
    UpdateResourceAll();
    UpdateAttackTroopFlag();
}

void Simulation::saveAndReload() {
    reloadDue_ = false;
    // Taken before saving, so a change that Save itself made to the state would also be reported.
    const std::vector<uint8_t> before = Snapshot();
    Save();
    result_.saves++;
    // The selected territory is carried across the load by hand, as it is not part of the compared
    // bytes.
    const int stage = g.stageIndex;
    // A fresh start of the game from the files alone.
    LoadGame(0);
    result_.loads++;
    g.stageIndex = stage;
    // Compared before openMap, whose updates of resources and armies could otherwise blur the
    // comparison.
    if (Snapshot() != before) {
        result_.mismatches++;
        std::fprintf(options_.out, "!! %d s: the loaded game differs from the saved one\n", now_);
    }
    openMap();
}

// Stocks, territories, armies and queued slots are the values of this moment; the other columns
// are totals since the start.
void Simulation::report(int hour) {
    int queued = 0;
    for (auto& rule : __castleRuleArray) {
        if (rule->state.whos == WHOS_PLAYER) queued += QueuedSlots(rule->state);
    }
    std::fprintf(options_.out,
                 "hour %2d: gold %6d food %4d/%-4d crystals %4d score %5d | territories %2d own %2d enemy | "
                 "armies %d (launched %3d) | queued %2d trained %3d researched %2d/%2d developed %2d | won %2d "
                 "lost %2d | saves %3d loads %3d mismatches %d\n",
                 hour, GetGold(), GetFood(), GetMaxFood(), GetCristal(), GetScore(),
                 GetCastleRule_Total(WHOS_PLAYER), GetCastleRule_Total(WHOS_ENEMY),
                 static_cast<int>(__attackTroopFlagArray.size()), result_.armiesLaunched, queued, result_.unitCards,
                 result_.upgrades, result_.researchesStarted, result_.developments, result_.territoriesConquered,
                 result_.territoriesLost, result_.saves, result_.loads, result_.mismatches);
    // Flushed every hour, so a long run shows its progress even when the output goes to a pipe or
    // file.
    std::fflush(options_.out);
}

}  // namespace

// Passing null for the result is allowed: the counters then go to a local one, which the return
// value still needs. Earlier contents of the result are cleared.
bool RunWorldSim(const WorldSimOptions& options, WorldSimResult* result) {
    WorldSimResult local;
    if (!result) result = &local;
    *result = WorldSimResult();
    Simulation sim(options, result);
    if (!sim.setUp()) {
        std::fprintf(options.out, "worldsim: no world to play (castle database or map data missing)\n");
        sim.tearDown();
        return false;
    }
    sim.run();
    sim.tearDown();
    return result->mismatches == 0;
}

#include "world_sim.h"

#include <cstdlib>
#include <cstring>
#include <random>
#include <vector>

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
#include "world/world_notice.h"

namespace {

// The built-in scenario: eight kinds of territory, three unit types, a map of
// twelve territories around the player's capital.
enum { K_CAPITAL = 1, K_FARM, K_VILLAGE, K_FORTRESS, K_FACTORY, K_NEST, K_CITY, K_CAMP };

void AddCastleRow(int& n, const char* name, int kind, int level, int castleClass, int gold, int crystal, int minutes,
                  int warehouse, int foodSeconds, int foodGain, int goldGain, int hp, int attackMinutes) {
    _CASTLEDB& r = __stCastleDB[n++];
    std::memset(&r, 0, sizeof r);
    std::snprintf(r.name, sizeof r.name, "%s", name);
    std::snprintf(r.ccbiName, sizeof r.ccbiName, "build_%s_lv%d", name, level);
    r.uniqID = kind;
    r.level = level;
    r.castleClass = castleClass;
    r.upgradeGold = gold;
    r.upgradeCrystal = crystal;
    r.upgradeMinutes = minutes;
    r.warehouse = warehouse;
    r.foodSeconds = foodSeconds;
    r.foodGain = foodGain;
    r.goldSeconds = 60;
    r.goldGain = goldGain;
    r.maxHitPoint = hp;
    r.attackMinutes = attackMinutes;
    r.victoryCrystal = 3;
}

void FillScenarioCastleDB() {
    std::memset(__stCastleDB, 0, sizeof __stCastleDB);
    std::memset(__CastleRewardDB, 0, sizeof __CastleRewardDB);
    int n = 0;
    for (int l = 1; l <= 5; l++)
        AddCastleRow(n, "capital", K_CAPITAL, l, CASTLE_CLASS_CASTLE, 200 * l, 2 * l, l < 5 ? 3 * l : 0, 200 * l, 0, 0,
                     40 * l, 120 + 30 * l, 8);
    for (int l = 1; l <= 4; l++)
        AddCastleRow(n, "farm", K_FARM, l, CASTLE_CLASS_FARM, 80 * l, 0, l < 4 ? 2 * l : 0, 0, 0, 0, 60 * l, 60, 6);
    for (int l = 1; l <= 4; l++)
        AddCastleRow(n, "village", K_VILLAGE, l, CASTLE_CLASS_VILLAGE, 90 * l, 0, l < 4 ? 2 * l : 0, 100 * l, 20,
                     10 * l, 5 * l, 60, 6);
    for (int l = 1; l <= 3; l++)
        AddCastleRow(n, "fortress", K_FORTRESS, l, CASTLE_CLASS_FORTRESS, 300 * l, 3, l < 3 ? 4 * l : 0, 0, 0, 0, 0,
                     150, 10);
    for (int l = 1; l <= 3; l++)
        AddCastleRow(n, "factory", K_FACTORY, l, CASTLE_CLASS_FACTORY, 150 * l, 1, l < 3 ? 3 * l : 0, 0, 0, 0, 0, 80,
                     7);
    for (int l = 1; l <= 3; l++)
        AddCastleRow(n, "nest", K_NEST, l, CASTLE_CLASS_NEST, 150 * l, 1, l < 3 ? 3 * l : 0, 0, 0, 0, 0, 80, 7);
    for (int l = 1; l <= 3; l++)
        AddCastleRow(n, "city", K_CITY, l, CASTLE_CLASS_CITY, 250 * l, 2, l < 3 ? 3 * l : 0, 50, 0, 0, 40 * l, 90, 8);
    AddCastleRow(n, "camp", K_CAMP, 1, CASTLE_CLASS_CAMP, 0, 0, 0, 0, 0, 0, 10, 70, 5);
    // Fortresses train archers from level 1 and knights from level 2.
    for (int i = 0; i < n; i++) {
        if (__stCastleDB[i].uniqID != K_FORTRESS) continue;
        __stCastleDB[i].trainUnits[0] = {1, 2};
        __stCastleDB[i].trainUnits[1] = {2, 3};
    }
    __CaslteDBCnt = n;
    __CaslteRewardDBCnt = 0;
}

void AddUnitRow(int i, const char* name, int id, int gold, int food, int seconds, int troop, int researchGold,
                int researchMinutes) {
    _UNITDB& u = stUnitDB[i];
    std::snprintf(u.name, sizeof u.name, "%s", name);
    u.uniqID = id;
    u.level = 1;
    u.goldCost = gold;
    u.foodCost = food;
    u.trainSeconds = seconds;
    u.troopSize = troop;
    u.researchGold = researchGold;
    u.researchMinutes = researchMinutes;
}

void FillScenarioUnitDB() {
    std::memset(stUnitDB, 0, sizeof stUnitDB);
    AddUnitRow(0, "militia", 1, 10, 5, 20, 8, 60, 2);
    AddUnitRow(1, "archer", 2, 25, 10, 40, 6, 100, 3);
    AddUnitRow(2, "knight", 3, 60, 20, 90, 4, 200, 5);
    AddUnitRow(3, "raider", 101, 10, 5, 20, 8, 0, 0);
}

// The writable "worldmap.mdt" a new game starts from.
void WriteScenarioMap() {
    struct Place {
        int kind;
        float x, y;
    };
    // Placed in this order they get the indexes 2, 1, 3, 4, ... 12.
    const Place places[] = {
        {K_CAPITAL, 600, 400}, {K_FARM, 480, 380},    {K_VILLAGE, 720, 420},  {K_FORTRESS, 600, 260},
        {K_FACTORY, 600, 540}, {K_NEST, 360, 300},    {K_CITY, 840, 300},     {K_CAMP, 360, 520},
        {K_CAPITAL, 150, 400}, {K_FARM, 1000, 450},   {K_VILLAGE, 850, 600},  {K_FORTRESS, 1050, 200},
    };
    InitCastleRule();
    InitMapPahtList();
    for (const Place& p : places) InsertCastleRule(p.kind, 1, p.x, p.y, 0.5f);
    const int links[][2] = {{2, 1}, {2, 3}, {2, 4}, {2, 5}, {1, 6}, {1, 8}, {6, 9}, {8, 9}, {3, 7},
                            {3, 11}, {7, 12}, {7, 10}, {10, 11}, {4, 7}, {4, 6}, {5, 8}, {5, 11}};
    for (const auto& l : links) LinkCastleRuleByStageIndex(l[0], l[1]);
    struct PathDef {
        int from, to;
        std::vector<std::pair<float, float>> points;
    };
    const PathDef paths[] = {
        {9, 6, {{150, 400}, {220, 330}, {300, 310}, {360, 300}}},
        {1, 6, {{480, 380}, {420, 330}, {360, 300}}},  // walked backwards from 6
        {12, 7, {{1050, 200}, {980, 240}, {900, 270}, {840, 300}}},
        {10, 7, {{1000, 450}, {930, 380}, {840, 300}}},
        {8, 9, {{360, 520}, {250, 470}, {150, 400}}},
    };
    for (const PathDef& def : paths) {
        auto path = std::make_unique<mappath>();
        path->set(def.from);
        path->state.toStage = def.to;
        for (const auto& p : def.points) path->addPoint(p.first, p.second);
        __mapPathList.push_back(std::move(path));
    }
    SaveCastleFile();
}

// Everything a save must give back, as stored bytes.
std::vector<uint8_t> Snapshot() {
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

class Simulation {
public:
    Simulation(const WorldSimOptions& options, WorldSimResult* result)
        : options_(options), result_(*result), random_(options.seed) {}

    bool setUp();
    void run();
    void tearDown();

private:
    void second();
    void mapSecond();
    void playerActs();
    void startBattle(int stage, int mode, int seconds);
    void endBattle();
    void saveAndReload();
    void report(int hour);
    bool chance(int percent) { return static_cast<int>(random_() % 100) < percent; }
    int ownTerritories(int whos) const { return GetCastleRule_Total(whos); }

    const WorldSimOptions& options_;
    WorldSimResult& result_;
    std::mt19937 random_;
    std::string writable_;
    bool ownWritable_ = false;
    int now_ = 0;
    // The battle being fought, when not on the map.
    int battleStage_ = 0, battleMode_ = 0, battleEnds_ = 0, battleStarts_ = 0;
    int besiegedSince_[64] = {};
    int unitCycle_ = 0;
};

bool Simulation::setUp() {
    writable_ = options_.writableDir;
    if (writable_.empty()) {
        char pattern[] = "/tmp/varnholt_worldsim_XXXXXX";
        const char* dir = mkdtemp(pattern);
        if (!dir) return false;
        writable_ = std::string(dir) + "/";
        ownWritable_ = true;
    }
    engine::FileUtils::instance().setWritablePath(writable_);
    engine::setLogSink([this](const std::string& line) {
        if (line.rfind("AddAttackTroopFlag:", 0) == 0) result_.armiesLaunched++;
        if (options_.verbose) std::fprintf(stderr, "%s\n", line.c_str());
    });
    engine::setLogToStderr(false);
    SetWorldNoticeListener([this](WorldNotice notice, const char* text, int) {
        if (notice == WORLD_UNIT_CARD) result_.unitCards++;
        if (notice == WORLD_UNIT_UPGRADE) result_.upgrades++;
        if (notice == WORLD_TOAST && std::strcmp(text, "개발이 완료되었습니다.") == 0) result_.developments++;
        if (notice == WORLD_TALK && std::strcmp(text, "성이 적에게 함락되었습니다!!") == 0) result_.territoriesLost++;
    });

    std::memset(&g, 0, sizeof g);
    std::memset(&rec, 0, sizeof rec);
    if (!options_.assetsDir.empty()) {
        engine::FileUtils::instance().setAssetRoot(options_.assetsDir);
        LoadUnitDBAll();
        if (!LoadCastleDBAll()) return false;
    } else {
        FillScenarioCastleDB();
        FillScenarioUnitDB();
        WriteScenarioMap();
    }
    LoadGame(0);
    if (GetCastleRuleCount() == 0) return false;
    g.gameState = GAME_STATE_MAP;
    UpdateResourceAll();
    UpdateAttackTroopFlag();
    return true;
}

void Simulation::tearDown() {
    SetWorldNoticeListener(nullptr);
    engine::setLogSink(nullptr);
    engine::setLogToStderr(true);
    FreeAttackTroopFlagAll();
    FreeMapPathList();
    FreeCastleRule();
    if (ownWritable_) {
        std::string command = "rm -rf '" + writable_ + "'";
        (void)std::system(command.c_str());
    }
}

void Simulation::run() {
    const int total = options_.hours * 3600;
    report(0);
    for (now_ = 1; now_ <= total; now_++) {
        second();
        result_.seconds = now_;
        if (now_ % 3600 == 0) report(now_ / 3600);
    }
}

void Simulation::second() {
    if (g.gameState == GAME_STATE_MAP) {
        mapSecond();
        // A battle the player just started is saved when it ends.
        bool onMap = g.gameState == GAME_STATE_MAP;
        if (onMap && options_.saveEverySeconds > 0 && now_ % options_.saveEverySeconds == 0) saveAndReload();
    } else {
        // A battle: ready for five seconds, then fought.
        g.battleState = now_ - battleStarts_ >= 5 ? 3 : 1;
        DoEconomySec();
        if (now_ >= battleEnds_) endBattle();
    }
    rec.playSeconds += 1;
}

void Simulation::mapSecond() {
    // Five logic ticks move the armies, then the economy second.
    for (int t = 0; t < 5; t++) RunTroopFlag();
    DoEconomySec();
    playerActs();
}

void Simulation::playerActs() {
    // Training and research in every territory that can.
    for (size_t i = 0; i < __castleRuleArray.size(); i++) {
        CastleRule* rule = __castleRuleArray[i].get();
        _CASTLERULESTATE& s = rule->state;
        _CASTLEDB* row = GetCastleRuleDB(rule);
        if (s.whos != WHOS_PLAYER || !row) continue;
        int castleClass = row->castleClass;
        bool trains = castleClass == CASTLE_CLASS_CASTLE || castleClass == CASTLE_CLASS_FORTRESS ||
                      castleClass == CASTLE_CLASS_NEST;
        if (trains && now_ % 15 == 0) {
            int queued = 0;
            while (queued < kProductSlotCount && s.productSlots[queued].slotType != 0) queued++;
            if (queued < 3) {
                int unit = 1 + (unitCycle_++ % 3);
                if (!CanTrainUnitInCastleRule(rule, unit)) unit = 1;
                ProductMyCardDeck(s.stageIndex, unit);
                result_.trainingsQueued++;
            }
        }
        bool researches = castleClass == CASTLE_CLASS_FORTRESS || castleClass == CASTLE_CLASS_FACTORY;
        if (researches && now_ % 20 == 0 && s.productSlots[0].slotType == 0)
            ResearchCardDeck(s.stageIndex, 1 + (now_ / 20) % 3);
        // Develop what is idle and affordable twice over.
        if (now_ % 60 == 30 && s.developSecondsLeft == 0 && s.attackedBy == 0 && s.damage == 0 &&
            row->upgradeMinutes > 0 && GetGold() >= 2 * row->upgradeGold && GetCristal() >= row->upgradeCrystal) {
            UpgradeCastleRule(s.stageIndex);
        }
        // Defend a territory besieged for twenty seconds, more often than not.
        int slot = s.stageIndex & 63;
        if (s.attackedBy == 0) {
            besiegedSince_[slot] = 0;
        } else if (besiegedSince_[slot] == 0) {
            besiegedSince_[slot] = now_;
        } else if (now_ - besiegedSince_[slot] == 20 && chance(80)) {
            startBattle(s.stageIndex, 1, 45);
            return;
        }
    }
    // Now and then a cancelled training, an instant repair.
    if (now_ % 420 == 0) {
        CastleRule* home = GetCastleRuleByStageIndex(kHomeStageIndex);
        if (home && home->state.productSlots[1].slotType != 0) DeleteProductCardDeck(kHomeStageIndex, 1, true);
    }
    if (now_ % 300 == 0) {
        for (auto& rule : __castleRuleArray) {
            if (rule->state.whos == WHOS_PLAYER && rule->state.damage > 0 && rule->state.attackedBy == 0) {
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
            int stage = targets[random_() % targets.size()];
            startBattle(stage, GetAttackTroopFlag(stage) ? 2 : 0, 90);
        }
    }
}

void Simulation::startBattle(int stage, int mode, int seconds) {
    g.stageIndex = stage;
    g.battleMode = mode;
    g.gameState = GAME_STATE_PLAY;
    g.battleState = 1;
    battleStage_ = stage;
    battleMode_ = mode;
    battleStarts_ = now_;
    battleEnds_ = now_ + 5 + seconds;
}

void Simulation::endBattle() {
    g.stageIndex = battleStage_;
    g.battleMode = battleMode_;
    g.battleState = 4;
    if (chance(70)) {
        IncreaseScore(60);
        IncreaseGold(150, false);
        if (_CASTLEDB* row = GetCastleDBByStageIndex(battleStage_)) IncreaseCristal(row->victoryCrystal);
        if (battleMode_ == 0) result_.territoriesConquered++;
        SetVictory();
    } else {
        SetDefeat();
    }
    g.gameState = GAME_STATE_MAP;
    // The map opens again: capacity, armies shown and restarted, rewards.
    UpdateResourceAll();
    UpdateAttackTroopFlag();
    UpdateStageReward();
}

void Simulation::saveAndReload() {
    const std::vector<uint8_t> before = Snapshot();
    Save();
    result_.saves++;
    const int stage = g.stageIndex;
    // A fresh start of the game from the files alone.
    LoadGame(0);
    result_.loads++;
    g.gameState = GAME_STATE_MAP;
    g.stageIndex = stage;
    if (Snapshot() != before) {
        result_.mismatches++;
        std::fprintf(options_.out, "!! %d s: the loaded game differs from the saved one\n", now_);
    }
    UpdateResourceAll();
    UpdateAttackTroopFlag();
}

void Simulation::report(int hour) {
    int queued = 0;
    for (auto& rule : __castleRuleArray) {
        if (rule->state.whos != WHOS_PLAYER) continue;
        for (const _PRODUCTSLOT& slot : rule->state.productSlots) queued += slot.slotType != 0;
    }
    std::fprintf(options_.out,
                 "hour %2d: gold %6d food %4d/%-4d crystals %4d score %6d military %2d | territories %2d own %2d "
                 "enemy | armies %d (launched %d) | queued %2d | cards %d upgrades %d developments %d | won %d lost "
                 "%d | saves %d loads %d mismatches %d\n",
                 hour, GetGold(), GetFood(), GetMaxFood(), GetCristal(), GetScore(), GetMilitary(),
                 ownTerritories(WHOS_PLAYER), ownTerritories(WHOS_ENEMY),
                 static_cast<int>(__attackTroopFlagArray.size()), result_.armiesLaunched, queued, result_.unitCards,
                 result_.upgrades, result_.developments, result_.territoriesConquered, result_.territoriesLost,
                 result_.saves, result_.loads, result_.mismatches);
    std::fflush(options_.out);
}

}  // namespace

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

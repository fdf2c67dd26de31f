/*
 * Builds a small world in memory from constant tables: castle rows for eight kinds of territory,
 * four unit rows, and a map of linked places with the paths between them. The database half
 * overwrites the global tables directly, while the map half goes through the calls of the castle
 * rules and the path list and then saves the result. Links and paths name territories by stage
 * index, which follows from the order of insertion, so the order of the places is part of the
 * data.
 */
#include "scenario.h"

#include <cstdio>
#include <cstring>
#include <memory>
#include <utility>
#include <vector>

#include "battle/field/unit_db.h"
#include "world/castle_db.h"
#include "world/castle_rule.h"
#include "world/map_path.h"

namespace {

// These ids become the uniqID of the castle rows and are also what the map passes to
// InsertCastleRule, so both sides must use the same numbers.
enum { K_CAPITAL = 1, K_FARM, K_VILLAGE, K_FORTRESS, K_FACTORY, K_NEST, K_CITY, K_CAMP };

// One row stands for all levels of a kind and is expanded into one castle row per level.
struct KindRow {
    const char* name;
    int kind, levels, castleClass;
    int gold, crystal, minutes;  // development of level l: gold x l, crystal, minutes x l
    int warehouse, foodSeconds, foodGain, goldGain;  // x l where it grows
    int hp, attackMinutes;
    // Pairs left out are zero, and a unit id of zero is skipped when the simulation lists what a
    // territory offers.
    _TRAINUNIT train[3];  // units trained or researched here
};

// The last level of each kind has no further development (0 minutes).
const KindRow kKinds[] = {
    {"capital", K_CAPITAL, 5, CASTLE_CLASS_CASTLE, 200, 2, 3, 200, 0, 0, 40, 120, 8, {{1, 1}, {1, 2}, {2, 3}}},
    {"farm", K_FARM, 4, CASTLE_CLASS_FARM, 80, 0, 2, 0, 0, 0, 60, 60, 6, {}},
    {"village", K_VILLAGE, 4, CASTLE_CLASS_VILLAGE, 90, 0, 2, 100, 20, 10, 5, 60, 6, {}},
    {"fortress", K_FORTRESS, 3, CASTLE_CLASS_FORTRESS, 300, 3, 4, 0, 0, 0, 0, 150, 10, {{1, 2}, {2, 3}}},
    {"factory", K_FACTORY, 3, CASTLE_CLASS_FACTORY, 150, 1, 3, 0, 0, 0, 0, 80, 7, {{1, 1}, {1, 2}, {1, 3}}},
    {"nest", K_NEST, 3, CASTLE_CLASS_NEST, 150, 1, 3, 0, 0, 0, 0, 80, 7, {{1, 1}}},
    {"city", K_CITY, 3, CASTLE_CLASS_CITY, 250, 2, 3, 50, 0, 0, 40, 90, 8, {}},
    {"camp", K_CAMP, 1, CASTLE_CLASS_CAMP, 0, 0, 0, 0, 0, 0, 10, 70, 5, {}},
};

void FillScenarioCastleDB() {
    // Clearing first leaves the rows after the last one filled, and the fields not set below, at
    // zero.
    std::memset(__stCastleDB, 0, sizeof __stCastleDB);
    std::memset(__CastleRewardDB, 0, sizeof __CastleRewardDB);
    int n = 0;
    // The rows lie kind after kind with rising level: the capital takes rows 0 to 4, the farm 5 to
    // 8, and the whole table comes to 26 rows.
    for (const KindRow& k : kKinds) {
        for (int l = 1; l <= k.levels; l++) {
            _CASTLEDB& r = __stCastleDB[n++];
            std::snprintf(r.name, sizeof r.name, "%s", k.name);
            std::snprintf(r.ccbiName, sizeof r.ccbiName, "build_%s_lv%d", k.name, l);
            r.uniqID = k.kind;
            r.level = l;
            r.castleClass = k.castleClass;
            r.upgradeGold = k.gold * l;
            r.upgradeCrystal = k.crystal;
            // A farm of level 3 takes 2 x 3 = 6 minutes, while level 4, its last, gets 0, which
            // the scripted player reads as nothing left to develop.
            r.upgradeMinutes = l < k.levels ? k.minutes * l : 0;
            r.warehouse = k.warehouse * l;
            r.foodSeconds = k.foodSeconds;
            r.foodGain = k.foodGain * l;
            r.goldSeconds = 60;
            r.goldGain = k.goldGain * l;
            // Only the capital gains hit points with its level: 120 + 30 = 150 at level 1 and 120
            // + 150 = 270 at level 5.
            r.maxHitPoint = k.hp + (k.kind == K_CAPITAL ? 30 * l : 0);
            r.attackMinutes = k.attackMinutes;
            r.victoryCrystal = 3;
            for (int i = 0; i < 3; i++) r.trainUnits[i] = k.train[i];
        }
    }
    __CaslteDBCnt = n;
    __CaslteRewardDBCnt = 0;
}

void FillScenarioUnitDB() {
    struct UnitRow {
        const char* name;
        int id, gold, food, seconds, troop, researchGold, researchMinutes;
    };
    const UnitRow units[] = {
        {"militia", 1, 10, 5, 20, 8, 60, 2},
        {"archer", 2, 25, 10, 40, 6, 100, 3},
        {"knight", 3, 60, 20, 90, 4, 200, 5},
        {"raider", 101, 10, 5, 20, 8, 0, 0},
    };
    // Rows after the fourth keep an empty name, by which HasUnitType tells them from filled ones.
    std::memset(stUnitDB, 0, sizeof stUnitDB);
    int i = 0;
    for (const UnitRow& row : units) {
        _UNITDB& u = stUnitDB[i++];
        std::snprintf(u.name, sizeof u.name, "%s", row.name);
        u.uniqID = row.id;
        u.level = 1;
        u.goldCost = row.gold;
        u.foodCost = row.food;
        u.trainSeconds = row.seconds;
        u.troopSize = row.troop;
        u.researchGold = row.researchGold;
        u.researchMinutes = row.researchMinutes;
    }
}

}  // namespace

void FillScenarioDatabases() {
    FillScenarioCastleDB();
    FillScenarioUnitDB();
}

void WriteScenarioMap() {
    struct Place {
        int kind;
        float x, y;
    };
    // Placed in this order they get the indexes 2, 1, 3, 4, ... 12.
    const Place places[] = {
        {K_CAPITAL, 600, 400}, {K_FARM, 480, 380},  {K_VILLAGE, 720, 420}, {K_FORTRESS, 600, 260},
        {K_FACTORY, 600, 540}, {K_NEST, 360, 300},  {K_CITY, 840, 300},    {K_CAMP, 360, 520},
        {K_CAPITAL, 150, 400}, {K_FARM, 1000, 450}, {K_VILLAGE, 850, 600}, {K_FORTRESS, 1050, 200},
    };
    InitCastleRule();
    InitMapPahtList();
    for (const Place& p : places) InsertCastleRule(p.kind, 1, p.x, p.y, 0.5f);
    // Pairs of stage indexes, not positions in the array above: {2, 1} joins the capital at (600,
    // 400) with the farm at (480, 380).
    const int links[][2] = {{2, 1}, {2, 3}, {2, 4}, {2, 5}, {1, 6}, {1, 8},  {6, 9},  {8, 9},  {3, 7},
                            {3, 11}, {7, 12}, {7, 10}, {10, 11}, {4, 7}, {4, 6}, {5, 8}, {5, 11}};
    for (const auto& l : links) LinkCastleRuleByStageIndex(l[0], l[1]);
    struct PathDef {
        int from, to;
        std::vector<std::pair<float, float>> points;
    };
    // Each path begins and ends exactly at the coordinates of its two territories, so moving a
    // place means changing its paths too. For example, 9 to 6 runs from (150, 400) to (360, 300).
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
        // The list takes over ownership, and the local pointer is empty afterwards.
        __mapPathList.push_back(std::move(path));
    }
    // Saved last, when places, links and paths are all in memory.
    SaveCastleFile();
}

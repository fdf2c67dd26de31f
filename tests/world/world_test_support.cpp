/*
 * Builds the small fixed world the tests run in. The fixture's constructor zeroes the global game
 * records, fills the castle and unit tables and then runs the world's init calls; its destructor
 * unhooks the listener and frees the lists again. Tests append territories and paths to global
 * lists that own them, and get raw pointers back. Notices arrive through a listener and pile up in
 * the fixture, where count() searches them. Since nearly all of this state is global, two live
 * fixtures would overwrite each other.
 */
#include "world_test_support.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>

#include <unistd.h>

#include "battle/field/unit_db.h"
#include "core/game_state.h"
#include "engine/file_utils.h"
#include "engine/log.h"
#include "world/economy.h"
#include "world/enemy_army.h"
#include "world/map_path.h"

void FillTestCastleDB() {
    struct Row {
        const char* name;
        int kind, level, castleClass;
        int upgradeGold, upgradeCrystal, upgradeMinutes, warehouse, foodSeconds, foodGain, goldGain, hp,
            attackMinutes;
    };
    // Values are positional, in the order of Row's fields. The Farm row reads: upgrade for 50
    // gold, 0 crystal and 2 minutes, no warehouse or food, 20 gold gain, 30 hit points, 5 attack
    // minutes.
    const Row rows[] = {
        {"Capital", KIND_CAPITAL, 1, CASTLE_CLASS_CASTLE, 100, 5, 1, 100, 0, 0, 10, 50, 10},
        {"Capital", KIND_CAPITAL, 2, CASTLE_CLASS_CASTLE, 200, 5, 1, 200, 0, 0, 10, 50, 10},
        {"Capital", KIND_CAPITAL, 3, CASTLE_CLASS_CASTLE, 300, 5, 1, 300, 0, 0, 10, 50, 10},
        {"Farm", KIND_FARM, 1, CASTLE_CLASS_FARM, 50, 0, 2, 0, 0, 0, 20, 30, 5},
        {"Fortress", KIND_FORTRESS, 1, CASTLE_CLASS_FORTRESS, 0, 0, 0, 0, 0, 0, 0, 40, 10},
        {"Village", KIND_VILLAGE, 1, CASTLE_CLASS_VILLAGE, 0, 0, 0, 50, 3, 5, 7, 20, 10},
        {"Factory", KIND_FACTORY, 1, CASTLE_CLASS_FACTORY, 0, 0, 0, 0, 0, 0, 0, 30, 10},
        {"Nest", KIND_NEST, 1, CASTLE_CLASS_NEST, 0, 0, 0, 0, 0, 0, 0, 30, 10},
        {"City", KIND_CITY, 1, CASTLE_CLASS_CITY, 0, 0, 0, 0, 0, 0, 30, 30, 10},
    };
    // Clearing first means that fields the rows do not set, and entries past the last row, read as
    // zero whatever an earlier test left there.
    std::memset(__stCastleDB, 0, sizeof __stCastleDB);
    int n = 0;
    for (const Row& row : rows) {
        _CASTLEDB& r = __stCastleDB[n++];
        std::snprintf(r.name, sizeof r.name, "%s", row.name);
        // Built from name and level, so the second Capital row gets "build_Capital_lv2".
        std::snprintf(r.ccbiName, sizeof r.ccbiName, "build_%s_lv%d", row.name, row.level);
        r.uniqID = row.kind;
        r.level = row.level;
        r.castleClass = row.castleClass;
        r.upgradeGold = row.upgradeGold;
        r.upgradeCrystal = row.upgradeCrystal;
        r.upgradeMinutes = row.upgradeMinutes;
        r.warehouse = row.warehouse;
        r.foodSeconds = row.foodSeconds;
        r.foodGain = row.foodGain;
        r.goldGain = row.goldGain;
        r.maxHitPoint = row.hp;
        r.attackMinutes = row.attackMinutes;
        // The fortress lists the archer twice: from level 3 and from level 1.
        if (row.kind == KIND_FORTRESS) {
            // The level 3 entry stands first, so a search that stops at the first archer finds 3
            // and not the lower level 1.
            r.trainUnits[0] = {3, UNIT_ARCHER};
            r.trainUnits[1] = {1, UNIT_ARCHER};
        }
    }
    // n has counted the rows written, 9 here. It must follow the table, as the array itself is
    // larger than its used part.
    __CaslteDBCnt = n;
    std::memset(__CastleRewardDB, 0, sizeof __CastleRewardDB);
    __CaslteRewardDBCnt = 0;
}

void FillTestUnitDB() {
    // Entries from index 2 on stay zero, so their id is 0, which neither test unit uses.
    std::memset(stUnitDB, 0, sizeof stUnitDB);
    _UNITDB& a = stUnitDB[0];
    std::snprintf(a.name, sizeof a.name, "Soldier");
    a.uniqID = UNIT_SOLDIER;
    a.level = 1;
    a.goldCost = 10;
    a.foodCost = 5;
    a.trainSeconds = 10;
    a.troopSize = 8;
    a.researchGold = 50;
    a.researchMinutes = 1;
    _UNITDB& b = stUnitDB[1];
    std::snprintf(b.name, sizeof b.name, "Archer");
    b.uniqID = UNIT_ARCHER;
    b.level = 1;
    b.goldCost = 20;
    b.foodCost = 10;
    b.trainSeconds = 30;
    b.troopSize = 6;
    b.researchGold = 80;
    b.researchMinutes = 2;
}

std::string MakeTempDir(const char* tag) {
    std::string pattern = std::string("/tmp/varnholt_") + tag + "_XXXXXX";
    // mkdtemp replaces the six X characters in place, so it needs a writable buffer with its own
    // terminating zero.
    std::vector<char> buf(pattern.begin(), pattern.end());
    buf.push_back('\0');
    const char* dir = mkdtemp(buf.data());
    // Callers append file names directly, hence the closing slash. If no directory could be made,
    // the result is plain "/tmp/".
    return dir ? std::string(dir) + "/" : std::string("/tmp/");
}

// A file that cannot be opened gives an empty vector, the same as an empty file.
std::vector<unsigned char> ReadWholeFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<unsigned char>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteWholeFile(const std::string& path, const std::vector<unsigned char>& bytes) {
    // A new file rather than a truncated one: the file system flushes a file
    // rewritten in place on close, which makes the every-cut loops wait on the disk.
    std::remove(path.c_str());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

WorldTest::WorldTest() {
    // The rules log a lot on purpose (fallbacks, refusals); tests read notices.
    engine::setLogToStderr(false);
    writable = MakeTempDir("world");
    engine::FileUtils::instance().setWritablePath(writable);
    // The records are zeroed before the map state is set, because clearing them later would wipe
    // gameState again.
    std::memset(&g, 0, sizeof g);
    std::memset(&rec, 0, sizeof rec);
    g.gameState = GAME_STATE_MAP;
    FillTestCastleDB();
    FillTestUnitDB();
    InitEconomy();
    InitAttackTroopFlagAll();
    InitMapPahtList();
    // The lambda holds `this`, so the fixture must stay at one address while it is registered.
    SetWorldNoticeListener([this](WorldNotice kind, const char* text, int value) {
        notices.push_back({kind, text, value});
    });
}

WorldTest::~WorldTest() {
    // Unhooked before the members are destroyed; a notice sent later would otherwise be pushed
    // into a dead vector.
    SetWorldNoticeListener(nullptr);
    engine::setLogToStderr(true);
    FreeAttackTroopFlagAll();
    FreeMapPathList();
    FreeCastleRule();
    std::string command = "rm -rf '" + writable + "'";
    // Only a directory whose path starts with the prefix used by MakeTempDir is deleted. The
    // fallback "/tmp/" fails this test and is left alone.
    if (writable.rfind("/tmp/varnholt_", 0) == 0) (void)std::system(command.c_str());
}

CastleRule* WorldTest::addTerritory(int stageIndex, int kind, int whos, float x, float y, int level) {
    auto rule = std::make_unique<CastleRule>();
    rule->state.stageIndex = stageIndex;
    rule->state.uniqID = kind;
    rule->state.whos = whos;
    rule->state.level = level;
    rule->state.x = x;
    rule->state.y = y;
    // Taken before the move, which empties `rule`. The object lives on the heap, so the pointer
    // stays good when the array grows, until the rule itself is freed.
    CastleRule* added = rule.get();
    __castleRuleArray.push_back(std::move(rule));
    return added;
}

// The global list owns the path; the returned pointer is valid until that list drops it.
mappath* AddTestPath(int from, int to, const std::vector<std::pair<float, float>>& points) {
    auto path = std::make_unique<mappath>();
    path->set(from);
    path->state.toStage = to;
    for (const auto& p : points) path->addPoint(p.first, p.second);
    __mapPathList.push_back(std::move(path));
    return __mapPathList.back().get();
}

int WorldTest::count(WorldNotice kind, const std::string& text) const {
    int n = 0;
    for (const Notice& notice : notices) {
        // An empty text, the default, matches every notice of the kind; otherwise the text must be
        // equal in full.
        if (notice.kind == kind && (text.empty() || notice.text == text)) n++;
    }
    return n;
}

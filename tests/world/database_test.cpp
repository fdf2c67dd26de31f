/*
 * Checks how the packaged unit, castle and reward tables are turned into rows and looked up again.
 * A test writes scrambled CSV text under a temporary asset root, runs the loader, which fills the
 * game's own tables, and then queries those tables or the captured log lines. The loader has to
 * run again after a file is rewritten, since lookups read the loaded rows. The word table is
 * tested without files, and the home territory test fills the castle table directly.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "battle/field/unit_db.h"
#include "core/game_state.h"
#include "engine/file_utils.h"
#include "engine/log.h"
#include "framework/scramble.h"
#include "world/castle_db.h"
#include "world_test_support.h"

namespace {

// Packaged tables in a temporary asset root, scrambled as the asset compiler does.
class DatabaseTest : public ::testing::Test, public WorldTest {
protected:
    // Paths are joined without a separator, so MakeTempDir must return a name that ends in a
    // slash. The old asset root is kept before the new one is set, because it is process-wide and
    // later tests need it back.
    DatabaseTest() : assets(MakeTempDir("assets")), oldRoot(engine::FileUtils::instance().assetRoot()) {
        engine::FileUtils::instance().setAssetRoot(assets);
        std::string command = "mkdir -p '" + assets + "data'";
        EXPECT_EQ(std::system(command.c_str()), 0);
        engine::setLogSink([this](const std::string& line) { log.push_back(line); });
    }
    ~DatabaseTest() override {
        // The sink captures this object, so it must be removed before the log vector is destroyed.
        engine::setLogSink(nullptr);
        engine::FileUtils::instance().setAssetRoot(oldRoot);
        std::string command = "rm -rf '" + assets + "'";
        (void)std::system(command.c_str());
    }
    // Scrambles a copy in memory before writing, since the loaders expect packaged tables in that
    // form. An existing table of the same name is replaced.
    void writeTable(const std::string& name, const std::string& text) {
        std::vector<unsigned char> bytes(text.begin(), text.end());
        ScrambleBytes(bytes.data(), static_cast<int32_t>(bytes.size()), 0);
        WriteWholeFile(assets + "data/" + name, bytes);
    }
    // Matches a whole line exactly, so the expected text must include every character of the
    // message.
    bool logged(const std::string& line) const {
        for (const std::string& l : log)
            if (l == line) return true;
        return false;
    }
    std::string assets, oldRoot;
    std::vector<std::string> log;
};

// Builds one comma-separated row. Cells are not quoted, so a name or armor word containing a comma
// would shift all later columns.
std::string UnitLine(const std::string& name, int id, int level, const std::string& armor = "magic") {
    // 43 columns: the ones the tests read are set, the rest are numbers.
    std::string cols[43];
    for (int i = 0; i < 43; i++) cols[i] = "0";
    cols[0] = name;
    cols[1] = std::to_string(id);
    cols[2] = std::to_string(level);
    cols[3] = "res_" + name;
    cols[4] = "card_" + name;
    cols[5] = "card_build";
    cols[6] = "";
    cols[7] = "cavaly";
    cols[8] = armor;
    cols[9] = "sky";
    cols[13] = "40";
    cols[17] = "arrow2";
    cols[21] = "2.5";
    cols[27] = "10";
    // The cell holds a backslash and the letter n, not a line feed, which would end the row. The
    // loader turns the pair into a real line feed.
    cols[42] = "A unit\\nof the test";
    std::string line;
    for (int i = 0; i < 43; i++) line += (i ? "," : "") + cols[i];
    return line + "\n";
}

const std::string kUnitHeader = "name,id,level\n";

}  // namespace

// Words are matched with case and spaces intact, so "Magic" and "magic " give 0, as do null and
// the empty text. The table's own spelling is the key: "cavaly" is 1 while "cavalry" is unknown.
// Different words may share a number, such as magic and arrow2 with 4.
TEST(DefineWords, FirstMatchWinsExactlyAsWritten) {
    struct Case {
        const char* text;
        int value;
    };
    const Case cases[] = {
        {"magic", 4},   {"Magic", 0},   {"arrow2", 4},      {"", 0},         {"build", 7},
        {"cavaly", 1},  {"cavalry", 0}, {"villiage", 17},   {"village", 0},  {"vival", 2},
        {"nest", 21},   {"laboratory", 20}, {"card_king", 3}, {"cash", 10},  {"rest", 10},
        {"product", 6}, {"stage", 8},   {"water", 11},      {"magic ", 0},   {nullptr, 0},
    };
    for (const Case& c : cases) EXPECT_EQ(GetDefineInt(c.text), c.value) << (c.text ? c.text : "null");
}

TEST_F(DatabaseTest, UnitRowsConvertTheirColumns) {
    // Both rows share id 7, so asking for level 2 must pass over the first one.
    writeTable("DB_Unit.scs", kUnitHeader + UnitLine("Knight", 7, 1) + UnitLine("Knight", 7, 2));
    LoadUnitDBAll();
    _UNITDB* knight = GetUnitDB(7, 2);
    ASSERT_NE(knight, nullptr);
    EXPECT_EQ(knight->level, 2);
    EXPECT_STREQ(knight->resName, "res_Knight");
    EXPECT_EQ(knight->cardKind, 1);
    EXPECT_EQ(knight->flagMode, 0);
    EXPECT_EQ(knight->unitClass, 1);
    EXPECT_EQ(knight->armorType, 4);
    EXPECT_EQ(knight->moveLayer, 1);
    EXPECT_EQ(knight->attackType, 4);
    EXPECT_EQ(knight->goldCost, 40);
    // Neither 60 nor 15 stands in a cell of the row, so sightRange and maxHP are worked out by the
    // loader and not copied.
    EXPECT_FLOAT_EQ(knight->sightRange, 60);
    EXPECT_FLOAT_EQ(knight->maxHP, 15);
    EXPECT_STREQ(knight->description, "A unit\nof the test");
}

TEST_F(DatabaseTest, UnitLookupFallsBackToTheTypesFirstRow) {
    writeTable("DB_Unit.scs", kUnitHeader + UnitLine("Knight", 7, 1) + UnitLine("Knight", 7, 2));
    LoadUnitDBAll();
    log.clear();
    // No row has level 0, so the first row of type 7 is returned and the miss is logged. An id
    // without rows gives null instead, which callers must check.
    _UNITDB* first = GetUnitDB(7, 0);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->level, 1);
    EXPECT_TRUE(logged(">> GetUnitDB : No Level Match Unit!! (uniqID = 7, level = 0)"));
    EXPECT_EQ(GetUnitDB(8, 1), nullptr);
    EXPECT_EQ(GetUnitDB(0, 0), nullptr);
}

TEST_F(DatabaseTest, UnitTableHolds256RowsAndRefusesThe257th) {
    std::string text = kUnitHeader;
    // Ids equal row numbers, so the last row that fits can be looked up as unit 256. One row more
    // is logged and dropped, while the 256 before it stay usable.
    for (int i = 1; i <= 256; i++) text += UnitLine("U" + std::to_string(i), i, 1);
    writeTable("DB_Unit.scs", text);
    LoadUnitDBAll();
    EXPECT_FALSE(logged("!>ERROR: No more stUnitDB Size."));
    EXPECT_NE(GetUnitDB(256, 1), nullptr);

    writeTable("DB_Unit.scs", text + UnitLine("U257", 257, 1));
    LoadUnitDBAll();
    EXPECT_TRUE(logged("!>ERROR: No more stUnitDB Size."));
    EXPECT_NE(GetUnitDB(256, 1), nullptr);
    EXPECT_EQ(GetUnitDB(257, 1), nullptr);
}

TEST_F(DatabaseTest, MissingUnitTableLeavesItEmpty) {
    LoadUnitDBAll();
    EXPECT_TRUE(logged("No Unit DB Data!!"));
    EXPECT_EQ(GetUnitDB(1, 0), nullptr);
}

TEST_F(DatabaseTest, LongTextCellsAreCutToTheirField) {
    std::string longName(100, 'x');
    writeTable("DB_Unit.scs", kUnitHeader + UnitLine(longName, 9, 1));
    LoadUnitDBAll();
    _UNITDB* unit = GetUnitDB(9, 1);
    ASSERT_NE(unit, nullptr);
    // 47 characters plus the closing zero. The id after the long cell is still read correctly, as
    // the lookup of unit 9 shows.
    EXPECT_EQ(std::strlen(unit->name), 47u);
}

TEST_F(DatabaseTest, CastleLookupFallsBackToTheFirstRowOfTheKind) {
    std::string text = "name,id,level\n";
    for (int level = 1; level <= 5; level++) {
        // The upgrade price is 10 times the level, so each row can be told apart: level 3 costs
        // 30. The pair 2,101 becomes the first training entry, unit 101 at level 2.
        text += "Farm," + std::string("4,") + std::to_string(level) + ",build_farm,castle,farm," +
                std::to_string(10 * level) + ",0,3,0,0,0,0,5,30,0,0,0,0,0.5,0.5,2,101,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,"
                "0,0,0,A farm\n";
    }
    writeTable("DB_Castle.scs", text);
    writeTable("DB_StageReward.scs", "stage,type,id,text\n3,unit,101,x\n4,Unit,22,y\n");
    ASSERT_EQ(LoadCastleDBAll(), 1);
    EXPECT_EQ(GetCastleDBCount(), 6);  // five rows and the empty line after the last line feed
    // There is no level 99, so the kind's first row answers. A kind without rows, such as 5 below,
    // gives null.
    _CASTLEDB* row = GetCastleDBByUniqID(4, 99);
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->level, 1);
    EXPECT_EQ(GetCastleDBByUniqID(4, 3)->upgradeGold, 30);
    EXPECT_EQ(row->castleClass, CASTLE_CLASS_FARM);
    EXPECT_EQ(row->kindName, CASTLE_CLASS_CASTLE);
    EXPECT_FLOAT_EQ(row->anchorX, 0.5f);
    EXPECT_EQ(row->trainUnits[0].level, 2);
    EXPECT_EQ(row->trainUnits[0].unitID, 101);
    EXPECT_STREQ(row->description, "A farm");
    EXPECT_EQ(GetCastleDBByName("Farm", 2)->level, 2);
    EXPECT_EQ(GetCastleDBByUniqID(5, 1), nullptr);

    // "Unit" in another case is an item reward.
    ASSERT_NE(GetCastleRewardDB(4), nullptr);
    EXPECT_STREQ(GetCastleRewardDB(4)->rewardType, "Unit");
    // Stage 3 has a "unit" reward, which counts as new in battle mode 0 but not in mode 1.
    g.battleMode = 0;
    EXPECT_TRUE(IsNewReward(3));
    g.battleMode = 1;
    EXPECT_FALSE(IsNewReward(3));
    EXPECT_EQ(GetCastleRewardDB(9), nullptr);
}

TEST_F(DatabaseTest, HeaderOnlyTableLoadsNothingAndLogsNothing) {
    // Without a line feed after the header there is no empty last line to count, so the row count
    // is 0. The load still returns 1; a missing file returns 0 and is logged.
    writeTable("DB_Castle.scs", "name,id,level");
    writeTable("DB_StageReward.scs", "stage,type,id,text");
    log.clear();
    EXPECT_EQ(LoadCastleDBAll(), 1);
    EXPECT_EQ(GetCastleDBCount(), 0);
    for (const std::string& line : log) EXPECT_EQ(line.find("No Castle DB"), std::string::npos) << line;
}

TEST_F(DatabaseTest, MissingCastleTableIsReported) {
    EXPECT_EQ(LoadCastleDBAll(), 0);
    EXPECT_TRUE(logged("No Castle DB Data!!"));
    EXPECT_EQ(GetCastleDBByUniqID(1, 1), nullptr);
}

TEST_F(DatabaseTest, StageIndexZeroMeansTheHomeTerritory) {
    FillTestCastleDB();
    // The farm comes first in the array, so taking the first territory for index 0 would give the
    // wrong row. The capital at level 2 must be found instead.
    addTerritory(5, KIND_FARM, 2);
    addTerritory(2, KIND_CAPITAL, 1, 0, 0, 2);
    _CASTLEDB* home = GetCastleDBByStageIndex(0);
    ASSERT_NE(home, nullptr);
    EXPECT_EQ(home->uniqID, KIND_CAPITAL);
    EXPECT_EQ(home->level, 2);
    EXPECT_EQ(GetCastleDBByStageIndex(42), nullptr);
}

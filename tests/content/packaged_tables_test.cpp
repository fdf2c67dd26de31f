// The packaged unit and castle tables through the game's own loaders: every
// row loads, and every type and level the game asks for has its own row, so
// neither the size limit nor the level fallback is ever logged.

#include <gtest/gtest.h>

#include "battle/field/unit_db.h"
#include "content_test_support.h"
#include "world/castle_db.h"

namespace {

class PackagedTables : public ::testing::Test {
 protected:
  void SetUp() override {
    LoadUnitDBAll();
    ASSERT_EQ(LoadCastleDBAll(), 1) << "no packaged castle table under " << PackagedAssets();
  }

  std::vector<std::string> failures() const {
    std::vector<std::string> out;
    for (const char* part : {"No Level Match", "No more stUnitDB Size", "No Unit DB Data", "No Castle DB Data"}) {
      for (const std::string& line : log_.matching(part)) out.push_back(line);
    }
    return out;
  }

  PackagedAssetRoot root_;
  LogCapture log_;
};

int UnitRowsLoaded() {
  int n = 0;
  for (const _UNITDB& row : stUnitDB) n += row.name[0] != '\0';
  return n;
}

TEST_F(PackagedTables, EveryUnitRowLoadsWithoutTheSizeLimit) {
  EXPECT_GT(UnitRowsLoaded(), 200);
  EXPECT_LE(UnitRowsLoaded(), kUnitDBSize);
  EXPECT_GT(GetCastleDBCount(), 50);
  EXPECT_TRUE(failures().empty()) << failures().front();
}

// The lookups the battle, the world map and the screens make.
TEST_F(PackagedTables, EveryLevelTheGameAsksForHasItsRow) {
  struct Range {
    int firstType, lastType, firstLevel, lastLevel;
  };
  const Range asked[] = {
      {1, 10, 1, 6},       // the roster at its researched levels (level 0 falls back by design)
      {20, 20, 1, 6},      // the king
      {401, 405, 1, 6},    // spells: research count + 1
      {101, 112, 1, 4},    // the enemy at enemy levels 1 to 4
      {301, 303, 1, 4},    // the enemy's generals
      {1001, 1004, 1, 5},  // buildings at the enemy level or the territory's level
      {201, 210, 1, 5},    // the territories' bases
  };
  for (const Range& r : asked) {
    for (int type = r.firstType; type <= r.lastType; type++) {
      for (int level = r.firstLevel; level <= r.lastLevel; level++) {
        const _UNITDB* row = GetUnitDB(type, level);
        ASSERT_NE(row, nullptr) << "unit " << type;
        EXPECT_EQ(row->level, level) << "unit " << type;
      }
    }
  }
  ASSERT_NE(GetUnitDB(204, 1), nullptr);  // the player's camp
  for (int kind = 1; kind <= 10; kind++) {
    for (int level = 1; level <= 5; level++) {
      const _CASTLEDB* row = GetCastleDBByUniqID(kind, level);
      ASSERT_NE(row, nullptr);
      EXPECT_EQ(row->level, level) << "castle kind " << kind;
    }
  }
  EXPECT_TRUE(failures().empty()) << failures().front();
}

// A new game's card (type 1) and the numbers the rules lean on.
TEST_F(PackagedTables, TheRulesFindWhatTheyNeed) {
  const _UNITDB* basic = GetUnitDB(1, 1);
  ASSERT_NE(basic, nullptr);
  EXPECT_GE(basic->footWidth, 1);
  EXPECT_GT(basic->foodCost, 0);
  for (int kind = 1; kind <= 10; kind++) {
    const _UNITDB* base = GetUnitDB(200 + kind, 1);
    ASSERT_NE(base, nullptr);
    EXPECT_EQ(base->armorType, GetDefineInt("base"));
    EXPECT_EQ(base->cardKind, GetDefineInt("card_build"));
  }
  // Every stage-field object has its level-0 row.
  for (int id : {1002, 1003, 1004, 1005, 1100, 1101, 1102, 1103, 1104}) {
    const _CASTLEDB* row = GetCastleDBByUniqID(id, 0);
    ASSERT_NE(row, nullptr) << id;
    EXPECT_EQ(row->level, 0);
    EXPECT_GE(row->cellWidth, 1);
  }
}

}  // namespace

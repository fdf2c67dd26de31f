// The roster's roles, checked with the balance tool's duel over the packaged
// unit table: at equal food cost every troop type beats what it is meant to
// beat and loses to its counter. A change of numbers that breaks a role fails here.

#include <gtest/gtest.h>

#include <cmath>

#include "battle/field/unit_db.h"
#include "content_test_support.h"
#include "tools/balance/troop_duel.h"

namespace {

constexpr int kBudget = 60;

enum { MILITIA = 1, SPEARMAN = 2, ARCHER = 3, SWORDSMAN = 4, CAVALRY = 5, CATAPULT = 6, KNIGHT = 7,
       CROSSBOW = 9, GRIFFIN = 10 };

class RosterBalance : public ::testing::Test {
 protected:
  void SetUp() override {
    LoadUnitDBAll();
    ASSERT_NE(GetUnitDB(1, 1), nullptr);
  }

  static DuelSide AtEqualCost(int type) {
    DuelSide side;
    side.row = GetUnitDB(type, 1);
    side.crew = GetUnitDB(1, 1);
    side.troops = std::max(1, static_cast<int>(std::lround(static_cast<double>(kBudget) / side.row->foodCost)));
    return side;
  }
  PackagedAssetRoot root_;
  LogCapture log_;
};

TEST_F(RosterBalance, EveryTypeBeatsWhatItShouldAndFallsToItsCounter) {
  const struct {
    int winner, loser;
  } roles[] = {
      {SPEARMAN, CAVALRY},   {SPEARMAN, KNIGHT},    {SPEARMAN, GRIFFIN},  {SPEARMAN, MILITIA},
      {CAVALRY, ARCHER},     {CAVALRY, SWORDSMAN},  {CAVALRY, CATAPULT},  {CAVALRY, MILITIA},
      {SWORDSMAN, SPEARMAN}, {SWORDSMAN, ARCHER},   {SWORDSMAN, CROSSBOW},
      {ARCHER, SPEARMAN},    {ARCHER, MILITIA},     {CROSSBOW, SPEARMAN}, {CROSSBOW, ARCHER},
      {KNIGHT, CAVALRY},     {KNIGHT, SWORDSMAN},   {KNIGHT, CROSSBOW},   {GRIFFIN, CATAPULT},
      {GRIFFIN, ARCHER},     {MILITIA, CATAPULT},
  };
  for (const auto& role : roles) {
    const DuelResult fight = RunDuel(AtEqualCost(role.winner), AtEqualCost(role.loser));
    EXPECT_EQ(fight.winner, 1) << GetUnitDB(role.winner, 1)->name << " vs " << GetUnitDB(role.loser, 1)->name;
    // And the other way round, with the loser's troops in the first place.
    const DuelResult back = RunDuel(AtEqualCost(role.loser), AtEqualCost(role.winner));
    EXPECT_EQ(back.winner, 2) << GetUnitDB(role.loser, 1)->name << " vs " << GetUnitDB(role.winner, 1)->name;
  }
}

TEST_F(RosterBalance, WallsNeedHeavyHitters) {
  const _UNITDB* wall = GetUnitDB(1002, 1);
  ASSERT_NE(wall, nullptr);
  auto raze = [&](int type) {
    DuelSide side;
    side.row = GetUnitDB(type, 1);
    side.crew = GetUnitDB(1, 1);
    side.troops = 3;
    return RunSiege(side, wall->maxHP, wall->armor, wall->armorType);
  };
  EXPECT_LT(raze(MILITIA), 0);  // basic soldiers cannot break a wall at all
  EXPECT_LT(raze(ARCHER), 0);
  EXPECT_GT(raze(CATAPULT), 0);
  EXPECT_LT(raze(CATAPULT), 30);
  EXPECT_GT(raze(KNIGHT), 0);
}

}  // namespace

// The tutorial as a new player meets it: every step that spends gold, food or
// crystals must be affordable then, because a refusal's talk is never opened
// while a script runs and the script would go on as if the step had worked.

#include <gtest/gtest.h>

#include <cstdlib>

#include "content_test_support.h"
#include "world/economy.h"

namespace {

using namespace assetc;

class TutorialTest : public ::testing::Test {
 protected:
  void SetUp() override {
    diag.setQuiet(true);
    ASSERT_TRUE(LoadSourceTables(tables, diag)) << diag.all();
    ASSERT_TRUE(LoadSourceWorldMap(map, diag)) << diag.all();
    InitEconomy();
  }

  // The parameter of the first row of `event` with that command and subject.
  int param(int event, const std::string& command, const std::string& subject) const {
    for (const ContentEvent& e : tables.events)
      if (e.eventID == event && e.command == command && e.subject == subject) return std::atoi(e.param.c_str());
    ADD_FAILURE() << "event " << event << " has no \"" << command << " " << subject << "\" step";
    return 0;
  }

  const ContentCastle& levelOneRow(int stage) const {
    const WorldTerritory* territory = map.territory(stage);
    if (!territory) throw std::runtime_error("no territory " + std::to_string(stage));
    const ContentCastle* row = tables.castle(territory->kind, 1);
    if (!row) throw std::runtime_error("no level-1 row for territory " + std::to_string(stage));
    return *row;
  }

  ContentTables tables;
  WorldMapSource map;
  Diagnostics diag;
};

// Event 1 trains a unit at the home and finishes it with crystals; event 2
// sends the player into the first battle; event 5 develops the territory won
// there, so it can only start after that victory, whose worst case kills
// nothing and earns only the taxes.
TEST_F(TutorialTest, EveryPurchaseItAsksForIsAffordable) {
  const ContentUnit* trained = tables.firstUnit(param(1, "select", "list"));
  ASSERT_NE(trained, nullptr);
  EXPECT_LE(trained->goldCost, GetGold()) << trained->name;
  EXPECT_LE(trained->foodCost, GetFood()) << trained->name;
  const int finishPrice = 5 * (trained->trainSeconds / 30 + 1);
  EXPECT_LE(finishPrice, GetCristal()) << "finishing the " << trained->name << " at once";

  const int home = 2;
  const int firstBattle = param(2, "select", "castle");
  const int taxes = levelOneRow(home).goldGain + levelOneRow(firstBattle).goldGain;
  const int gold = GetGold() - trained->goldCost + taxes;
  const int developedStage = param(5, "start", "worldmap");
  EXPECT_EQ(developedStage, firstBattle) << "the development lesson must wait for the first victory";
  const ContentCastle& developed = levelOneRow(developedStage);
  EXPECT_LE(developed.upgradeGold, gold) << "developing " << developed.name << " after the first battle";
  EXPECT_LE(developed.upgradeCrystal, GetCristal() - finishPrice);
}

}  // namespace

/*
 * Drives enemy armies through their whole life: a territory counts up a preparation in its first
 * product slot, an army flag marches to the target, besieges it, takes it and moves on or
 * disappears. Two clocks are advanced by hand, DoEconomySec for preparation and siege damage and
 * RunTroopFlag for movement and state changes. Both work on the shared territory list and on
 * __attackTroopFlagArray, so a test that calls only one of them freezes the other half. The last
 * tests cover what a won battle does to armies and how a march recovers from bad indexes.
 */
#include <gtest/gtest.h>

#include "core/game_state.h"
#include "world/economy.h"
#include "world/enemy_army.h"
#include "world/map_path.h"
#include "world/stored_stream.h"
#include "world_test_support.h"

namespace {

class EnemyArmyTest : public ::testing::Test, public WorldTest {
protected:
    // Enemies prepare from a score of 100 on; with 99 nothing starts, as the first test shows.
    void SetUp() override { SetScore(100); }
    // Runs world-map logic ticks (five per second) until `done` or the limit.
    template <typename Done>
    int runTicks(int limit, Done done) {
        // The condition is checked after each tick, so the result is the number of ticks run, at
        // least 1, and -1 means that the limit was reached first.
        for (int t = 0; t < limit; t++) {
            RunTroopFlag();
            if (done()) return t + 1;
        }
        return -1;
    }
};

void Link(CastleRule* a, CastleRule* b) { LinkCastleRuleByStageIndex(a->state.stageIndex, b->state.stageIndex); }

}  // namespace

TEST_F(EnemyArmyTest, BelowScoreHundredNothingPrepares) {
    CastleRule* enemy = addTerritory(5, KIND_FARM, 2);
    CastleRule* own = addTerritory(3, KIND_FARM, 1);
    Link(enemy, own);
    SetScore(99);
    for (int s = 0; s < 400; s++) DoEconomySec();
    EXPECT_EQ(enemy->state.productSlots[0].slotID, 0);
    EXPECT_TRUE(__attackTroopFlagArray.empty());
}

// The slot holds the target's stage index in slotID and counts elapsed up to total. With a
// fortress as target the total is 300, half of the enemy's 10 minutes. At 299 nothing has left
// yet; the 300th second creates the army and empties the slot in the same call.
TEST_F(EnemyArmyTest, FortressWithTenMinutesIsAttackedAfterExactly300Seconds) {
    CastleRule* enemy = addTerritory(5, KIND_CAPITAL, 2);  // 10 minutes
    CastleRule* fortress = addTerritory(3, KIND_FORTRESS, 1);
    Link(enemy, fortress);
    for (int s = 0; s < 299; s++) DoEconomySec();
    EXPECT_TRUE(__attackTroopFlagArray.empty());
    EXPECT_EQ(enemy->state.productSlots[0].slotID, 3);
    EXPECT_EQ(enemy->state.productSlots[0].elapsed, 299);
    EXPECT_EQ(enemy->state.productSlots[0].total, 300);
    DoEconomySec();
    ASSERT_EQ(__attackTroopFlagArray.size(), 1u);
    EXPECT_EQ(__attackTroopFlagArray[0]->state.targetStage, 3);
    EXPECT_EQ(enemy->state.productSlots[0].slotID, 0);
}

TEST_F(EnemyArmyTest, EnemyPreparesOnlyOnTheWorldMap) {
    CastleRule* enemy = addTerritory(5, KIND_CAPITAL, 2);
    CastleRule* fortress = addTerritory(3, KIND_FORTRESS, 1);
    Link(enemy, fortress);
    // Outside the world map the economy seconds still run, but the preparation must not advance,
    // even after 400 of them.
    g.gameState = GAME_STATE_PLAY;
    for (int s = 0; s < 400; s++) DoEconomySec();
    EXPECT_EQ(enemy->state.productSlots[0].elapsed, 0);
}

// Of the six links only 3 and 4 qualify. 2 is the home, 6 is already besieged by 9, 7 belongs to
// the enemy and 77 does not exist. The later of the two wins, so slotID becomes 4.
TEST_F(EnemyArmyTest, TheLastQualifyingLinkIsTargetedAndNeverTheHome) {
    CastleRule* enemy = addTerritory(5, KIND_FARM, 2);
    CastleRule* a = addTerritory(3, KIND_FARM, 1);
    CastleRule* home = addTerritory(2, KIND_CAPITAL, 1);
    CastleRule* b = addTerritory(4, KIND_FARM, 1);
    CastleRule* besieged = addTerritory(6, KIND_FARM, 1);
    besieged->state.attackedBy = 9;
    CastleRule* other = addTerritory(7, KIND_FARM, 2);
    enemy->state.links[0] = 3;
    enemy->state.links[1] = 4;
    enemy->state.links[2] = 2;
    enemy->state.links[3] = 6;
    enemy->state.links[4] = 7;
    enemy->state.links[5] = 77;  // missing
    DoEconomySec();
    EXPECT_EQ(enemy->state.productSlots[0].slotID, 4);
    (void)a;
    (void)home;
    (void)b;
    (void)other;
}

TEST_F(EnemyArmyTest, OnlyTheHomeAsNeighbourMeansNoPreparation) {
    CastleRule* enemy = addTerritory(5, KIND_FARM, 2);
    addTerritory(2, KIND_CAPITAL, 1);
    enemy->state.links[0] = 2;
    for (int s = 0; s < 1000; s++) DoEconomySec();
    EXPECT_TRUE(__attackTroopFlagArray.empty());
    EXPECT_EQ(enemy->state.productSlots[0].elapsed, 0);
}

TEST_F(EnemyArmyTest, TargetLostToTheEnemyDropsThePreparation) {
    CastleRule* enemy = addTerritory(5, KIND_FARM, 2);
    CastleRule* own = addTerritory(3, KIND_FARM, 1);
    Link(enemy, own);
    DoEconomySec();
    EXPECT_EQ(enemy->state.productSlots[0].elapsed, 1);
    // The target changes hands in the middle of the preparation. The next second has to notice
    // this and clear both the target and the time already counted.
    own->state.whos = 2;
    DoEconomySec();
    EXPECT_EQ(enemy->state.productSlots[0].slotID, 0);
    EXPECT_EQ(enemy->state.productSlots[0].elapsed, 0);
}

// The path is stored from 3 to 5, but the army goes from 5 to 3. It therefore starts at index 2,
// heads for index 1 and ends at point 0, with pathDirection 1 marking the reversed walk. The siege
// itself is entered only on the tick after arrival, when the target gets attackedBy 5 and the flag
// is hidden.
TEST_F(EnemyArmyTest, ArmyWalksAStoredPathBackwardsAndBesieges) {
    CastleRule* enemy = addTerritory(5, KIND_FARM, 2, 100, 0);
    CastleRule* own = addTerritory(3, KIND_FARM, 1, 0, 0);
    Link(enemy, own);
    // Stored from the target to the origin: walked from its last point.
    AddTestPath(3, 5, {{0, 0}, {50, 10}, {100, 0}});

    AddAttackTroopFlag(5, 3);
    attackTroopflag* flag = __attackTroopFlagArray[0].get();
    RunTroopFlag();  // new -> starts the leg
    EXPECT_EQ(flag->state.flagState, FLAG_MARCH_PATH);
    EXPECT_EQ(flag->state.pathDirection, 1);
    EXPECT_EQ(flag->state.pointIndex, 2);
    EXPECT_EQ(flag->state.nextPoint, 1);
    int ticks = runTicks(2000, [&] { return flag->state.flagState == FLAG_BESIEGING; });
    ASSERT_GT(ticks, 0);
    EXPECT_EQ(flag->getX(), 0);
    EXPECT_EQ(flag->getY(), 0);
    RunTroopFlag();
    EXPECT_EQ(own->state.attackedBy, 5);
    EXPECT_FALSE(flag->visible);
}

TEST_F(EnemyArmyTest, ArmyOnAPathKeepsMarchingWhenThePathsAreReadAnew) {
    addTerritory(5, KIND_FARM, 2, 100, 0);
    addTerritory(3, KIND_FARM, 1, 0, 0);
    AddTestPath(5, 3, {{100, 0}, {50, 0}, {0, 0}});
    AddAttackTroopFlag(5, 3);
    attackTroopflag* flag = __attackTroopFlagArray[0].get();
    RunTroopFlag();
    ASSERT_EQ(flag->state.flagState, FLAG_MARCH_PATH);

    // Reading the map data again frees the path the army started its leg on.
    MemoryWriter out;
    // The same path is written out and read back, so its content is equal but the object is new.
    // The army has to finish its leg without relying on the old object, ending on the last point,
    // index 2.
    WriteMapPathBlock(out);
    MemoryReader in(out.bytes.data(), out.bytes.size());
    ASSERT_TRUE(ReadMapPathBlock(in));
    ASSERT_GT(runTicks(2000, [&] { return flag->state.flagState == FLAG_BESIEGING; }), 0);
    EXPECT_EQ(flag->getX(), 0);
    EXPECT_EQ(flag->state.pointIndex, 2);
}

TEST_F(EnemyArmyTest, ArmyWithoutAPathMarchesStraight) {
    addTerritory(5, KIND_FARM, 2, 100, 100);
    CastleRule* own = addTerritory(3, KIND_FARM, 1, 100, 150);
    AddAttackTroopFlag(5, 3);
    attackTroopflag* flag = __attackTroopFlagArray[0].get();
    // 50 points at a tenth of a second per point: 5 s, 25 logic ticks.
    int ticks = runTicks(100, [&] { return flag->state.flagState == FLAG_BESIEGING; });
    // The upper limit leaves three ticks beyond the 25 of pure marching for the changes of state
    // around the leg.
    EXPECT_GE(ticks, 25);
    EXPECT_LE(ticks, 28);
    RunTroopFlag();
    EXPECT_EQ(own->state.attackedBy, 5);
}

TEST_F(EnemyArmyTest, SiegeOnTheMapTakesTheTerritoryAndMovesOn) {
    CastleRule* enemy = addTerritory(5, KIND_FARM, 2, 0, 0);
    CastleRule* first = addTerritory(3, KIND_VILLAGE, 1, 10, 0);  // 20 hit points
    CastleRule* next = addTerritory(4, KIND_FARM, 1, 20, 0);
    Link(enemy, first);
    first->state.links[0] = 2;  // the home is never the next target
    first->state.links[1] = 4;
    AddAttackTroopFlag(5, 3);
    attackTroopflag* flag = __attackTroopFlagArray[0].get();
    runTicks(100, [&] { return flag->state.flagState == FLAG_BESIEGING; });
    RunTroopFlag();
    ASSERT_EQ(first->state.attackedBy, 5);
    // One economy second goes with five map ticks, the ratio of the running game. The seconds wear
    // the territory down and the ticks let the army react to its fall. The loop ends as soon as
    // the owner changes, or after 20 seconds.
    for (int s = 0; s < 20 && first->state.whos == 1; s++) {
        DoEconomySec();
        for (int t = 0; t < 5; t++) RunTroopFlag();
    }
    EXPECT_EQ(first->state.whos, 2);
    // The next leg starts from the territory just taken, so legFrom is 3 and no longer the army's
    // origin 5.
    EXPECT_EQ(flag->state.targetStage, 4);
    EXPECT_EQ(flag->state.legFrom, 3);
    runTicks(100, [&] { return flag->state.flagState == FLAG_BESIEGING; });
    RunTroopFlag();
    EXPECT_EQ(next->state.attackedBy, 5);
    (void)enemy;
}

TEST_F(EnemyArmyTest, ArmyWithNoTerritoryLeftToTakeDisappears) {
    addTerritory(5, KIND_FARM, 2, 0, 0);
    CastleRule* only = addTerritory(3, KIND_FARM, 1, 10, 0);
    AddAttackTroopFlag(5, 3);
    attackTroopflag* flag = __attackTroopFlagArray[0].get();
    runTicks(100, [&] { return flag->state.flagState == FLAG_BESIEGING; });
    // The target falls to the enemy by other means while the army stands before it, and it has no
    // links to go on to.
    only->state.whos = 2;
    RunTroopFlag();
    EXPECT_EQ(flag->state.flagState, FLAG_FINISHED);
    // A finished army stays in the array for one more tick and is then removed, which destroys it;
    // flag must not be used after this call.
    RunTroopFlag();
    EXPECT_TRUE(__attackTroopFlagArray.empty());
}

// An army of territory 5 is already out, and no map ticks run here, so it never finishes. For all
// 700 seconds its origin may neither launch a second army nor begin to prepare one.
TEST_F(EnemyArmyTest, OneArmyPerTerritoryAtATime) {
    CastleRule* enemy = addTerritory(5, KIND_FARM, 2);
    CastleRule* own = addTerritory(3, KIND_FARM, 1, 10, 0);
    Link(enemy, own);
    AddAttackTroopFlag(5, 3);
    for (int s = 0; s < 700; s++) DoEconomySec();
    EXPECT_EQ(__attackTroopFlagArray.size(), 1u);
    EXPECT_EQ(enemy->state.productSlots[0].elapsed, 0);
}

TEST_F(EnemyArmyTest, WinningTheSiegeBattleRemovesTheBesiegersAndRepairs) {
    addTerritory(5, KIND_FARM, 2, 0, 0);
    addTerritory(6, KIND_FARM, 2, 0, 0);
    CastleRule* own = addTerritory(3, KIND_FARM, 1, 10, 0);
    AddAttackTroopFlag(5, 3);
    AddAttackTroopFlag(6, 3);
    // The march is skipped by setting the state directly, so that both armies count as standing
    // before territory 3.
    for (auto& flag : __attackTroopFlagArray) flag->state.flagState = FLAG_BESIEGING;
    own->state.attackedBy = 5;
    own->state.damage = 12;
    g.stageIndex = 3;
    // With mode 1 the battle was a defence of the player's own territory: every army aimed at it
    // goes, not just the one named in attackedBy, and the damage is reset to 0.
    g.battleMode = 1;
    SetVictory();
    EXPECT_TRUE(__attackTroopFlagArray.empty());
    EXPECT_EQ(own->state.attackedBy, 0);
    EXPECT_EQ(own->state.damage, 0);
    EXPECT_EQ(GetTaxDue(), 1);
    EXPECT_EQ(count(WORLD_SAVED), 1);
}

// Both modes are fought at enemy territory 5. Mode 2 removes its army and its preparation, here 40
// of 300 seconds against target 3, but leaves the owner at 2. Mode 0 then hands the territory to
// the player.
TEST_F(EnemyArmyTest, VictoryModesTakeOrClearTheTerritory) {
    CastleRule* enemy = addTerritory(5, KIND_FARM, 2, 0, 0);
    enemy->state.productSlots[0] = {0, 3, 40, 300, 0};
    addTerritory(3, KIND_FARM, 1, 10, 0);
    AddAttackTroopFlag(5, 3);
    g.stageIndex = 5;
    g.battleMode = 2;
    SetVictory();
    EXPECT_TRUE(__attackTroopFlagArray.empty());
    EXPECT_EQ(enemy->state.productSlots[0].slotID, 0);
    EXPECT_EQ(enemy->state.whos, 2);
    g.battleMode = 0;
    SetVictory();
    EXPECT_EQ(enemy->state.whos, 1);
}

TEST_F(EnemyArmyTest, DamagedPathIndexesRestartTheLegSafely) {
    addTerritory(5, KIND_FARM, 2, 100, 0);
    addTerritory(3, KIND_FARM, 1, 0, 0);
    AddTestPath(5, 3, {{100, 0}, {0, 0}});
    AddAttackTroopFlag(5, 3);
    attackTroopflag* flag = __attackTroopFlagArray[0].get();
    // One index below the range, one above it and one so large that arithmetic on it could
    // overflow. Each has to put the army back at the start of its two-point path, where the next
    // point is 1, and the tick that follows must run from there.
    const int bad[] = {-50, 500, 1 << 30};
    for (int index : bad) {
        flag->state.flagState = FLAG_MARCH_PATH;
        flag->state.pointIndex = index;
        flag->state.nextPoint = index;
        SetAttackTroopFlag(flag, nullptr);
        EXPECT_EQ(flag->state.nextPoint, 1);
        RunTroopFlag();
    }
}

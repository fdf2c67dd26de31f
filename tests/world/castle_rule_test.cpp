/*
 * Exercises the list of territories in __castleRuleArray: how stage indexes are handed out and
 * repaired, how territories are linked, change owner, develop, train and fall, and how the list is
 * written and read back. The tests put territories into that shared array, change their state
 * directly, call one rule and then look at the state or at the events the fixture counted. Time
 * passes only where a test calls DoEconomySec or DoCastleRule_Attacked. Saved blocks are read into
 * a separate vector, while the new game block replaces the array itself.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "core/game_state.h"
#include "world/castle_rule.h"
#include "world/economy.h"
#include "world/stored_stream.h"
#include "world_test_support.h"

namespace {

class CastleRuleTest : public ::testing::Test, public WorldTest {};

// Returns the indexes in array order, so a comparison also shows which entry was renumbered.
std::vector<int> Indexes() {
    std::vector<int> out;
    for (auto& rule : __castleRuleArray) out.push_back(rule->state.stageIndex);
    return out;
}

}  // namespace

TEST_F(CastleRuleTest, FreshStageIndexesGoTwoThenOneThenThree) {
    std::vector<int> got;
    // Every insertion asks for the same kind, yet the first becomes the player's and the second
    // the enemy's. Index 2 is handed out first; the new game block below also gives index 2 to the
    // player.
    for (int i = 0; i < 4; i++) got.push_back(InsertCastleRule(KIND_FARM, 1, 0, 0, 0.5f)->state.stageIndex);
    EXPECT_EQ(got, (std::vector<int>{2, 1, 3, 4}));
    EXPECT_EQ(__castleRuleArray[0]->state.whos, WHOS_PLAYER);
    EXPECT_EQ(__castleRuleArray[1]->state.whos, WHOS_ENEMY);
    EXPECT_EQ(__castleRuleArray[0]->state.placeValue, 0.5f);
}

TEST_F(CastleRuleTest, FreshStageIndexFillsTheSmallestGap) {
    addTerritory(5, KIND_FARM, 2);
    addTerritory(1, KIND_FARM, 2);
    addTerritory(3, KIND_FARM, 2);
    EXPECT_EQ(GetUniqStageIndex(), 2);
}

TEST_F(CastleRuleTest, DuplicateIndexesAreRepairedFromTheBack) {
    struct Case {
        std::vector<int> stored;
        std::vector<int> repaired;
    };
    // The walk runs from the last entry to the first and renumbers an entry whose index is 0 or
    // still used by another. For {4, 4, 4} the last gets 2, wait-free of 4, the middle gets 1 and
    // the first keeps 4. For {2, 2} index 2 is taken, so the last gets 1.
    const Case cases[] = {
        {{2, 2}, {2, 1}},
        {{1, 2, 3, 3}, {1, 2, 3, 4}},
        {{4, 4, 4}, {4, 2, 1}},
        {{0, 2}, {1, 2}},  // no index at all gets one too
    };
    for (const Case& c : cases) {
        // The cases share one fixture, so the previous case's territories have to go first.
        FreeCastleRule();
        for (int index : c.stored) addTerritory(index, KIND_FARM, 2);
        FixUniqStageIndex();
        EXPECT_EQ(Indexes(), c.repaired);
    }
}

TEST_F(CastleRuleTest, LinkingTwiceUnlinks) {
    addTerritory(1, KIND_FARM, 2);
    addTerritory(2, KIND_FARM, 1);
    // A link is stored on both sides, each holding the other's stage index, and 0 marks an empty
    // slot. The same call made again removes both entries.
    LinkCastleRuleByStageIndex(1, 2);
    EXPECT_EQ(GetCastleRuleByStageIndex(1)->state.links[0], 2);
    EXPECT_EQ(GetCastleRuleByStageIndex(2)->state.links[0], 1);
    LinkCastleRuleByStageIndex(1, 2);
    EXPECT_EQ(GetCastleRuleByStageIndex(1)->state.links[0], 0);
    EXPECT_EQ(GetCastleRuleByStageIndex(2)->state.links[0], 0);
}

TEST_F(CastleRuleTest, FullLinkListStillLinksTheOtherSide) {
    CastleRule* full = addTerritory(1, KIND_FARM, 2);
    // Fills all eight slots with 10 to 17. None of them is 2, so the call below counts as a new
    // link and not as an unlink.
    for (int i = 0; i < 8; i++) full->state.links[i] = 10 + i;
    CastleRule* other = addTerritory(2, KIND_FARM, 1);
    LinkCastleRuleByStageIndex(1, 2);
    for (int i = 0; i < 8; i++) EXPECT_EQ(full->state.links[i], 10 + i);
    // The two sides are handled separately, so a link can exist on one side alone. Code that
    // follows links cannot rely on finding the way back.
    EXPECT_EQ(other->state.links[0], 1);
}

TEST_F(CastleRuleTest, ReachableThroughAnOwnUnbesiegedNeighbour) {
    CastleRule* enemy = addTerritory(5, KIND_FARM, 2);
    CastleRule* own = addTerritory(2, KIND_CAPITAL, 1);
    // The usable link sits in slot 3 behind a dead one in slot 0, so the search must pass over
    // missing territories and empty slots instead of stopping there.
    enemy->state.links[3] = 2;
    enemy->state.links[0] = 99;  // missing territory: no link
    EXPECT_TRUE(CanCastleRuleLinkFindByStageIndex(5));
    // A besieged neighbour no longer opens the way to territory 5, yet the player's own territory
    // 2 still counts as reachable while under siege.
    own->state.attackedBy = 7;
    EXPECT_FALSE(CanCastleRuleLinkFindByStageIndex(5));
    EXPECT_TRUE(CanCastleRuleLinkFindByStageIndex(2));
}

TEST_F(CastleRuleTest, ChangeOfOwnerClearsWorkButKeepsDamageAndLevel) {
    CastleRule* rule = addTerritory(4, KIND_FARM, 2, 0, 0, 3);
    rule->state.productSlots[5].slotID = 8;
    rule->state.goldHarvest.amount = 4;
    rule->state.attackedBy = 6;
    rule->state.damage = 3;
    rule->state.developSecondsLeft = 10;
    // Products, harvest and siege belong to the old owner and are wiped. Damage, the running
    // development and the level stay with the place.
    ChangeStageWhos(4, 1);
    EXPECT_EQ(rule->state.whos, 1);
    EXPECT_EQ(rule->state.productSlots[5].slotID, 0);
    EXPECT_EQ(rule->state.goldHarvest.amount, 0);
    EXPECT_EQ(rule->state.attackedBy, 0);
    EXPECT_EQ(rule->state.damage, 3);
    EXPECT_EQ(rule->state.developSecondsLeft, 10);
    EXPECT_EQ(rule->state.level, 3);
}

TEST_F(CastleRuleTest, AnyFailingTrainingPairForbidsTheUnit) {
    CastleRule* fortress = addTerritory(3, KIND_FORTRESS, 1, 0, 0, 2);
    // Level 2 refuses the archer and level 3 allows it, while the soldier is allowed at level 2,
    // so the answer depends on the unit as well as the level.
    EXPECT_FALSE(CanTrainUnitInCastleRule(fortress, UNIT_ARCHER));
    EXPECT_TRUE(CanTrainUnitInCastleRule(fortress, UNIT_SOLDIER));
    fortress->state.level = 3;
    EXPECT_TRUE(CanTrainUnitInCastleRule(fortress, UNIT_ARCHER));
}

TEST_F(CastleRuleTest, DevelopmentWithExactFundsLeavesZero) {
    CastleRule* capital = addTerritory(2, KIND_CAPITAL, 1);
    // Exactly the price of this step: 100 gold and 5 crystal. Having just enough suffices, and
    // paying starts a 60 second countdown and saves the world once.
    SetGold(100);
    SetCristal(5);
    EXPECT_TRUE(UpgradeCastleRule(2));
    EXPECT_EQ(GetGold(), 0);
    EXPECT_EQ(GetCristal(), 0);
    EXPECT_EQ(capital->state.developSecondsLeft, 60);
    EXPECT_EQ(count(WORLD_SAVED), 1);
}

TEST_F(CastleRuleTest, DevelopmentShortOfFundsAsksAndChangesNothing) {
    CastleRule* capital = addTerritory(2, KIND_CAPITAL, 1);
    // One gold short with plenty of crystal, then one crystal short with plenty of gold, so each
    // refusal has a single cause and its own talk. The gold left at 500 shows that nothing is
    // taken before both prices are met.
    SetGold(99);
    SetCristal(50);
    EXPECT_FALSE(UpgradeCastleRule(2));
    EXPECT_EQ(count(WORLD_SHORTAGE_TALK, kTalkNoGold), 1);
    SetGold(500);
    SetCristal(4);
    EXPECT_FALSE(UpgradeCastleRule(2));
    EXPECT_EQ(count(WORLD_SHORTAGE_TALK, kTalkNoCrystal), 1);
    EXPECT_EQ(GetGold(), 500);
    EXPECT_EQ(capital->state.developSecondsLeft, 0);
}

TEST_F(CastleRuleTest, DevelopmentCompletesAfterItsSecondsAndRaisesTheLevel) {
    CastleRule* capital = addTerritory(2, KIND_CAPITAL, 1);
    SetGold(1000);
    SetCristal(100);
    ASSERT_TRUE(UpgradeCastleRule(2));
    // The countdown starts at 60. After 59 seconds one is left and the level is still 1; the 60th
    // second brings it to 0 and raises the level in the same call.
    for (int s = 0; s < 59; s++) DoEconomySec();
    EXPECT_EQ(capital->state.level, 1);
    EXPECT_EQ(capital->state.developSecondsLeft, 1);
    DoEconomySec();
    EXPECT_EQ(capital->state.level, 2);
    EXPECT_EQ(capital->state.developSecondsLeft, 0);
    EXPECT_EQ(count(WORLD_TOAST, "개발이 완료되었습니다."), 1);
}

TEST_F(CastleRuleTest, TerritoryFallsOnTheSiegeSecondThatReachesMaxHitPoints) {
    CastleRule* farm = addTerritory(4, KIND_FARM, 1);
    farm->state.attackedBy = 9;
    farm->state.damage = 28;  // max hit points 30
    farm->state.productSlots[0] = {1, UNIT_SOLDIER, 3, 10, 8};
    // Each call adds one damage: 28 becomes 29 and the farm holds, then 29 reaches the maximum of
    // 30 and it goes to the enemy. Unlike a plain ChangeStageWhos, which keeps damage, the fall
    // ends with damage 0.
    DoCastleRule_Attacked(farm);
    EXPECT_EQ(farm->state.whos, 1);
    EXPECT_EQ(farm->state.damage, 29);
    DoCastleRule_Attacked(farm);
    EXPECT_EQ(farm->state.whos, 2);
    EXPECT_EQ(farm->state.damage, 0);
    EXPECT_EQ(farm->state.attackedBy, 0);
    EXPECT_EQ(farm->state.productSlots[0].slotID, 0);
    EXPECT_EQ(count(WORLD_TALK, "성이 적에게 함락되었습니다!!"), 1);
}

TEST_F(CastleRuleTest, NewGameBlockUsesOnlyPlacementAndLinks) {
    // Owners and levels are deliberately the reverse of a new game's: index 2 is the enemy's at
    // level 5. Loading must give index 2 to the player, the farm to the enemy, and set both to
    // level 1.
    CastleRule* a = addTerritory(2, KIND_CAPITAL, 2, 10, 20, 5);
    a->state.links[0] = 3;
    a->state.damage = 7;
    a->state.productSlots[0].slotID = 4;
    CastleRule* b = addTerritory(3, KIND_FARM, 1, 30, 40, 2);
    b->state.developSecondsLeft = 50;
    MemoryWriter out;
    WriteCastleRuleBlock(out);
    // Emptying the array means the two territories counted below can come only from the block. The
    // pointers a and b are not used after this.
    FreeCastleRule();

    MemoryReader in(out.bytes.data(), out.bytes.size());
    ASSERT_TRUE(LoadCastleStageBlock(in));
    ASSERT_EQ(GetCastleRuleCount(), 2);
    const _CASTLERULESTATE& home = __castleRuleArray[0]->state;
    const _CASTLERULESTATE& farm = __castleRuleArray[1]->state;
    EXPECT_EQ(home.whos, 1);
    EXPECT_EQ(home.level, 1);
    EXPECT_EQ(home.links[0], 3);
    EXPECT_EQ(home.y, 20);
    EXPECT_EQ(home.damage, 0);
    EXPECT_EQ(home.productSlots[0].slotID, 0);
    EXPECT_EQ(farm.whos, 2);
    EXPECT_EQ(farm.level, 1);
    EXPECT_EQ(farm.developSecondsLeft, 0);
}

TEST_F(CastleRuleTest, SavedBlockKeepsEverythingAndRejectsCutOrDamagedData) {
    CastleRule* a = addTerritory(2, KIND_CAPITAL, 1, 10, 20, 3);
    a->state.damage = 7;
    a->state.productSlots[6] = {1, 2, 3, 4, 5};
    MemoryWriter out;
    WriteCastleRuleBlock(out);

    std::vector<std::unique_ptr<CastleRule>> loaded;
    MemoryReader in(out.bytes.data(), out.bytes.size());
    ASSERT_TRUE(ReadSavedCastleRuleBlock(in, &loaded));
    ASSERT_EQ(loaded.size(), 1u);
    // Compares the raw bytes of the whole record, so a field left out of the encoding shows up
    // here once it holds a value other than the reader's default.
    EXPECT_EQ(std::memcmp(&loaded[0]->state, &a->state, sizeof a->state), 0);

    // Tries every shorter length, from no bytes up to one byte missing, so no cut point may pass
    // as a complete block.
    for (size_t cut = 0; cut < out.bytes.size(); cut++) {
        std::vector<std::unique_ptr<CastleRule>> partial;
        MemoryReader short_in(out.bytes.data(), cut);
        EXPECT_FALSE(ReadSavedCastleRuleBlock(short_in, &partial)) << cut;
    }

    // A count above what the file holds, an owner the game does not know.
    std::vector<uint8_t> bad = out.bytes;
    // The low byte of the count: the block now promises three records but holds one.
    bad[0] = 3;
    MemoryReader over(bad.data(), bad.size());
    loaded.clear();
    EXPECT_FALSE(ReadSavedCastleRuleBlock(over, &loaded));
    bad = out.bytes;
    // The first 8 bytes are the count and the record's size, and whos lies 8 bytes into the
    // record. An unknown owner does not refuse the block; it is read as the enemy.
    bad[8 + 8] = 7;  // whos of the first record
    MemoryReader owner(bad.data(), bad.size());
    loaded.clear();
    ASSERT_TRUE(ReadSavedCastleRuleBlock(owner, &loaded));
    EXPECT_EQ(loaded[0]->state.whos, WHOS_ENEMY);
}

TEST_F(CastleRuleTest, LongerTerritoryRecordIsCutToTheRecordAndSkipped) {
    MemoryWriter out;
    out.writeInt(2);
    _CASTLERULESTATE s;
    std::memset(&s, 0, sizeof s);
    uint8_t bytes[kCastleRuleStateSize];
    for (int index : {4, 6}) {
        s.stageIndex = index;
        s.whos = 1;
        EncodeCastleRuleState(s, bytes);
        // The stored size covers the known record plus two extra integers. The reader must move on
        // by this size and not by its own, or the second record would be read starting at the -1
        // values and index 6 would not come out.
        out.writeInt(kCastleRuleStateSize + 8);
        out.write(bytes, sizeof bytes);
        out.writeInt(-1);
        out.writeInt(-1);
    }
    std::vector<std::unique_ptr<CastleRule>> loaded;
    MemoryReader in(out.bytes.data(), out.bytes.size());
    ASSERT_TRUE(ReadSavedCastleRuleBlock(in, &loaded));
    ASSERT_EQ(loaded.size(), 2u);
    EXPECT_EQ(loaded[1]->state.stageIndex, 6);
}

TEST_F(CastleRuleTest, LevelOfAMissingTerritoryIsOne) {
    addTerritory(2, KIND_CAPITAL, 1, 0, 0, 3);
    EXPECT_EQ(GetCastleRuleLevel(2), 3);
    // A missing territory answers level 1 rather than an error, so the level cannot tell whether
    // the territory exists.
    EXPECT_EQ(GetCastleRuleLevel(42), 1);
    EXPECT_EQ(GetCastleRule_Total(1), 1);
    EXPECT_EQ(GetCastleRuleHitPoint(GetCastleRuleByStageIndex(2)), 50);
}

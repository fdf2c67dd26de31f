/*
 * Checks the stored resources with their limits, and what one economy second does to the
 * territories and the player's gold and food. Values go in and out through accessors, because the
 * shared eco record does not hold them in plain form. DoEconomySec is the clock: each call gives a
 * territory at most one kind of work, and taxes and food further depend on the game and battle
 * state in g. The tests set that state by hand before they let seconds pass.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "core/game_state.h"
#include "world/economy.h"
#include "world/production.h"
#include "world_test_support.h"

namespace {

class EconomyTest : public ::testing::Test, public WorldTest {};

const char* const kTaxTalk =
    "세금이 들어왔습니다. 총 합계 %d 골드입니다. 세금을 늘리려면 마을, 시장을 업그레이드 하세요.";

// Fills in the talk's text so that count can look for one exact sum.
std::string TaxText(int gold) {
    char text[512];
    std::snprintf(text, sizeof text, kTaxTalk, gold);
    return text;
}

}  // namespace

TEST_F(EconomyTest, NewGameStartsWithItsValues) {
    EXPECT_EQ(GetGold(), 100);
    EXPECT_EQ(GetFood(), 50);
    EXPECT_EQ(GetCristal(), 10);
    EXPECT_EQ(GetMilitary(), 5);
    EXPECT_EQ(GetScore(), 0);
    EXPECT_EQ(GetTaxDue(), 0);
    EXPECT_EQ(GetCastleRuleCount(), 0);
}

// Reading eco.gold directly gives a different number, so code must use GetGold and SetGold.
TEST_F(EconomyTest, ValuesAreNotStoredInPlainForm) {
    SetGold(123456);
    EXPECT_NE(eco.gold, 123456u);
    EXPECT_EQ(GetGold(), 123456);
}

TEST_F(EconomyTest, AccessorsClampAsTheRulesSay) {
    struct Case {
        int food, maxFood, add;
        bool capped;
        int expect;
    };
    // The cap only stops a gain that starts at or above the maximum. From 95 a gain of 10 goes
    // through in full to 105, while from 100 nothing is added. A loss is not pulled down to the
    // maximum, 120 - 10 = 110, but it stops at 0.
    const Case cases[] = {
        {95, 100, 10, true, 105}, {100, 100, 10, true, 100}, {100, 100, 10, false, 110},
        {5, 100, -10, true, 0},   {120, 100, -10, true, 110},
    };
    for (const Case& c : cases) {
        SetFood(c.food);
        SetMaxFood(c.maxFood);
        IncreaseFood(c.add, c.capped);
        EXPECT_EQ(GetFood(), c.expect) << c.food << " + " << c.add;
    }
    // Military has a floor of 5: 8 - 10 reads as 5, and so does a plain set to 0.
    SetMilitary(8);
    IncreaseMilitary(-10);
    EXPECT_EQ(GetMilitary(), 5);
    SetMilitary(0);
    EXPECT_EQ(GetMilitary(), 5);
    SetScore(99999990);
    IncreaseScore(50);
    EXPECT_EQ(GetScore(), 99999999);
    IncreaseScore(-100000000);
    EXPECT_EQ(GetScore(), 0);
    SetGold(5);
    IncreaseGold(-10, true);
    EXPECT_EQ(GetGold(), 0);
    SetCristal(3);
    IncreaseCristal(-4);
    EXPECT_EQ(GetCristal(), 0);
    // Only 47 below the largest int, so adding 1000 must stop there and not wrap to a negative
    // number.
    SetGold(2147483600);
    IncreaseGold(1000);
    EXPECT_EQ(GetGold(), 2147483647);
}

TEST_F(EconomyTest, StoredValuesOutsideTheirRangesLoadClamped) {
    SetGold(-5);
    SetFood(-6);
    SetCristal(-7);
    SetScore(kMaxScore + 10);
    SetMilitary(12);
    uint8_t stored[kEcoStoredSize];
    EncodeEcoStored(stored);
    // Puts the starting values back, so the zeros below can only come from decoding; a decode that
    // did nothing would leave 100 gold.
    InitEconomy();
    DecodeEcoStored(stored);
    EXPECT_EQ(GetGold(), 0);
    EXPECT_EQ(GetFood(), 0);
    EXPECT_EQ(GetCristal(), 0);
    EXPECT_EQ(GetScore(), kMaxScore);
    EXPECT_EQ(GetMilitary(), 12);
}

TEST_F(EconomyTest, SecondRunsTheFirstApplicableWorkOnly) {
    // attacked > damaged > developing > producing > idle (taxes)
    CastleRule* besieged = addTerritory(2, KIND_CAPITAL, 1);
    besieged->state.attackedBy = 9;
    besieged->state.damage = 5;
    besieged->state.developSecondsLeft = 30;
    CastleRule* damaged = addTerritory(3, KIND_CAPITAL, 1);
    damaged->state.damage = 5;
    damaged->state.developSecondsLeft = 30;
    CastleRule* developing = addTerritory(4, KIND_CAPITAL, 1);
    developing->state.developSecondsLeft = 30;
    developing->state.productSlots[0] = {1, UNIT_SOLDIER, 0, 10, 8};
    CastleRule* producing = addTerritory(5, KIND_CAPITAL, 1);
    producing->state.productSlots[0] = {1, UNIT_SOLDIER, 0, 10, 8};
    CastleRule* idle = addTerritory(6, KIND_FARM, 1);
    SetTaxDue(1);

    DoEconomySec();
    EXPECT_EQ(besieged->state.damage, 6);
    EXPECT_EQ(besieged->state.developSecondsLeft, 30);
    EXPECT_EQ(damaged->state.damage, 4);
    EXPECT_EQ(damaged->state.developSecondsLeft, 30);
    EXPECT_EQ(developing->state.developSecondsLeft, 29);
    EXPECT_EQ(developing->state.productSlots[0].elapsed, 0);
    EXPECT_EQ(producing->state.productSlots[0].elapsed, 1);
    // Only the idle farm paid its tax.
    EXPECT_EQ(GetGold(), 100 + 20);
    EXPECT_EQ(count(WORLD_TALK, TaxText(20)), 1);
    EXPECT_EQ(GetTaxDue(), 0);
    (void)idle;
}

TEST_F(EconomyTest, SiegeOutsideTheMapFreezesTheTerritory) {
    CastleRule* besieged = addTerritory(2, KIND_CAPITAL, 1);
    besieged->state.attackedBy = 9;
    besieged->state.damage = 5;
    // Away from the map the siege does no damage, and the territory is not repaired either.
    g.gameState = GAME_STATE_PLAY;
    DoEconomySec();
    EXPECT_EQ(besieged->state.damage, 5);
}

TEST_F(EconomyTest, TaxesPayOnlyIdleTerritoriesOnceOnTheMap) {
    addTerritory(2, KIND_CAPITAL, 1);  // 10
    addTerritory(3, KIND_FARM, 1);     // 20
    addTerritory(4, KIND_VILLAGE, 2);  // the enemy's: nothing
    CastleRule* busy = addTerritory(5, KIND_CITY, 1);
    busy->state.productSlots[0] = {4, 30, 0, 600, 1};
    SetTaxDue(1);

    // Outside the map the taxes are counted but not paid.
    g.gameState = GAME_STATE_PLAY;
    // The two idle territories add up to 10 + 20 = 30. The sum waits in pendingGold and the tax
    // stays due, so the next second on the map pays it. That payment is 30 and not 60, so the
    // count starts afresh each second.
    DoEconomySec();
    EXPECT_EQ(g.pendingGold, 30);
    EXPECT_EQ(GetGold(), 100);
    EXPECT_EQ(GetTaxDue(), 1);

    g.gameState = GAME_STATE_MAP;
    DoEconomySec();
    EXPECT_EQ(GetGold(), 130);
    EXPECT_EQ(count(WORLD_TALK, TaxText(30)), 1);
    // The tax is no longer due, so this second neither pays nor opens a second talk.
    DoEconomySec();
    EXPECT_EQ(GetGold(), 130);
    EXPECT_EQ(count(WORLD_TALK), 1);
}

TEST_F(EconomyTest, TaxTalkOpensEvenWithNothingToPay) {
    CastleRule* busy = addTerritory(2, KIND_CAPITAL, 1);
    // The one territory is under repair and pays nothing, yet the talk still opens with a sum of
    // 0.
    busy->state.damage = 3;
    SetTaxDue(1);
    DoEconomySec();
    EXPECT_EQ(count(WORLD_TALK, TaxText(0)), 1);
    EXPECT_EQ(GetGold(), 100);
}

TEST_F(EconomyTest, FoodIsDeliveredOnlyWhileABattleIsFought) {
    addTerritory(2, KIND_CAPITAL, 1);  // capacity 100
    CastleRule* village = addTerritory(3, KIND_VILLAGE, 1);  // 5 food every 3 s, capacity 50
    SetFood(0);
    g.gameState = GAME_STATE_MAP;
    // Battle state 3 alone is not enough; while the game is on the map the harvest clock does not
    // move.
    g.battleState = 3;
    for (int s = 0; s < 10; s++) DoEconomySec();
    EXPECT_EQ(GetFood(), 0);
    EXPECT_EQ(village->state.foodHarvest.elapsed, 0);

    g.gameState = GAME_STATE_PLAY;
    g.battleState = 1;  // placing troops
    for (int s = 0; s < 10; s++) DoEconomySec();
    EXPECT_EQ(GetFood(), 0);

    g.battleState = 3;
    // Nine seconds at 5 food every 3 seconds make three deliveries, 15 food. The capacity is 100 +
    // 50.
    for (int s = 0; s < 9; s++) DoEconomySec();
    EXPECT_EQ(GetFood(), 15);
    EXPECT_EQ(GetMaxFood(), 150);
}

TEST_F(EconomyTest, FullStoreHoldsTheDeliveryUntilThereIsRoom) {
    CastleRule* village = addTerritory(3, KIND_VILLAGE, 1);
    g.gameState = GAME_STATE_PLAY;
    g.battleState = 3;
    DoEconomySec();  // capacity becomes 50
    SetFood(50);
    // The harvest clock passes its 3 seconds but keeps its value, so the delivery is delayed and
    // not lost.
    for (int s = 0; s < 5; s++) DoEconomySec();
    EXPECT_EQ(GetFood(), 50);
    EXPECT_GE(village->state.foodHarvest.elapsed, 3);
    // Two below the capacity is room enough: the whole delivery of 5 arrives at once, giving 53,
    // and the clock starts again from 0.
    SetFood(48);
    DoEconomySec();
    EXPECT_EQ(GetFood(), 53);
    EXPECT_EQ(village->state.foodHarvest.elapsed, 0);
}

TEST_F(EconomyTest, CapacityIsTheOwnWarehousesPlusItems) {
    addTerritory(2, KIND_CAPITAL, 1, 0, 0, 2);  // 200
    addTerritory(3, KIND_VILLAGE, 1);            // 50
    CastleRule* enemy = addTerritory(4, KIND_VILLAGE, 2);
    enemy->state.attackedBy = 3;
    g.extraMaxFood = 25;
    // 200 + 50 from the player's stores and 25 from items make 275; the enemy village adds
    // nothing. The same call also ends the siege noted on the enemy's territory.
    UpdateResourceAll();
    EXPECT_EQ(GetMaxFood(), 275);
    EXPECT_EQ(enemy->state.attackedBy, 0);
}

TEST_F(EconomyTest, RepairRunsOneHitPointASecondAfterTheSiege) {
    CastleRule* farm = addTerritory(3, KIND_FARM, 1);
    farm->state.damage = 3;
    for (int s = 0; s < 3; s++) DoEconomySec();
    EXPECT_EQ(farm->state.damage, 0);
}

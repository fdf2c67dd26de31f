/*
 * Tests the work queue of a territory, from ordering training or research through waiting,
 * cancelling and instant completion for crystals. Orders go into the first empty product slot
 * after the price is taken, DoEconomySec advances them, and finished work is reported through
 * notices that the tests count. Slots stay packed towards index 0, so removing one shifts the
 * rest. The type stored in the slot decides whether a unit card or an upgrade comes out.
 */
#include <gtest/gtest.h>

#include "core/game_state.h"
#include "world/economy.h"
#include "world/production.h"
#include "world_test_support.h"

namespace {

class ProductionTest : public ::testing::Test, public WorldTest {
protected:
    void SetUp() override {
        // The stocks are large enough that no order fails for lack of means unless a test lowers
        // them.
        nest = addTerritory(2, KIND_NEST, 1);
        SetGold(10000);
        SetFood(10000);
        SetCristal(1000);
    }
    _PRODUCTSLOT& slot(int i) { return nest->state.productSlots[i]; }
    CastleRule* nest = nullptr;
};

// The refusal shown when training cannot be queued because all 7 places are taken; it has to match
// the notice text exactly.
const char* const kSevenSlots = "부대 훈련을 예약을 할 수 없습니다. 최대 예약 칸은 7칸입니다.";

}  // namespace

TEST_F(ProductionTest, TrainingPaysAndTakesTheFirstEmptySlot) {
    ProductMyCardDeck(2, UNIT_SOLDIER);
    EXPECT_EQ(GetGold(), 10000 - 10);
    EXPECT_EQ(GetFood(), 10000 - 5);
    EXPECT_EQ(slot(0).slotType, SLOT_TRAINING);
    EXPECT_EQ(slot(0).slotID, UNIT_SOLDIER);
    EXPECT_EQ(slot(0).total, 10);
    EXPECT_EQ(slot(0).amount, 8);
    EXPECT_EQ(count(WORLD_SAVED), 1);
}

// The array has far more than seven slots, so slot 7 exists and must stay empty; the limit comes
// from the training rule and is applied before any gold is taken.
TEST_F(ProductionTest, EighthTrainingIsRefusedAndCostsNothing) {
    for (int i = 0; i < 7; i++) ProductMyCardDeck(2, UNIT_SOLDIER);
    int gold = GetGold();
    ProductMyCardDeck(2, UNIT_SOLDIER);
    EXPECT_EQ(GetGold(), gold);
    EXPECT_EQ(count(WORLD_TALK, kSevenSlots), 1);
    EXPECT_EQ(slot(7).slotType, SLOT_EMPTY);
}

// A soldier costs 10 gold and 5 food. Gold is checked first: 9 gold fails on gold, then 10 gold
// with 4 food fails on food. Neither refusal may take anything, so the 10 gold are still there.
TEST_F(ProductionTest, TrainingRefusedForGoldThenFood) {
    SetGold(9);
    ProductMyCardDeck(2, UNIT_SOLDIER);
    EXPECT_EQ(count(WORLD_SHORTAGE_TALK, kTalkNoGold), 1);
    SetGold(10);
    SetFood(4);
    ProductMyCardDeck(2, UNIT_SOLDIER);
    EXPECT_EQ(count(WORLD_SHORTAGE_TALK, kTalkNoFood), 1);
    EXPECT_EQ(slot(0).slotType, SLOT_EMPTY);
    EXPECT_EQ(GetGold(), 10);
}

// Ten seconds bring elapsed up to the total of 10, but delivery happens only in the following
// second.
TEST_F(ProductionTest, TrainingOfTenSecondsCompletesOnTheEleventhSecond) {
    ProductMyCardDeck(2, UNIT_SOLDIER);
    for (int s = 0; s < 10; s++) DoEconomySec();
    EXPECT_EQ(slot(0).slotID, UNIT_SOLDIER);
    EXPECT_EQ(count(WORLD_UNIT_CARD), 0);
    DoEconomySec();
    EXPECT_EQ(slot(0).slotType, SLOT_EMPTY);
    EXPECT_EQ(count(WORLD_UNIT_CARD), 1);
    EXPECT_EQ(count(WORLD_TOAST, "군사 훈련이 완료되었습니다!!"), 1);
}

TEST_F(ProductionTest, CancellingMovesTheQueueUpAndRefunds) {
    ProductMyCardDeck(2, UNIT_SOLDIER);
    ProductMyCardDeck(2, UNIT_ARCHER);
    ProductMyCardDeck(2, UNIT_SOLDIER);
    // Progress belongs to the order and not to the slot, so the archer's 4 seconds must move with
    // it from slot 1 to slot 0.
    slot(1).elapsed = 4;
    int gold = GetGold();
    DeleteProductCardDeck(2, 0, true);
    EXPECT_EQ(slot(0).slotID, UNIT_ARCHER);
    EXPECT_EQ(slot(0).elapsed, 4);
    EXPECT_EQ(slot(1).slotID, UNIT_SOLDIER);
    EXPECT_EQ(slot(2).slotType, SLOT_EMPTY);
    EXPECT_EQ(GetGold(), gold + 10);
}

TEST_F(ProductionTest, RefundedFoodIsLostToAFullStore) {
    ProductMyCardDeck(2, UNIT_SOLDIER);
    // The store is already at its maximum of 100, so the 5 food paid back do not fit and are
    // dropped.
    SetMaxFood(100);
    SetFood(100);
    DeleteProductCardDeck(2, 0, true);
    EXPECT_EQ(GetFood(), 100);
}

// Orders at 1, 4 and 97 close up to 0, 1 and 2 with their progress kept. 97 is the last index, so
// this also covers the end of the array.
TEST_F(ProductionTest, CompactionKeepsOrderAndZeroesTheTail) {
    slot(1) = {1, 11, 0, 5, 1};
    slot(4) = {1, 14, 2, 5, 1};
    slot(97) = {2, 97, 0, 5, 1};
    SortProductCardDeck(&nest->state);
    EXPECT_EQ(slot(0).slotID, 11);
    EXPECT_EQ(slot(1).slotID, 14);
    EXPECT_EQ(slot(1).elapsed, 2);
    EXPECT_EQ(slot(2).slotID, 97);
    EXPECT_EQ(slot(97).slotType, 0);
    EXPECT_EQ(slot(4).slotID, 0);
}

// Each slot is priced by itself from its remaining time. 30 seconds left cost 10 and 29 cost 5.
// Three slots of 10 seconds cost 3 times 5 = 15, although their sum of 30 seconds in one slot
// would cost only 10. Development and repair have steps of their own: 59 seconds or 19 damage cost
// 5, 120 seconds or 40 damage cost 10.
TEST_F(ProductionTest, InstantCompletionPrices) {
    struct Case {
        std::vector<_PRODUCTSLOT> slots;
        int price;
    };
    const Case cases[] = {
        {{{1, 1, 0, 30, 1}}, 10},
        {{{1, 1, 1, 30, 1}}, 5},
        {{{1, 1, 0, 10, 1}, {1, 1, 0, 10, 1}, {1, 1, 0, 10, 1}}, 15},
        {{}, 0},
    };
    for (const Case& c : cases) {
        // All slots are cleared before each case, since a case with fewer slots would otherwise be
        // charged for leftovers of the one before.
        for (_PRODUCTSLOT& s : nest->state.productSlots) s = {};
        for (size_t i = 0; i < c.slots.size(); i++) slot(static_cast<int>(i)) = c.slots[i];
        EXPECT_EQ(GetFinishProductSlot(2), c.price);
    }
    // The two cost calls below are not given the territory, so the selected stage has to point to
    // it.
    g.stageIndex = 2;
    const int develop[][2] = {{59, 5}, {120, 10}, {1, 5}};
    for (const auto& d : develop) {
        nest->state.developSecondsLeft = d[0];
        EXPECT_EQ(GetCastleRuleFinishUpgradeCost(0), d[1]);
    }
    const int repair[][2] = {{19, 5}, {40, 10}};
    for (const auto& r : repair) {
        nest->state.damage = r[0];
        EXPECT_EQ(GetCastleRuleFinishRepaireCost(0), r[1]);
    }
}

TEST_F(ProductionTest, FinishingTheQueueDeliversEverythingForCrystals) {
    ProductMyCardDeck(2, UNIT_SOLDIER);
    ProductMyCardDeck(2, UNIT_ARCHER);
    int price = GetFinishProductSlot(2);
    // The soldier has 10 seconds left and costs 5, the archer costs 10, so 985 crystals remain
    // after both are delivered.
    EXPECT_EQ(price, 5 + 10);
    FinishUnitCardDeck(2);
    EXPECT_EQ(GetCristal(), 1000 - price);
    EXPECT_EQ(count(WORLD_UNIT_CARD), 2);
    EXPECT_EQ(slot(0).slotType, SLOT_EMPTY);
}

TEST_F(ProductionTest, FinishingAnEmptyQueueIsRefused) {
    FinishUnitCardDeck(2);
    EXPECT_EQ(count(WORLD_TOAST, "즉시 완료를 사용할 수 없습니다."), 1);
    ProductMyCardDeck(2, UNIT_SOLDIER);
    // The single soldier would cost 5 crystals, so 4 are one too few, and the order has to stay in
    // its slot.
    SetCristal(4);
    FinishUnitCardDeck(2);
    EXPECT_EQ(count(WORLD_SHORTAGE_TALK, kTalkNoCrystal), 1);
    EXPECT_EQ(slot(0).slotID, UNIT_SOLDIER);
}

// Research on a soldier costs 50 gold and takes 60 seconds. Finishing it early must go through the
// same call as training but end in an upgrade, with no unit card.
TEST_F(ProductionTest, FinishingTheQueueOfAResearchTerritoryUpgradesAtOnce) {
    addTerritory(5, KIND_FACTORY, 1);
    ResearchCardDeck(5, UNIT_SOLDIER);
    CastleRule* factory = GetCastleRuleByStageIndex(5);
    ASSERT_EQ(factory->state.productSlots[0].slotType, SLOT_TROOP_RESEARCH);
    EXPECT_EQ(factory->state.productSlots[0].total, 60);
    EXPECT_EQ(GetGold(), 10000 - 50);
    FinishUnitCardDeck(5);
    EXPECT_EQ(count(WORLD_UNIT_UPGRADE), 1);
    EXPECT_EQ(factory->state.productSlots[0].slotType, SLOT_EMPTY);
}

// Three refusals follow one another: fortress 3 is already busy, fortress 4 may not study the unit
// that 3 is studying, and another unit is allowed there but 10 gold do not pay for it.
TEST_F(ProductionTest, ResearchNeedsAnEmptySlotAndNoOtherFortressOnIt) {
    CastleRule* fortress = addTerritory(3, KIND_FORTRESS, 1);
    addTerritory(4, KIND_FORTRESS, 1);
    ResearchCardDeck(3, UNIT_SOLDIER);
    EXPECT_EQ(fortress->state.productSlots[0].slotType, SLOT_TROOP_RESEARCH);
    ResearchCardDeck(3, UNIT_ARCHER);
    EXPECT_EQ(count(WORLD_TOAST, "다른 연구를 진행 중입니다."), 1);
    ResearchCardDeck(4, UNIT_SOLDIER);
    EXPECT_EQ(count(WORLD_TOAST, "다른 군사 연구소에서 연구를 진행 중입니다."), 1);
    SetGold(10);
    ResearchCardDeck(4, UNIT_ARCHER);
    EXPECT_EQ(count(WORLD_SHORTAGE_TALK, kTalkNoGold), 1);
}

TEST_F(ProductionTest, ResearchCompletesAsAnUpgradeAfterItsTime) {
    CastleRule* factory = addTerritory(5, KIND_FACTORY, 1);
    ResearchCardDeck(5, UNIT_SOLDIER);
    for (int s = 0; s < 60; s++) DoEconomySec();
    EXPECT_EQ(count(WORLD_UNIT_UPGRADE), 0);
    DoEconomySec();
    EXPECT_EQ(count(WORLD_UNIT_UPGRADE), 1);
    EXPECT_EQ(count(WORLD_TOAST, "군사 연구가 완료되었습니다."), 1);
    EXPECT_EQ(factory->state.productSlots[0].slotType, SLOT_EMPTY);
}

// One queue holds research in slot 0 and training in slot 1. Both ways to the end, instant
// completion and the passing of time, must look at the slot's type and not at the kind of
// territory.
TEST_F(ProductionTest, TrainingInAFortressStillGivesTheUnitCard) {
    CastleRule* fortress = addTerritory(3, KIND_FORTRESS, 1);
    ResearchCardDeck(3, UNIT_ARCHER);
    ProductMyCardDeck(3, UNIT_SOLDIER);
    ASSERT_EQ(fortress->state.productSlots[1].slotType, SLOT_TRAINING);
    FinishUnitCardDeck(3);
    EXPECT_EQ(count(WORLD_UNIT_UPGRADE), 1);
    EXPECT_EQ(count(WORLD_UNIT_CARD), 1);

    ProductMyCardDeck(3, UNIT_SOLDIER);
    for (int s = 0; s < 11; s++) DoEconomySec();
    EXPECT_EQ(count(WORLD_UNIT_CARD), 2);
    EXPECT_EQ(count(WORLD_UNIT_UPGRADE), 1);
}

// One button serves three kinds of work, and repair comes before development, which comes before
// the queue. Paying does not finish the work on the spot: it leaves 1 damage or 1 second, or sets
// elapsed to total, and the next economy second completes it. The test sets the remainder to 0 by
// hand to reach the next kind. The prices add up to 10 + 10 + 5 = 25 crystals.
TEST_F(ProductionTest, CastleMenuFinishRepairsFirstThenDevelopmentThenWork) {
    g.stageIndex = 2;
    nest->state.damage = 40;
    nest->state.developSecondsLeft = 120;
    slot(0) = {1, UNIT_SOLDIER, 0, 10, 8};
    FinishCastleMenu();
    EXPECT_EQ(nest->state.damage, 1);
    EXPECT_EQ(GetCristal(), 1000 - 10);
    nest->state.damage = 0;
    FinishCastleMenu();
    EXPECT_EQ(nest->state.developSecondsLeft, 1);
    EXPECT_EQ(GetCristal(), 1000 - 10 - 10);
    nest->state.developSecondsLeft = 0;
    FinishCastleMenu();
    EXPECT_EQ(slot(0).elapsed, slot(0).total);
    EXPECT_EQ(GetCristal(), 1000 - 20 - 5);
    DoEconomySec();
    EXPECT_EQ(count(WORLD_UNIT_CARD), 1);
}

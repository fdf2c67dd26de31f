#pragma once
// Production and research queues of the player's territories: queueing,
// cancelling, the per-second work on slot 0 and the crystal prices of finishing
// work at once.
#include "world/castle_rule.h"

enum {
    SLOT_EMPTY = 0,
    SLOT_TRAINING = 1,
    SLOT_TROOP_RESEARCH = 2,
    SLOT_MAGIC_RESEARCH = 3,
    SLOT_MARKET = 4,
};

// Training may reserve slots 0..6.
constexpr int kTrainingSlots = 7;
constexpr int kMaxUnitUpgradeLevel = 6;
constexpr int kMaxMagicCopies = 5;

void ProductMyCardDeck(int stage, int unitID);
void ResearchCardDeck(int stage, int unitID);
void ResearchMagicCardDeck(int stage, int itemID);
void ResearchMarketCardDeck(int stage, int itemID);
void DeleteProductCardDeck(int stage, int slotIndex, bool refund);
void DeleteProductCardDeck(int stage, _PRODUCTSLOT* slot, bool refund);
void SortProductCardDeck(_CASTLERULESTATE* state);
void UpdateCastleProduceSlot(int stage);

int GetFinishProductSlot(int stage);
void FinishUnitCardDeck(int stage);
void FinishMagicCardDeck(int stage);
// Prices for the selected territory (g.stageIndex); the argument is not used.
int GetCastleRuleFinishUpgradeCost(int unused);
int GetCastleRuleFinishRepaireCost(int unused);
// The confirmed instant completion of the castle menu, for the selected territory.
void FinishCastleMenu();

// One economy second of work on slot 0 of an own, idle territory.
void DoProductSlotSec(CastleRule* rule);

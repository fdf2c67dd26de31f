#pragma once
// The territory record as it is stored in "worldmap.mdt" and in the save file.
// Pure layout: no engine, no framework, so the asset compiler can link it alone.
#include <cstddef>
#include <cstdint>

// One queue entry of a territory (20 bytes).
struct _PRODUCTSLOT {
    int32_t slotType;  // 0 empty, 1 training, 2 troop research, 3 magic research, 4 market
    int32_t slotID;    // unit id, item id, or for an enemy's slot 0 the target stage index
    int32_t elapsed;   // seconds counted
    int32_t total;     // seconds needed
    int32_t amount;    // troop size, 1 for research, food or gold in the harvest slots
};

constexpr int kProductSlotCount = 98;
constexpr int kCastleLinkCount = 8;

struct _CASTLERULESTATE {
    int32_t stageIndex;
    int32_t uniqID;
    int32_t whos;  // 1 the player, 2 the enemy
    int32_t level;
    float x;
    float y;
    float placeValue;
    int32_t links[kCastleLinkCount];
    _PRODUCTSLOT productSlots[kProductSlotCount];
    _PRODUCTSLOT goldHarvest;
    _PRODUCTSLOT foodHarvest;
    int32_t attackedBy;
    int32_t damage;
    int32_t developSecondsLeft;
    uint8_t reserved[64];
};

constexpr size_t kProductSlotSize = 20;
constexpr size_t kCastleRuleStateSize = 2136;

static_assert(sizeof(_PRODUCTSLOT) == kProductSlotSize, "product slot is 20 bytes");
static_assert(sizeof(_CASTLERULESTATE) == kCastleRuleStateSize, "territory record is 2136 bytes");
static_assert(offsetof(_CASTLERULESTATE, x) == 16, "x at 16");
static_assert(offsetof(_CASTLERULESTATE, placeValue) == 24, "placeValue at 24");
static_assert(offsetof(_CASTLERULESTATE, links) == 28, "links at 28");
static_assert(offsetof(_CASTLERULESTATE, productSlots) == 60, "productSlots at 60");
static_assert(offsetof(_CASTLERULESTATE, goldHarvest) == 2020, "goldHarvest at 2020");
static_assert(offsetof(_CASTLERULESTATE, foodHarvest) == 2040, "foodHarvest at 2040");
static_assert(offsetof(_CASTLERULESTATE, attackedBy) == 2060, "attackedBy at 2060");
static_assert(offsetof(_CASTLERULESTATE, damage) == 2064, "damage at 2064");
static_assert(offsetof(_CASTLERULESTATE, developSecondsLeft) == 2068, "developSecondsLeft at 2068");
static_assert(offsetof(_CASTLERULESTATE, reserved) == 2072, "reserved at 2072");

// Bytes of a new game's territory that the map data file supplies (stageIndex..links).
constexpr size_t kCastleRuleMapBytes = 60;

// Writes the record field by field, little-endian, into exactly 2136 bytes.
void EncodeCastleRuleState(const _CASTLERULESTATE& state, uint8_t out[kCastleRuleStateSize]);

// Overlays the first `length` bytes (at most 2136) of a stored record onto `state`,
// as if those bytes were copied over the stored form; fields beyond `length` keep
// their value. Longer lengths are cut to the record.
void DecodeCastleRuleState(const uint8_t* bytes, size_t length, _CASTLERULESTATE* state);

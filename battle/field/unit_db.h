#pragma once
// The unit database: one row of "data/DB_Unit.scs" per unit type and level.
#include <cstdint>

#include "battle/field/define_words.h"

constexpr int kUnitDBSize = 256;
constexpr int kUnitDBColumns = 43;

struct _UNITDB {
    char name[48];
    int32_t uniqID;
    int32_t level;
    char resName[48];
    char cardImage[48];
    int32_t cardKind;   // 0 unit, 1 building, 2 spell, 3 king
    int32_t flagMode;   // 0: hidden flag and jittered soldiers
    int32_t unitClass;  // 0 infantry, 1 cavalry, 2 siege, 3 dragon, 4 defense, 5 spell, 7 build
    int32_t armorType;
    int32_t moveLayer;  // 0 land, 1 sky
    int32_t troopSize;
    float unused11;
    int32_t foodCost;
    int32_t goldCost;
    int32_t trainSeconds;
    int32_t researchGold;
    int32_t researchMinutes;
    int32_t attackType;
    float attack;
    float attackBonus;
    float unused20;
    float sightRange;      // points (cells x 24)
    float attackRange;     // points
    float minAttackRange;  // points
    float splashRadius;    // points
    float missileSpeed;
    int32_t unused26;
    float maxHP;  // the table's value x 1.5
    int32_t armor;
    int32_t holdArmor;
    int32_t frontArmor;
    int32_t bodyRadius;
    int32_t maxStamina;
    int32_t unused33;
    int32_t footWidth;
    int32_t footHeight;
    float moveSpeed;
    float unused37[5];
    char description[256];
};

extern _UNITDB stUnitDB[kUnitDBSize];

// Loads the whole unit table; logs and leaves the database empty when it is missing.
void LoadUnitDBAll();
// Clears the card picture cache (nothing reads it).
void LoadUnitCardResAll();

// The row of that type and level; else the type's first row (logged); else null.
_UNITDB* GetUnitDB(int uniqID, int level);

// Fills one record from line `line` of the loaded table grid (exposed for tests).
void FillUnitDBFromTable(_UNITDB* record, int line);

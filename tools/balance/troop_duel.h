#pragma once
// A fight between two groups of troops on open ground, tick by tick (0.2 s) with
// the game's damage formula and its 0.8 s hit immunity. The geometry is reduced
// to the gap between the two front lines: melee troops close it, shooters stop
// at their range, a siege engine stops at its range and is idle inside its
// minimum range while its crew fights. Everyone meets head-on.
#include "battle/field/unit_db.h"

struct DuelSide {
    const _UNITDB* row = nullptr;   // the troop type at its level
    const _UNITDB* crew = nullptr;  // soldiers after the first of a siege troop (type 1 or 101)
    int troops = 1;
};

struct DuelResult {
    int winner = 0;        // 1 side a, 2 side b, 0 nobody within the time limit
    float seconds = 0;     // until the loser's last soldier fell
    float hpLeftA = 0;     // share of side a's hit points left (0..1)
    float hpLeftB = 0;
    int soldiersLeftA = 0;
    int soldiersLeftB = 0;
};

constexpr float kDuelTick = 0.2f;
constexpr float kDuelTimeLimit = 240.0f;
// The fronts start this far apart: both see each other, nobody is in range.
constexpr float kDuelStartGap = 10 * 24.0f;

DuelResult RunDuel(const DuelSide& a, const DuelSide& b);

// Seconds for `troops` troops of `row` to bring down an undefended building of
// `hitPoints` and `armor` (a base, a wall), or a negative number when they
// cannot within the time limit.
float RunSiege(const DuelSide& side, float hitPoints, int armor, int targetArmorType);

#pragma once
// The damage of one hit, as a pure function of the two units' database values
// and the situation of the hit. SetDamageToUnit applies it to live units; the
// balance tool runs it over whole troops. No engine, no globals.

#include "battle/field/define_words.h"

// AI modes of a troop.
enum {
    AI_MODE_NORMAL = 0,
    AI_MODE_DEFENSE = 1,
    AI_MODE_POWERUP = 2,
};

// How the attacker's troop meets the target's (GetAttDir).
enum {
    ATTACK_DIR_HEAD_ON = 0,
    ATTACK_DIR_SIDE = 1,
    ATTACK_DIR_BEHIND = 2,
};

struct HitAttacker {
    float attack = 0;
    float attackBonus = 0;
    int attackType = ATTACK_SWORD;
    int armorType = ARMOR_LIGHT;
    int unitClass = UNIT_CLASS_INFANTRY;
    float splashRadius = 0;  // points
    int aiMode = AI_MODE_NORMAL;
    bool charging = false;   // the first hit of a charging soldier
};

struct HitTarget {
    int armor = 0;
    int holdArmor = 0;
    int frontArmor = 0;
    int armorType = ARMOR_LIGHT;
    int unitClass = UNIT_CLASS_INFANTRY;
    int aiMode = AI_MODE_NORMAL;  // of the target's troop
    bool attacking = false;       // the target runs its attack animation (2 or 3)
};

struct HitSituation {
    int direction = ATTACK_DIR_HEAD_ON;
    float distance = 0;  // attacker to target, points (for the area fall-off)
};

// Multiplier of the attacker's type against the target's.
float GetTypeDamageBonus(int attackerUnitClass, int attackerArmorType, int targetUnitClass, int targetArmorType);

// Direction class of a hit from the two troop flags' directions in degrees (0..360).
int GetAttackDirection(float attackerDegrees, float targetDegrees);

// Damage of one hit, at least 0.2 (the heal and rest types are not damage:
// see GetHealAmount and GetRestAmount).
float GetHitDamage(const HitAttacker& attacker, const HitTarget& target, const HitSituation& situation);

// Hit points a heal restores and stamina a rest restores (before the caps).
float GetHealAmount(float attack, float attackBonus);
float GetRestAmount(float attack, float attackBonus);

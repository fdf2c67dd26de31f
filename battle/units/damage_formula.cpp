/*
 * Works out the damage of a hit in a fixed order: attack values, the attacker's mode, the charge,
 * the type multiplier and the area fall-off, and then the target's armour is subtracted. The
 * multipliers therefore act on the attack and never on the armour. The functions keep no state, so
 * equal input gives equal output.
 */
#include "battle/units/damage_formula.h"

#include <cmath>

float GetTypeDamageBonus(int attackerUnitClass, int attackerArmorType, int targetUnitClass, int targetArmorType) {
    const bool targetIsCavalry = targetUnitClass == UNIT_CLASS_CAVALRY;
    // Cavalry is tested before the armour rows, whatever armour the rider wears.
    if (attackerUnitClass == UNIT_CLASS_CAVALRY) {
        switch (targetArmorType) {
        case ARMOR_LIGHT: return 2.0f;
        case ARMOR_HEAVY: return 1.5f;
        case ARMOR_MISSILE: return 1.0f;
        case ARMOR_SPEARMAN: return 0.5f;
        default: return 1.0f;
        }
    }
    switch (attackerArmorType) {
    case ARMOR_LIGHT:
    case ARMOR_HEAVY:
        // The target's class is looked at before its armour, so cavalry in missile armour still
        // gives 0.5.
        if (targetIsCavalry) return 0.5f;
        return targetArmorType == ARMOR_MISSILE ? 1.5f : 1.0f;
    case ARMOR_MISSILE:
        switch (targetArmorType) {
        case ARMOR_LIGHT: return 1.5f;
        case ARMOR_HEAVY: return 0.75f;
        default: return 1.0f;
        }
    case ARMOR_SPEARMAN:
        // Here armour comes first: heavy cavalry gives 1.5, and the 2.0 for cavalry is reached
        // only with other armour.
        if (targetArmorType == ARMOR_LIGHT) return 2.0f;
        if (targetArmorType == ARMOR_HEAVY) return 1.5f;
        return targetIsCavalry ? 2.0f : 1.0f;
    default:
        return 1.0f;
    }
}

int GetAttackDirection(float attackerDegrees, float targetDegrees) {
    // The bands mirror each other around 180, so no wrap-around is needed: 350 against 10 degrees
    // differs by 340 and counts as behind, just as 20 does.
    const float d = std::fabs(targetDegrees - attackerDegrees);
    if (d >= 135.0f && d <= 225.0f) return ATTACK_DIR_HEAD_ON;
    if ((d >= 45.0f && d < 135.0f) || (d > 225.0f && d <= 315.0f)) return ATTACK_DIR_SIDE;
    return ATTACK_DIR_BEHIND;
}

float GetHitDamage(const HitAttacker& attacker, const HitTarget& target, const HitSituation& situation) {
    float v = attacker.attack + attacker.attackBonus;
    if (attacker.aiMode == AI_MODE_POWERUP) v *= 1.5f;
    else if (attacker.aiMode == AI_MODE_DEFENSE) v *= 0.5f;
    // The charge adds the bonus again after the mode factor: attack 10 and bonus 4 in power-up
    // give 14 * 1.5 + 4 = 25.
    if (attacker.charging) v += attacker.attackBonus;
    v *= GetTypeDamageBonus(attacker.unitClass, attacker.armorType, target.unitClass, target.armorType);

    // Area hits lose strength beyond half the radius; small radii hit fully.
    const float r = attacker.splashRadius;
    // With a radius of 96, a distance of 48 still hits fully, while 72 leaves (96 - 72) / 96 =
    // 0.25.
    if (r > 48.0f && situation.distance > r / 2.0f) v *= (r - situation.distance) / r;

    float armor = static_cast<float>(target.armor);
    // Halves the base armour alone, because front and hold armour are added later.
    if (attacker.attackType == ATTACK_SPEAR) armor *= 0.5f;
    float hold = 0.0f;
    float front = 0.0f;
    if (target.aiMode == AI_MODE_DEFENSE) {
        hold = static_cast<float>(target.holdArmor);
        front = static_cast<float>(target.frontArmor);
        if (attacker.armorType == ARMOR_MISSILE) v *= 0.5f;
    } else if (target.aiMode == AI_MODE_POWERUP || target.attacking) {
        hold = 0.0f;
        front = 0.0f;
    } else {
        front = static_cast<float>(target.frontArmor);
    }

    // A hit from behind matches neither branch and meets the base armour alone.
    if (situation.direction == ATTACK_DIR_HEAD_ON) armor += front + hold;
    else if (situation.direction == ATTACK_DIR_SIDE) armor += front / 2.0f + hold / 2.0f;

    v -= armor;
    return v < 0.2f ? 0.2f : v;
}

float GetHealAmount(float attack, float attackBonus) { return attackBonus / 5.0f + attack; }

float GetRestAmount(float attack, float attackBonus) { return attackBonus / 5.0f + attack; }

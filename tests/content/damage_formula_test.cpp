// The damage of one hit as the combat rules give it.

#include <gtest/gtest.h>

#include "battle/units/damage_formula.h"

namespace {

// A light swordsman; the fields not set here keep their defaults, so a test changes just what it
// is about.
HitAttacker Sword(float attack, float bonus) {
  HitAttacker a;
  a.attack = attack;
  a.attackBonus = bonus;
  a.attackType = ATTACK_SWORD;
  a.armorType = ARMOR_LIGHT;
  return a;
}

// The three armours are kept apart because the direction of the hit and the target's mode decide
// which of them count.
HitTarget LightInfantry(int armor, int front, int hold = 0) {
  HitTarget t;
  t.armor = armor;
  t.frontArmor = front;
  t.holdArmor = hold;
  t.armorType = ARMOR_LIGHT;
  return t;
}

// The distance matters to the area hits below; the other tests leave it at 0.
HitSituation From(int direction, float distance = 0) {
  HitSituation s;
  s.direction = direction;
  s.distance = distance;
  return s;
}

// The attack is 10 + 2 = 12 throughout. From behind only the base armour counts, 12 - 3 = 9; head
// on the front armour joins it, 12 - 3 - 2 = 7; from the side half of the front armour does, 12 -
// 3 - 1 = 8.
TEST(DamageFormula, ArmourDependsOnWhereTheHitComesFrom) {
  const HitAttacker a = Sword(10, 2);
  const HitTarget t = LightInfantry(3, 2, 4);
  EXPECT_FLOAT_EQ(GetHitDamage(a, t, From(ATTACK_DIR_BEHIND)), 9);
  EXPECT_FLOAT_EQ(GetHitDamage(a, t, From(ATTACK_DIR_HEAD_ON)), 7);
  EXPECT_FLOAT_EQ(GetHitDamage(a, t, From(ATTACK_DIR_SIDE)), 8);
  // Holding the line adds the hold armour too; attacking drops both extras.
  HitTarget holding = t;
  // With hold armour 4, head on gives 12 - 3 - 2 - 4 = 3. From the side both extras are halved: 12
  // - 3 - 1 - 2 = 6.
  holding.aiMode = AI_MODE_DEFENSE;
  EXPECT_FLOAT_EQ(GetHitDamage(a, holding, From(ATTACK_DIR_HEAD_ON)), 3);
  EXPECT_FLOAT_EQ(GetHitDamage(a, holding, From(ATTACK_DIR_SIDE)), 6);
  HitTarget attacking = t;
  attacking.attacking = true;
  EXPECT_FLOAT_EQ(GetHitDamage(a, attacking, From(ATTACK_DIR_HEAD_ON)), 9);
}

// The target has no armour, so the results show the factors on the sum 12 directly. Power-up
// cavalry reaches 36, three times the sum, and a holding attacker is halved to 6.
TEST(DamageFormula, ModesChargesAndTypesMultiply) {
  HitAttacker cavalry = Sword(10, 2);
  cavalry.unitClass = UNIT_CLASS_CAVALRY;
  cavalry.aiMode = AI_MODE_POWERUP;
  const HitTarget none = LightInfantry(0, 0);
  EXPECT_FLOAT_EQ(GetHitDamage(cavalry, none, From(ATTACK_DIR_BEHIND)), 36);
  // Back to the normal mode first, so that the charge is measured without the power-up factor.
  cavalry.aiMode = AI_MODE_NORMAL;
  cavalry.charging = true;
  EXPECT_FLOAT_EQ(GetHitDamage(cavalry, none, From(ATTACK_DIR_BEHIND)), 28);
  HitAttacker holding = Sword(10, 2);
  holding.aiMode = AI_MODE_DEFENSE;
  EXPECT_FLOAT_EQ(GetHitDamage(holding, none, From(ATTACK_DIR_BEHIND)), 6);
}

// Asks for the type factor alone, so a failure here points at the table and not at the armour
// arithmetic.
TEST(DamageFormula, TypeBonusTable) {
  struct Case {
    int attackerClass, attackerArmor, targetClass, targetArmor;
    float bonus;
  };
  // The factors are not symmetric: spearmen do double damage to cavalry, while light cavalry does
  // half to spearmen. The attacker's own armour type counts as much as its class.
  const Case cases[] = {
      {UNIT_CLASS_CAVALRY, ARMOR_HEAVY, UNIT_CLASS_INFANTRY, ARMOR_LIGHT, 2.0f},
      {UNIT_CLASS_CAVALRY, ARMOR_LIGHT, UNIT_CLASS_INFANTRY, ARMOR_HEAVY, 1.5f},
      {UNIT_CLASS_CAVALRY, ARMOR_LIGHT, UNIT_CLASS_INFANTRY, ARMOR_SPEARMAN, 0.5f},
      {UNIT_CLASS_CAVALRY, ARMOR_LIGHT, UNIT_CLASS_INFANTRY, ARMOR_MISSILE, 1.0f},
      {UNIT_CLASS_INFANTRY, ARMOR_HEAVY, UNIT_CLASS_INFANTRY, ARMOR_MISSILE, 1.5f},
      {UNIT_CLASS_INFANTRY, ARMOR_LIGHT, UNIT_CLASS_CAVALRY, ARMOR_LIGHT, 0.5f},
      {UNIT_CLASS_INFANTRY, ARMOR_LIGHT, UNIT_CLASS_INFANTRY, ARMOR_LIGHT, 1.0f},
      {UNIT_CLASS_INFANTRY, ARMOR_MISSILE, UNIT_CLASS_INFANTRY, ARMOR_LIGHT, 1.5f},
      {UNIT_CLASS_INFANTRY, ARMOR_MISSILE, UNIT_CLASS_CAVALRY, ARMOR_HEAVY, 0.75f},
      {UNIT_CLASS_INFANTRY, ARMOR_SPEARMAN, UNIT_CLASS_INFANTRY, ARMOR_LIGHT, 2.0f},
      {UNIT_CLASS_INFANTRY, ARMOR_SPEARMAN, UNIT_CLASS_CAVALRY, ARMOR_MISSILE, 2.0f},
      {UNIT_CLASS_INFANTRY, ARMOR_SPEARMAN, UNIT_CLASS_INFANTRY, ARMOR_MISSILE, 1.0f},
      {UNIT_CLASS_SPELL, ARMOR_MAGIC, UNIT_CLASS_INFANTRY, ARMOR_LIGHT, 1.0f},
      {UNIT_CLASS_SIEGE, ARMOR_HEAVY, UNIT_CLASS_DEFENSE, ARMOR_WALL, 1.0f},
  };
  for (const Case& c : cases) {
    EXPECT_FLOAT_EQ(GetTypeDamageBonus(c.attackerClass, c.attackerArmor, c.targetClass, c.targetArmor), c.bonus)
        << c.attackerClass << "/" << c.attackerArmor << " vs " << c.targetClass << "/" << c.targetArmor;
  }
}

// The full hit is 70 + 10 = 80. With radius 96 it still holds at distance 48, exactly half the
// radius, and has dropped to a quarter, 20, at 72.
TEST(DamageFormula, AreaHitsFallOffBeyondHalfTheirRadius) {
  HitAttacker catapult = Sword(70, 10);
  catapult.attackType = ATTACK_CANNON;
  catapult.armorType = ARMOR_HEAVY;
  catapult.splashRadius = 96;
  const HitTarget none = LightInfantry(0, 0);
  EXPECT_FLOAT_EQ(GetHitDamage(catapult, none, From(ATTACK_DIR_BEHIND, 48)), 80);
  EXPECT_FLOAT_EQ(GetHitDamage(catapult, none, From(ATTACK_DIR_BEHIND, 72)), 20);
  // A radius of two cells or less hits with full strength everywhere.
  catapult.splashRadius = 48;
  // 40 is well beyond half of 48, where a larger radius would already have weakened the hit.
  EXPECT_FLOAT_EQ(GetHitDamage(catapult, none, From(ATTACK_DIR_BEHIND, 40)), 80);
}

TEST(DamageFormula, SpearsHalveArmourAndEveryHitCounts) {
  HitAttacker spear = Sword(6, 2);
  spear.attackType = ATTACK_SPEAR;
  spear.armorType = ARMOR_SPEARMAN;
  HitTarget wall;
  wall.armor = 14;
  wall.armorType = ARMOR_WALL;
  wall.unitClass = UNIT_CLASS_DEFENSE;
  // Half of the wall's 14 is 7, and 6 + 2 - 7 leaves 1.
  EXPECT_FLOAT_EQ(GetHitDamage(spear, wall, From(ATTACK_DIR_BEHIND)), 1);
  // The sword meets the full 14, and 8 - 14 would be negative; the damage stops at 0.2 instead of
  // healing the wall.
  EXPECT_FLOAT_EQ(GetHitDamage(Sword(6, 2), wall, From(ATTACK_DIR_BEHIND)), 0.2f);
  // Missiles against a holding troop do half damage before armour.
  HitAttacker arrow = Sword(10, 2);
  arrow.armorType = ARMOR_MISSILE;
  arrow.attackType = ATTACK_ARROW;
  HitTarget holding = LightInfantry(1, 1, 4);
  holding.aiMode = AI_MODE_DEFENSE;
  // 1.5 is the type factor of missiles against light infantry and 6 is all three armours, 1 + 1 +
  // 4, so 3 is left. Halving after the armour would give 6.
  EXPECT_FLOAT_EQ(GetHitDamage(arrow, holding, From(ATTACK_DIR_HEAD_ON)), 12 * 1.5f * 0.5f - 6);
}

// What counts is the smaller angle between the two headings: 0 and 225 are 135 apart, 10 and 350
// only 20. The limits belong to the wider class, so exactly 135 is head on and exactly 45 is
// already the side.
TEST(DamageFormula, AttackDirectionFromTheTroopsHeadings) {
  EXPECT_EQ(GetAttackDirection(90, 270), ATTACK_DIR_HEAD_ON);
  EXPECT_EQ(GetAttackDirection(0, 225), ATTACK_DIR_HEAD_ON);
  EXPECT_EQ(GetAttackDirection(0, 90), ATTACK_DIR_SIDE);
  EXPECT_EQ(GetAttackDirection(0, 315), ATTACK_DIR_SIDE);
  EXPECT_EQ(GetAttackDirection(90, 100), ATTACK_DIR_BEHIND);
  EXPECT_EQ(GetAttackDirection(10, 350), ATTACK_DIR_BEHIND);
  EXPECT_FLOAT_EQ(GetHealAmount(20, 10), 22);
  EXPECT_FLOAT_EQ(GetRestAmount(40, 0), 40);
}

}  // namespace

#pragma once
// The words the database tables write in their symbolic columns and the numbers
// the code compares them with.

constexpr int kDefineWordCount = 54;

// The values of the unit table's symbolic columns, by column.
enum {  // cardKind
    CARD_UNIT = 0,
    CARD_BUILD = 1,
    CARD_SPELL = 2,
    CARD_KING = 3,
};

enum {  // unitClass
    UNIT_CLASS_INFANTRY = 0,
    UNIT_CLASS_CAVALRY = 1,
    UNIT_CLASS_SIEGE = 2,
    UNIT_CLASS_DRAGON = 3,
    UNIT_CLASS_DEFENSE = 4,
    UNIT_CLASS_SPELL = 5,
    UNIT_CLASS_BUILD = 7,
};

enum {  // armorType: units, then buildings
    ARMOR_LIGHT = 0,
    ARMOR_HEAVY = 1,
    ARMOR_MISSILE = 2,
    ARMOR_SPEARMAN = 3,
    ARMOR_MAGIC = 4,
    ARMOR_TOWER = 5,
    ARMOR_WALL = 6,
    ARMOR_WALLSIDE = 7,
    ARMOR_GATE = 8,
    ARMOR_BASE = 9,
    ARMOR_TREE = 10,
    ARMOR_WATER = 11,
};

enum {  // attackType
    ATTACK_SWORD = 0,
    ATTACK_SPEAR = 1,
    ATTACK_JAVELIN = 2,
    ATTACK_ARROW = 3,
    ATTACK_ARROW2 = 4,
    ATTACK_BALLISTA = 5,
    ATTACK_PRODUCT = 6,
    ATTACK_CANNON = 7,
    ATTACK_FIRE = 8,
    ATTACK_HEAL = 9,
    ATTACK_REST = 10,
};

// The value of the first word equal to `text` (exact, case-sensitive), else 0.
int GetDefineInt(const char* text);

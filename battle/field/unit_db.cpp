/*
 * Keeps the unit table in a fixed array of records and answers lookups by type and level. Loading
 * clears the array, then puts named table lines into the first free records, so the records keep
 * the order of the table. An empty name marks a free record, and both the loader and the lookup
 * rely on that mark. The database must be loaded before a lookup can find anything.
 */
#include "battle/field/unit_db.h"

#include <cstring>

#include "framework/log.h"
#include "framework/table.h"

// GetUnitDB hands out pointers into this array, so a reload changes the records behind pointers
// that callers still hold.
_UNITDB stUnitDB[kUnitDBSize];

namespace {

// Card pictures by unit type; kept only to be cleared, nothing reads it.
void* cardPictureCache[1024];

int DefineCell(int line, int column) { return GetDefineInt(GetTableStr(line, column)); }

// Searches from the start each time; null means that all 256 records have a name.
_UNITDB* FirstFreeUnitDB() {
    for (_UNITDB& record : stUnitDB) {
        if (record.name[0] == '\0') return &record;
    }
    return nullptr;
}

}  // namespace

// The column numbers are the table's layout, so a column inserted there shifts the numbers after
// it here.
void FillUnitDBFromTable(_UNITDB* r, int line) {
    CopyTableStr(line, 0, r->name, sizeof r->name);
    r->uniqID = GetTableInt(line, 1);
    r->level = GetTableInt(line, 2);
    CopyTableStr(line, 3, r->resName, sizeof r->resName);
    CopyTableStr(line, 4, r->cardImage, sizeof r->cardImage);
    r->cardKind = DefineCell(line, 5);
    r->flagMode = DefineCell(line, 6);
    r->unitClass = DefineCell(line, 7);
    r->armorType = DefineCell(line, 8);
    r->moveLayer = DefineCell(line, 9);
    r->troopSize = GetTableInt(line, 10);
    r->unused11 = GetTableFloat(line, 11);
    r->foodCost = GetTableInt(line, 12);
    r->goldCost = GetTableInt(line, 13);
    r->trainSeconds = GetTableInt(line, 14);
    r->researchGold = GetTableInt(line, 15);
    r->researchMinutes = GetTableInt(line, 16);
    r->attackType = DefineCell(line, 17);
    r->attack = GetTableFloat(line, 18);
    r->attackBonus = GetTableFloat(line, 19);
    r->unused20 = GetTableFloat(line, 20);
    // Ranges are given in field cells; the game works in points.
    r->sightRange = GetTableFloat(line, 21) * 24;
    // A range of 5 cells becomes 5 * 24 = 120 points.
    r->attackRange = GetTableFloat(line, 22) * 24;
    r->minAttackRange = GetTableFloat(line, 23) * 24;
    r->splashRadius = GetTableFloat(line, 24) * 24;
    r->missileSpeed = GetTableFloat(line, 25);
    r->unused26 = DefineCell(line, 26);
    // A table value of 200 gives a unit 300 hit points.
    r->maxHP = GetTableFloat(line, 27) * 1.5f;
    r->armor = GetTableInt(line, 28);
    r->holdArmor = GetTableInt(line, 29);
    r->frontArmor = GetTableInt(line, 30);
    r->bodyRadius = GetTableInt(line, 31);
    r->maxStamina = GetTableInt(line, 32);
    r->unused33 = GetTableInt(line, 33);
    r->footWidth = GetTableInt(line, 34);
    r->footHeight = GetTableInt(line, 35);
    r->moveSpeed = GetTableFloat(line, 36);
    // Takes columns 37 to 41, which leaves 42 for the description.
    for (int i = 0; i < 5; i++) r->unused37[i] = GetTableFloat(line, 37 + i);
    CopyTableStr(line, 42, r->description, sizeof r->description);
}

void LoadUnitDBAll() {
    // Clearing comes before the file is opened, so a failed load leaves no records of an earlier
    // one behind.
    std::memset(stUnitDB, 0, sizeof stUnitDB);
    if (!LoadTableSCRes("data/DB_Unit.scs")) {
        MLog("No Unit DB Data!!");
        return;
    }
    int lines = GetTableCol();
    for (int line = 1; line < lines; line++) {
        // A line without a name would stay a free record; the file's final empty
        // line must not count against the 256 rows.
        const char* name = GetTableStr(line, 0);
        if (!name || name[0] == '\0') continue;
        _UNITDB* record = FirstFreeUnitDB();
        if (!record) {
            MLog("!>ERROR: No more stUnitDB Size.");
            return;
        }
        // This writes the name, which takes the record out of the free ones before the next
        // search.
        FillUnitDBFromTable(record, line);
    }
}

void LoadUnitCardResAll() { std::memset(cardPictureCache, 0, sizeof cardPictureCache); }

// Free records (empty name, type 0) never match, so type 0 finds nothing.
_UNITDB* GetUnitDB(int uniqID, int level) {
    for (_UNITDB& record : stUnitDB) {
        if (record.name[0] != '\0' && record.uniqID == uniqID && record.level == level) return &record;
    }
    // Without an exact match the first record of the type in table order is used: if a type has
    // rows for levels 1 to 3 in that order, asking for level 5 gives level 1.
    for (_UNITDB& record : stUnitDB) {
        if (record.name[0] != '\0' && record.uniqID == uniqID) {
            MLog1(">> GetUnitDB : No Level Match Unit!! (uniqID = %d, level = %d)", uniqID, level);
            return &record;
        }
    }
    return nullptr;
}

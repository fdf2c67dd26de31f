/*
 * Turns duel and siege simulations into Markdown tables, one row per player type. Each report
 * looks up unit rows, wraps them in a DuelSide with a troop count and a crew, runs one fresh
 * simulation per cell and formats the result. Nothing is carried from one cell to the next, so the
 * order of the types affects only the layout. The unit and castle tables must be loaded first.
 */
#include "tools/balance/matchups.h"

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "battle/field/unit_db.h"
#include "battle/units/damage_formula.h"
#include "tools/balance/troop_duel.h"
#include "world/castle_db.h"

namespace {

// The player's fighting types (the priest heals and is left out of duels).
const int kPlayerTypes[] = {1, 2, 3, 4, 5, 6, 7, 9, 10, 20};
// These types are looked up at the enemy level, and their siege crews come from type 101 instead
// of type 1.
const int kEnemyTypes[] = {101, 102, 103, 104, 105, 106, 107, 108, 110, 111, 112, 301, 302, 303};
constexpr int kCostBudget = 60;  // food: a typical opening deployment

std::string ShortName(const _UNITDB* row) { return row ? std::string(row->name) : std::string("?"); }

// Pairs the type with the basic soldier of the same side and level, who fills the crew places if
// the type turns out to be a siege engine. The rows are only pointed to.
DuelSide Side(int type, int level, int troops, bool enemy) {
    DuelSide side;
    side.row = GetUnitDB(type, level);
    side.crew = GetUnitDB(enemy ? 101 : 1, level);
    side.troops = troops;
    return side;
}

// Rounds to the nearest whole troop, with at least one, so equal cost is approximate: a cost of 25
// gives 2 troops for 50 food, 40 gives 2 for 80, and 200 still gives 1. A missing row or a cost of
// zero or less also gives one troop.
int TroopsForBudget(const _UNITDB* row) {
    if (!row || row->foodCost <= 0) return 1;
    return std::max(1, static_cast<int>(std::lround(static_cast<double>(kCostBudget) / row->foodCost)));
}

// "W 23s 61%": the row's side wins after 23 s with 61% of its hit points left.
std::string Cell(const DuelResult& r) {
    char text[48];
    // The percentage always belongs to the winner, so a loss shows the column side's remaining
    // share. Any other winner value, as when time runs out with both sides standing, reads as a
    // draw.
    if (r.winner == 1) std::snprintf(text, sizeof text, "**W** %.0fs %.0f%%", r.seconds, r.hpLeftA * 100);
    else if (r.winner == 2) std::snprintf(text, sizeof text, "L %.0fs %.0f%%", r.seconds, r.hpLeftB * 100);
    else std::snprintf(text, sizeof text, "draw");
    return text;
}

}  // namespace

void PrintPlayerMatchups(std::ostream& out) {
    out << "Each cell: the row's troops against the column's, " << kCostBudget
        << " food on each side (troops in brackets), level 1. **W** = the row wins, with the seconds the fight "
           "took and the winner's hit points left; L = the column wins.\n\n| vs |";
    for (int b : kPlayerTypes) {
        const _UNITDB* row = GetUnitDB(b, 1);
        out << " " << ShortName(row) << " (" << TroopsForBudget(row) << ") |";
    }
    out << "\n|---|";
    for (size_t i = 0; i < sizeof kPlayerTypes / sizeof kPlayerTypes[0]; i++) out << "---|";
    out << "\n";
    for (int a : kPlayerTypes) {
        const _UNITDB* rowA = GetUnitDB(a, 1);
        out << "| " << ShortName(rowA) << " (" << TroopsForBudget(rowA) << ") |";
        for (int b : kPlayerTypes) {
            if (a == b) {
                out << " - |";
                continue;
            }
            const _UNITDB* rowB = GetUnitDB(b, 1);
            // Each pair is fought twice, once from each row. The two cells need not mirror each
            // other exactly, because side A swings first within a tick.
            const DuelResult r = RunDuel(Side(a, 1, TroopsForBudget(rowA), false), Side(b, 1, TroopsForBudget(rowB), false));
            out << " " << Cell(r) << " |";
        }
        out << "\n";
    }
}

void PrintEnemyMatchups(std::ostream& out, int playerLevel, int enemyLevel) {
    out << "One player troop at level " << playerLevel << " (rows) against one enemy troop at enemy level "
        << enemyLevel << " (columns).\n\n| vs |";
    for (int b : kEnemyTypes) out << " " << ShortName(GetUnitDB(b, enemyLevel)) << " |";
    out << "\n|---|";
    for (size_t i = 0; i < sizeof kEnemyTypes / sizeof kEnemyTypes[0]; i++) out << "---|";
    out << "\n";
    for (int a : kPlayerTypes) {
        out << "| " << ShortName(GetUnitDB(a, playerLevel)) << " |";
        for (int b : kEnemyTypes) {
            // One troop a side with no evening out of cost, so an expensive type keeps its
            // advantage here.
            const DuelResult r = RunDuel(Side(a, playerLevel, 1, false), Side(b, enemyLevel, 1, true));
            out << " " << Cell(r) << " |";
        }
        out << "\n";
    }
}

void PrintSieges(std::ostream& out) {
    out << "Seconds for three troops (level 1, unopposed) to raze an enemy base of each kind at level 1, a wall "
           "piece and a gate at level 1; '-' = not within "
        << static_cast<int>(kDuelTimeLimit) << " s. A building takes at most one hit per 0.8 s, so the size of "
           "each hit counts, not the number of soldiers.\n\n| troop |";
    std::vector<const _CASTLEDB*> kinds;
    for (int kind = 1; kind <= 10; kind++) {
        const _CASTLEDB* row = GetCastleDBByUniqID(kind, 1);
        // Keeps only kinds that really have a level 1 row, so the columns follow the castle table
        // and not the fixed range of ten.
        if (row && row->level == 1) kinds.push_back(row);
    }
    for (const _CASTLEDB* k : kinds) out << " " << k->name << " " << k->maxHitPoint << " |";
    const _UNITDB* wall = GetUnitDB(1002, 1);
    const _UNITDB* gate = GetUnitDB(1004, 1);
    out << " " << ShortName(wall) << " | " << ShortName(gate) << " |\n|---|";
    // Two more columns than there are kinds, for the wall and the gate.
    for (size_t i = 0; i < kinds.size() + 2; i++) out << "---|";
    out << "\n";
    for (int a : kPlayerTypes) {
        // One setup serves the whole row, because RunSiege builds its own soldiers from it and
        // leaves it unchanged.
        const DuelSide side = Side(a, 1, 3, false);
        out << "| " << ShortName(side.row) << " |";
        // Writes one table cell; a negative time from RunSiege means the building was still
        // standing at the limit.
        auto cell = [&](float hp, int armor, int armorType) {
            const float s = RunSiege(side, hp, armor, armorType);
            char text[16];
            if (s < 0) std::snprintf(text, sizeof text, "-");
            else std::snprintf(text, sizeof text, "%.0f", s);
            out << " " << text << " |";
        };
        for (const _CASTLEDB* k : kinds) {
            // Hit points come from the castle table but armour from the unit table: kind 3 uses
            // unit type 203. Without such a row the armour counts as 0.
            const _UNITDB* base = GetUnitDB(200 + k->uniqID, 1);
            cell(static_cast<float>(k->maxHitPoint), base ? base->armor : 0, ARMOR_BASE);
        }
        if (wall) cell(wall->maxHP, wall->armor, wall->armorType);
        if (gate) cell(gate->maxHP, gate->armor, gate->armorType);
        out << "\n";
    }
}

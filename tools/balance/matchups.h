#pragma once
// Reports on the unit table: who beats whom, and how fast troops bring down
// buildings. Markdown tables, so the output pastes into docs/GAME_DESIGN.md.
#include <ostream>

// Player troops against each other, at level 1 and at equal food cost.
void PrintPlayerMatchups(std::ostream& out);
// Player troops at a level against the enemy's troops at an enemy level, one troop each.
void PrintEnemyMatchups(std::ostream& out, int playerLevel, int enemyLevel);
// Seconds for three troops of each player type to raze each enemy base and a wall.
void PrintSieges(std::ostream& out);

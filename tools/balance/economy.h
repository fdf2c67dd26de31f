#pragma once
// The campaign's income at a few realm sizes, from the packaged world map,
// stage fields and castle table.
#include <ostream>

// 0, or -1 when the packaged maps cannot be read.
int PrintEconomy(std::ostream& out);

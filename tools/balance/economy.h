#pragma once
// The campaign's income at a few realm sizes, from the packaged world map,
// stage fields and castle table.
#include <ostream>
#include <string>

// 0, or -1 when the packaged maps cannot be read.
int PrintEconomy(std::ostream& out, const std::string& assets);

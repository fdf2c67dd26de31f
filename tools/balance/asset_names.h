#pragma once
// Every picture and scene file name the packaged tables and maps refer to, so
// the art can be made to match (docs/GAME_DESIGN.md, "Asset names used by the data").
#include <ostream>

void PrintAssetNames(std::ostream& out);

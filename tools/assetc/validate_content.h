#pragma once
// Checks across the game's database tables, the world map and the localized
// text, for what the game's loaders would read silently wrong: a row split by
// a comma, a word that is not a define word, an id that names no row, a level
// the game asks for but the table lacks (the loader would fall back to the
// type's first row), a reward for a stage that does not exist, a tutorial step
// that can never end, a text shown to the player without its translations.

#include <set>

#include "tools/assetc/content_tables.h"
#include "tools/assetc/diagnostics.h"
#include "tools/assetc/world_map_source.h"

namespace assetc {

// `stageFields` holds the stage indices that have a stage field source.
bool ValidateContent(const ContentTables& tables, const WorldMapSource& map, const std::set<int>& stageFields,
                     Diagnostics& diag);

}  // namespace assetc

#pragma once
// A stage field drawn in Tiled (data/map/stagefield/<n>.json) turned into the
// game's stage field file, with every check of what the game would silently
// drop or get stuck on. The map's cells are the field's cells (24 x 16):
//
//   map property "background"   the field picture's base name (field/<name>.png)
//   tile layer "forest"         forest cells: a tree (castle id 1100) on each
//   tile layer "collision"      blocked cells: a rock (castle id 1101) on each
//                               (a tile's "castleId" property picks another object)
//   object layer "scenery"      castle-table objects ("castleId"), placed from the
//                               top-left cell of the rectangle or point
//   object layer "buildings"    defence buildings ("unitId", "dir", "aiMode"), a
//                               rectangle over the footprint or a point on its cell
//   object layer "troops"       enemy troops ("unitId", "dir", "aiMode") at their
//                               points; their order is the wave order
//
// The enemy base (castle kind + 200) and, in an attack, the player's camp (204)
// stand at the middle of the right and left edges; nothing may cover them.

#include <string>

#include "tools/assetc/content_tables.h"
#include "tools/assetc/diagnostics.h"
#include "tools/assetc/stage_field_file.h"
#include "tools/assetc/tiled_map.h"

namespace assetc {

// Fields smaller than this are enlarged by the game on wide screens, or leave
// no room for the wave rows.
constexpr int kStageFieldMinWidth = 744;
constexpr int kStageFieldMinHeight = 480;
constexpr float kBattleLine = 300;      // enemy troops left of it face away from the player
constexpr int kPresetTroopLimit = 16;   // plain preset troops the game places
constexpr int kCampUnit = 204;
constexpr int kBaseUnitOffset = 200;

extern const char* const kStageFieldFolder;  // "data/map/stagefield/"

// The stage index of a source name, or 0 when it is not "<kStageFieldFolder><n>.json".
int StageOfFieldSource(const std::string& source);

// `kind` is the territory's castle kind (0 when unknown: the base is not checked).
bool ConvertStageField(const std::string& file, const TiledMap& map, const ContentTables& tables, int kind,
                       Diagnostics& diag, StageFieldFile& out);

}  // namespace assetc

#pragma once
// The world map drawn in Tiled (data/map/worldmap.json): the map's size is the
// world-map scene's size in points; two object layers hold the campaign:
//
//   "territories"  one point (or rectangle centre) per territory, with the
//                  properties "stage" (its stage index), "kind" (castle kind
//                  id) and "links" (the linked stage indices, "1,4,7")
//   "paths"        one polyline per road an enemy army walks, with "from" and
//                  "to" (stage indices); it starts on "from" and ends on "to"

#include <string>
#include <vector>

#include "tools/assetc/content_tables.h"
#include "tools/assetc/diagnostics.h"
#include "tools/assetc/module.h"
#include "tools/assetc/tiled_map.h"
#include "tools/assetc/world_map_file.h"

namespace assetc {

extern const char* const kWorldMapSource;  // "data/map/worldmap.json"

constexpr int kWorldMapMinTerritories = 30;
constexpr int kWorldMapMaxTerritories = 50;
constexpr int kHomeStage = 2;
constexpr float kPathEndTolerance = 4.0f;  // points between a path's end and its territory

struct WorldTerritory {
  int stage = 0;
  int kind = 0;
  float x = 0, y = 0;
  std::vector<int> links;
  std::string name;
  int line = 0;
};

struct WorldPath {
  int from = 0, to = 0;
  std::vector<TiledPoint> points;
  std::string name;
  int line = 0;
};

struct WorldMapSource {
  std::string file;
  float width = 0, height = 0;
  std::vector<WorldTerritory> territories;
  std::vector<WorldPath> paths;

  const WorldTerritory* territory(int stage) const;
};

// Reads the Tiled source; faults of form are reported. False when any was.
bool ReadWorldMapSource(const BuildContext& ctx, Diagnostics& diag, WorldMapSource& out);
bool ParseWorldMap(const std::string& file, const TiledMap& map, Diagnostics& diag, WorldMapSource& out);

// The campaign's rules: 30 to 50 territories with unique stage indices, the
// home (stage 2) a capital, kinds in the castle table, symmetric links of at
// most 8, everything reachable from home, paths that join linked territories.
bool CheckWorldMap(const WorldMapSource& map, const ContentTables& tables, Diagnostics& diag);

// The packaged file: every territory but the home the enemy's, all at level 1.
WorldMapFile BuildWorldMapFile(const WorldMapSource& map);

}  // namespace assetc

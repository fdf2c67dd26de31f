/*
 * Reads the world map from a Tiled map, checks it against the castle table and turns it into the
 * records of the packaged file. ReadWorldMapSource loads the map and hands it to ParseWorldMap,
 * which fills a WorldMapSource from the object layers. CheckWorldMap then tests the rules between
 * territories, links and paths, and BuildWorldMapFile converts the result. The conversion reports
 * nothing and cuts what does not fit, so the check has to come before it. Problems are collected
 * in the shared Diagnostics, mostly without stopping, so one run can show many of them.
 */
#include "tools/assetc/world_map_source.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <map>
#include <queue>
#include <set>

#include "tools/assetc/file_io.h"
#include "world/castle_db.h"

namespace assetc {

const char* const kWorldMapSource = "data/map/worldmap.json";

namespace {


std::string Name(const WorldTerritory& t) {
  std::string text = "territory " + std::to_string(t.stage);
  if (!t.name.empty()) text += " \"" + t.name + "\"";
  return text;
}

std::string PathName(const WorldPath& p) {
  std::string text = "path " + std::to_string(p.from) + "-" + std::to_string(p.to);
  if (!p.name.empty()) text += " \"" + p.name + "\"";
  return text;
}

// "1, 4,7" -> {1, 4, 7}; false on anything that is not a list of numbers.
bool ParseLinks(const std::string& text, std::vector<int>& out) {
  out.clear();
  // A blank text is a valid empty list, which lets a territory leave out "links".
  if (text.find_first_not_of(' ') == std::string::npos) return true;
  size_t start = 0;
  // The `<=` gives a trailing comma one more round: "1," yields an empty second piece and is
  // refused, as is "1,,4".
  while (start <= text.size()) {
    const size_t comma = std::min(text.find(',', start), text.size());
    std::string piece = text.substr(start, comma - start);
    piece.erase(0, piece.find_first_not_of(' '));
    piece.erase(piece.find_last_not_of(' ') + 1);
    // Six digits at most keep the value within 999999, so atoi cannot overflow. Signs and inner
    // spaces fail the digit test.
    if (piece.empty() || piece.size() > 6 || piece.find_first_not_of("0123456789") != std::string::npos) return false;
    out.push_back(std::atoi(piece.c_str()));
    start = comma + 1;
  }
  return true;
}

float Distance(float ax, float ay, double bx, double by) {
  return static_cast<float>(std::hypot(ax - bx, ay - by));
}

}  // namespace

// Returns the first match in source order, or null. The pointer leads into `territories` and is
// valid only while that vector is not changed.
const WorldTerritory* WorldMapSource::territory(int stage) const {
  for (const WorldTerritory& t : territories)
    if (t.stage == stage) return &t;
  return nullptr;
}

bool ParseWorldMap(const std::string& file, const TiledMap& map, Diagnostics& diag, WorldMapSource& out) {
  // The caller may pass a Diagnostics that already holds errors, so success is judged by the
  // errors added during this call.
  const int errorsBefore = diag.errorCount();
  out = WorldMapSource{};
  out.file = file;
  // Tiles times tile size gives the extent in the units of the object positions: 100 tiles of 32
  // make 3200.
  out.width = static_cast<float>(map.width * map.tileWidth);
  out.height = static_cast<float>(map.height * map.tileHeight);
  const TiledObjectLayer* territories = map.objectLayer("territories");
  if (!territories) {
    diag.error(file, 0, 0, "no object layer \"territories\"");
    return false;
  }
  for (const TiledObject& o : territories->objects) {
    WorldTerritory t;
    t.line = o.line;
    t.name = o.name;
    // A sized object is placed by its middle: x 100 with width 40 gives 120. A point object keeps
    // its position.
    t.x = static_cast<float>(o.x + (o.point ? 0 : o.width / 2));
    t.y = static_cast<float>(o.y + (o.point ? 0 : o.height / 2));
    // Presence is tested first because the default of 0 used below would hide a missing property.
    if (!HasProperty(o.properties, "stage") || !HasProperty(o.properties, "kind")) {
      diag.error(file, o.line, 0, "object " + std::to_string(o.id) + " needs the properties \"stage\" and \"kind\"");
      continue;
    }
    t.stage = PropertyInt(o.properties, "stage", 0);
    t.kind = PropertyInt(o.properties, "kind", 0);
    if (!ParseLinks(PropertyText(o.properties, "links", ""), t.links)) {
      diag.error(file, o.line, 0, Name(t) + ": \"links\" must list stage indices separated by commas");
      continue;
    }
    out.territories.push_back(t);
  }
  // The "paths" layer is optional; without it the map simply has no paths.
  if (const TiledObjectLayer* paths = map.objectLayer("paths")) {
    for (const TiledObject& o : paths->objects) {
      WorldPath p;
      p.line = o.line;
      p.name = o.name;
      // A missing end becomes 0, which is no valid stage, and is left for CheckWorldMap to report.
      p.from = PropertyInt(o.properties, "from", 0);
      p.to = PropertyInt(o.properties, "to", 0);
      p.points = o.polyline;
      // Dropping empty polylines here is what lets CheckWorldMap call front() and back() on the
      // points.
      if (p.points.empty()) {
        diag.error(file, o.line, 0, "object " + std::to_string(o.id) + " in \"paths\" is not a polyline");
        continue;
      }
      out.paths.push_back(p);
    }
  }
  return diag.errorCount() == errorsBefore;
}

bool ReadWorldMapSource(const BuildContext& ctx, Diagnostics& diag, WorldMapSource& out) {
  const std::string path = ctx.sourcePath(kWorldMapSource);
  const auto bytes = readWholeFile(path);
  if (!bytes) {
    diag.error(path, 0, 0, "cannot read the world map");
    return false;
  }
  TiledMap map;
  if (!ReadTiledMap(path, std::string(bytes->begin(), bytes->end()), diag, map)) return false;
  return ParseWorldMap(path, map, diag, out);
}

bool CheckWorldMap(const WorldMapSource& map, const ContentTables& tables, Diagnostics& diag) {
  const int errorsBefore = diag.errorCount();
  const std::string& file = map.file;
  const int count = static_cast<int>(map.territories.size());
  if (count < kWorldMapMinTerritories || count > kWorldMapMaxTerritories) {
    diag.error(file, 0, 0, "the campaign needs 30 to 50 territories; the map has " + std::to_string(count));
  }

  // Index of the valid stages, pointing into map.territories. Stages below 1 are left out, and for
  // a duplicate the first territory stays, as in WorldMapSource::territory().
  std::map<int, const WorldTerritory*> byStage;
  for (const WorldTerritory& t : map.territories) {
    if (t.stage < 1) {
      diag.error(file, t.line, 0, Name(t) + ": stage indices start at 1");
      continue;
    }
    if (!byStage.emplace(t.stage, &t).second) {
      diag.error(file, t.line, 0, Name(t) + ": the stage index is used twice (the game would renumber one)");
    }
    // Written as a negated range so that a NaN position, which fails every comparison, is reported
    // too. The map's edges count as inside.
    if (!(t.x >= 0 && t.x <= map.width && t.y >= 0 && t.y <= map.height)) {
      diag.error(file, t.line, 0, Name(t) + " lies outside the map");
    }
    // Level 1 is the level BuildWorldMapFile gives each territory, so that row has to exist.
    const ContentCastle* row = tables.castle(t.kind, 1);
    if (!row) {
      diag.error(file, t.line, 0, Name(t) + ": castle kind " + std::to_string(t.kind) +
                                      " has no level-1 row in DB_Castle.csv");
    }
  }
  const WorldTerritory* home = map.territory(kHomeStage);
  if (!home) {
    diag.error(file, 0, 0, "no territory with stage 2, the player's home");
  } else {
    const ContentCastle* row = tables.castle(home->kind, 1);
    if (row && row->castleClass != CASTLE_CLASS_CASTLE)
      diag.error(file, home->line, 0, "the home (stage 2) must be a capital (castle class \"castle\")");
  }

  for (const WorldTerritory& t : map.territories) {
    if (t.links.size() > static_cast<size_t>(kCastleLinkCount)) {
      diag.error(file, t.line, 0, Name(t) + " has " + std::to_string(t.links.size()) + " links; at most 8 are kept");
    }
    std::set<int> seen;
    for (int link : t.links) {
      if (link == t.stage) diag.error(file, t.line, 0, Name(t) + " links to itself");
      if (!seen.insert(link).second) diag.error(file, t.line, 0, Name(t) + " lists link " + std::to_string(link) + " twice");
      const auto other = byStage.find(link);
      if (other == byStage.end()) {
        diag.error(file, t.line, 0, Name(t) + " links to stage " + std::to_string(link) + ", which is no territory");
        continue;
      }
      // If 3 lists 7, then 7 must list 3. A one-way link is reported on the territory that has it.
      const std::vector<int>& back = other->second->links;
      if (std::find(back.begin(), back.end(), t.stage) == back.end()) {
        diag.error(file, t.line, 0, Name(t) + " links to " + std::to_string(link) + " but " + Name(*other->second) +
                                        " does not link back (links must be symmetric)");
      }
    }
  }

  // Every territory can be reached from the home through links.
  if (home) {
    // Breadth-first walk from the home. A stage is queued only when its insert into `reached` is
    // new, so the walk ends even though symmetric links form cycles.
    std::set<int> reached{kHomeStage};
    std::queue<int> next;
    next.push(kHomeStage);
    while (!next.empty()) {
      const WorldTerritory* t = map.territory(next.front());
      next.pop();
      if (!t) continue;
      for (int link : t->links)
        if (byStage.count(link) && reached.insert(link).second) next.push(link);
    }
    for (const WorldTerritory& t : map.territories)
      if (!reached.count(t.stage)) diag.error(file, t.line, 0, Name(t) + " cannot be reached from the home");
  }

  std::set<std::pair<int, int>> pathPairs;
  for (const WorldPath& p : map.paths) {
    const WorldTerritory* from = map.territory(p.from);
    const WorldTerritory* to = map.territory(p.to);
    if (!from || !to) {
      diag.error(file, p.line, 0, PathName(p) + ": \"from\" and \"to\" must name territories");
      continue;
    }
    // Looking at one direction is enough, since a link missing on the other side has been reported
    // above.
    if (std::find(from->links.begin(), from->links.end(), p.to) == from->links.end()) {
      diag.error(file, p.line, 0, PathName(p) + " joins territories that are not linked");
    }
    // The pair is stored low stage first, so paths 3-7 and 7-3 share the key {3, 7} and the second
    // one is an error.
    if (!pathPairs.insert({std::min(p.from, p.to), std::max(p.from, p.to)}).second) {
      diag.error(file, p.line, 0, PathName(p) + ": a second path between the same territories is never walked");
    }
    if (p.points.size() < 2 || p.points.size() > static_cast<size_t>(kMapPathMaxPoints)) {
      diag.error(file, p.line, 0, PathName(p) + " needs 2 to 128 points");
    }
    // Direction matters: the first point must be near `from` and the last near `to`, so a line
    // drawn backwards between distant territories fails both tests.
    if (Distance(from->x, from->y, p.points.front().x, p.points.front().y) > kPathEndTolerance) {
      diag.error(file, p.line, 0, PathName(p) + " must start on " + Name(*from));
    }
    if (Distance(to->x, to->y, p.points.back().x, p.points.back().y) > kPathEndTolerance) {
      diag.error(file, p.line, 0, PathName(p) + " must end on " + Name(*to));
    }
    for (const TiledPoint& point : p.points) {
      if (point.x < 0 || point.y < 0 || point.x > map.width || point.y > map.height) {
        diag.error(file, p.line, 0, PathName(p) + " leaves the map");
        // One report per path is enough, however many points lie outside.
        break;
      }
    }
  }
  for (const WorldTerritory& t : map.territories) {
    for (int link : t.links) {
      // Taking only links to a higher stage visits each pair once and matches the low-first keys:
      // 3 with link 7 looks up {3, 7}, while 7 skips 3. This is a warning, as a missing path does
      // not fail the check.
      if (link > t.stage && byStage.count(link) && !pathPairs.count({t.stage, link})) {
        diag.warning(file, t.line, 0, Name(t) + " and " + std::to_string(link) +
                                          " have no path: armies between them walk straight");
      }
    }
  }
  return diag.errorCount() == errorsBefore;
}

WorldMapFile BuildWorldMapFile(const WorldMapSource& map) {
  WorldMapFile file;
  file.version = "1.0.0";
  file.identifier = "assetc data/map/worldmap.json";
  for (const WorldTerritory& t : map.territories) {
    _CASTLERULESTATE state;
    // Zeroing first gives every field not set below, and each unused link slot, a fixed value of
    // 0, which is no valid stage.
    std::memset(&state, 0, sizeof state);
    state.stageIndex = t.stage;
    // uniqID takes the castle kind, so territories of the same kind share it; stageIndex is what
    // tells them apart.
    state.uniqID = t.kind;
    state.whos = t.stage == kHomeStage ? 1 : 2;
    state.level = 1;
    state.x = t.x;
    state.y = t.y;
    state.placeValue = 0.5f;
    for (size_t i = 0; i < t.links.size() && i < static_cast<size_t>(kCastleLinkCount); i++) state.links[i] = t.links[i];
    file.territories.push_back(state);
  }
  for (const WorldPath& p : map.paths) {
    _MAPPATHSTATE path;
    std::memset(&path, 0, sizeof path);
    path.fromStage = p.from;
    path.toStage = p.to;
    // The record's point array has a fixed size, so the count is capped before copying: of 130
    // points the first 128 are kept.
    const size_t n = std::min(p.points.size(), static_cast<size_t>(kMapPathMaxPoints));
    path.pointCount = static_cast<int32_t>(n);
    for (size_t i = 0; i < n; i++) {
      path.points[i].x = static_cast<float>(p.points[i].x);
      path.points[i].y = static_cast<float>(p.points[i].y);
    }
    file.paths.push_back(path);
  }
  return file;
}

}  // namespace assetc

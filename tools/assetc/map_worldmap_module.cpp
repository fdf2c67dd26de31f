// Kind "worldmap": data/map/worldmap.json (a Tiled map) -> data/map/worldmap.mdt,
// the new game's territories and the armies' paths, scrambled from key
// position 0. The world map is the root of the campaign, so this job also
// checks the database tables against each other and against the map (rewards,
// tutorial steps, translations; validate_content.h): a broken reference in any
// table fails the build here.

#include <ostream>
#include <set>

#include "framework/scramble.h"
#include "tools/assetc/content_tables.h"
#include "tools/assetc/file_io.h"
#include "tools/assetc/module.h"
#include "tools/assetc/stage_field_source.h"
#include "tools/assetc/validate_content.h"
#include "tools/assetc/world_map_source.h"

namespace assetc {

namespace {

// Adds one job, or none when the source tree has no world map. The content tables and stage fields
// are inputs although only the map is encoded: a change in one of them must run the checks again.
void planWorldMap(const BuildContext&, const std::vector<std::string>& sources, std::vector<Job>& jobs) {
  bool present = false;
  for (const std::string& s : sources) present = present || s == kWorldMapSource;
  if (!present) return;
  Job job;
  job.inputs.push_back(kWorldMapSource);
  for (const std::string& table : ContentTableSources()) job.inputs.push_back(table);
  for (const std::string& s : sources)
    if (StageOfFieldSource(s) > 0) job.inputs.push_back(s);
  job.outputs.push_back("data/map/worldmap.mdt");
  jobs.push_back(job);
}

// The map and the tables must load before a check can run; after that both checks run, and the
// file is written only when both pass.
int buildWorldMap(const BuildContext& ctx, const Job& job) {
  ContentTables tables;
  if (!LoadContentTables(ctx, tables)) return -1;
  WorldMapSource map;
  if (!ReadWorldMapSource(ctx, *ctx.diag, map)) return -1;
  bool ok = CheckWorldMap(map, tables, *ctx.diag);
  std::set<int> fields;
  // The stage numbers come back out of the job's own input list. Inputs for which
  // StageOfFieldSource gives 0 are not fields and drop out here.
  for (const std::string& input : job.inputs)
    if (const int stage = StageOfFieldSource(input)) fields.insert(stage);
  // ValidateContent stands left of && so that it runs, and reports, even when CheckWorldMap has
  // already failed.
  ok = ValidateContent(tables, map, fields, *ctx.diag) && ok;
  if (!ok) return -1;
  std::vector<uint8_t> out = EncodeWorldMap(BuildWorldMapFile(map));
  ScrambleBytes(out.data(), static_cast<int32_t>(out.size()), 0);
  return writeOutput(ctx, job.outputs[0], out);
}

bool decodesWorldMap(const std::string& name) { return extensionOf(name) == ".mdt"; }

int decodeWorldMap(const std::string& file, const std::vector<uint8_t>& bytes, std::ostream& out, Diagnostics& diag) {
  // ScrambleBytes works in place and the input is const, hence the copy. The same call from the
  // same position undoes what buildWorldMap did.
  std::vector<uint8_t> plain = bytes;
  ScrambleBytes(plain.data(), static_cast<int32_t>(plain.size()), 0);
  WorldMapFile map;
  std::string why;
  if (!DecodeWorldMap(plain, map, why)) {
    diag.error(file, 0, 0, "not a world-map file: " + why);
    return -1;
  }
  out << "version \"" << map.version << "\" identifier \"" << map.identifier << "\"\n";
  out << "territories " << map.territories.size() << "\n";
  for (const _CASTLERULESTATE& t : map.territories) {
    out << "  stage " << t.stageIndex << " kind " << t.uniqID << " whos " << t.whos << " level " << t.level << " at ("
        << t.x << ", " << t.y << ") links";
    // A link of 0 is an empty slot: links 3, 0, 7 print as 3 7.
    for (int link : t.links)
      if (link) out << " " << link;
    out << "\n";
  }
  out << "paths " << map.paths.size() << "\n";
  for (const _MAPPATHSTATE& p : map.paths) {
    out << "  " << p.fromStage << " -> " << p.toStage << ":";
    for (int i = 0; i < MapPathUsablePoints(p); i++) out << " (" << p.points[i].x << ", " << p.points[i].y << ")";
    out << "\n";
  }
  return 0;
}

}  // namespace

// A const at namespace scope has internal linkage by default; this declaration makes the object
// visible to modules.cpp.
extern const Module worldMapModule;
const Module worldMapModule = {
    "worldmap",
    "data/map/worldmap.json (Tiled) -> data/map/worldmap.mdt, with the content checks; decodes .mdt",
    planWorldMap,
    buildWorldMap,
    decodesWorldMap,
    decodeWorldMap,
};

}  // namespace assetc

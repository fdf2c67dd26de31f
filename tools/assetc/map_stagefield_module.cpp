// Kind "stagefield": data/map/stagefield/<n>.json (a Tiled map) ->
// data/map/stagefield.m<n>, the stage field of territory n, scrambled from key
// position 0. The checks are in stage_field_source.h; the territory's kind
// (for its base) comes from the world map.

#include <ostream>

#include "framework/scramble.h"
#include "tools/assetc/content_tables.h"
#include "tools/assetc/file_io.h"
#include "tools/assetc/module.h"
#include "tools/assetc/stage_field_source.h"
#include "tools/assetc/world_map_source.h"

namespace assetc {

namespace {

void planStageFields(const BuildContext& ctx, const std::vector<std::string>& sources, std::vector<Job>& jobs) {
  for (const std::string& source : sources) {
    // rfind with position 0 can match only at the start, so this is a prefix test.
    if (source.rfind(kStageFieldFolder, 0) != 0) continue;
    const int stage = StageOfFieldSource(source);
    // Only .json files with a wrong name are errors; other files in the folder are passed over and
    // stay unclaimed, so a verbose build can name them.
    if (stage <= 0) {
      if (extensionOf(source) == ".json")
        ctx.diag->error(ctx.sourcePath(source), 0, 0, "a stage field source is named <stage index>.json");
      continue;
    }
    // The map must stay first: buildStageField reads inputs[0] and takes the stage number from its
    // name. The two tables and the world map feed the conversion, so a change to one of them makes
    // every stage field stale.
    jobs.push_back(Job{{source, "data/DB_Unit.csv", "data/DB_Castle.csv", kWorldMapSource},
                       {"data/map/stagefield.m" + std::to_string(stage)}});
  }
}

// Every failure returns before writeOutput, so a field that does not convert leaves the previously
// packaged file in place.
int buildStageField(const BuildContext& ctx, const Job& job) {
  const std::string path = ctx.sourcePath(job.inputs[0]);
  const auto bytes = readWholeFile(path);
  if (!bytes) {
    ctx.diag->error(path, 0, 0, "cannot read the file");
    return -1;
  }
  ContentTables tables;
  if (!LoadContentTables(ctx, tables, {"data/DB_Unit.csv", "data/DB_Castle.csv"})) return -1;

  // The territory's kind decides its base; the world map is checked on its own.
  const int stage = StageOfFieldSource(job.inputs[0]);
  // Stays 0 when the world map cannot be read; the field is then still converted, with that kind.
  int kind = 0;
  WorldMapSource world;
  // A separate Diagnostics keeps faults of the world map out of this job: they are neither printed
  // nor added to the count that fails the build.
  Diagnostics quiet;
  quiet.setQuiet(true);
  if (ReadWorldMapSource(ctx, quiet, world)) {
    const WorldTerritory* territory = world.territory(stage);
    // The world map was readable but lacks this stage, so the fault is reported against the
    // field's own file.
    if (!territory) {
      ctx.diag->error(path, 0, 0, "stage " + std::to_string(stage) + " is not a territory of " + kWorldMapSource);
      return -1;
    }
    kind = territory->kind;
  }

  TiledMap map;
  if (!ReadTiledMap(path, std::string(bytes->begin(), bytes->end()), *ctx.diag, map)) return -1;
  StageFieldFile field;
  if (!ConvertStageField(path, map, tables, kind, *ctx.diag, field)) return -1;
  std::vector<uint8_t> out = EncodeStageField(field);
  // Works in place on the finished bytes, so it has to follow the encoding. The 0 must match the
  // one in decodeStageField, or packaged files would no longer decode.
  ScrambleBytes(out.data(), static_cast<int32_t>(out.size()), 0);
  return writeOutput(ctx, job.outputs[0], out);
}

bool decodesStageField(const std::string& name) {
  const std::string base = baseNameOf(name);
  // The prefix has 12 characters, so at least one more must follow: "stagefield.m7" has 13.
  // Folders are ignored, and what follows the prefix is not checked here.
  return base.rfind("stagefield.m", 0) == 0 && base.size() > 12;
}

void PrintRecord(std::ostream& out, const FieldObjectRecord& r) {
  out << "  " << r.uniqID << " at (" << r.x << ", " << r.y << ")";
  // An empty name and zero values are left out, so a line shows only what is set beyond the id and
  // position.
  if (!r.name.empty()) out << " " << r.name;
  if (r.dir != 0) out << " dir " << r.dir;
  if (r.aiMode != 0) out << " aiMode " << r.aiMode;
  out << "\n";
}

// Packaged and saved stage fields are both scrambled from position 0.
int decodeStageField(const std::string& file, const std::vector<uint8_t>& bytes, std::ostream& out,
                     Diagnostics& diag) {
  // ScrambleBytes changes its buffer and bytes is const, hence the copy. The call that scrambled
  // the file in buildStageField also restores it.
  std::vector<uint8_t> plain = bytes;
  ScrambleBytes(plain.data(), static_cast<int32_t>(plain.size()), 0);
  StageFieldFile field;
  std::string why;
  // Nothing has been printed yet, so a file that is refused leaves only the error and no partial
  // listing.
  if (!DecodeStageField(plain, field, why)) {
    diag.error(file, 0, 0, "not a stage field file: " + why);
    return -1;
  }
  out << "field \"" << field.field.bgName << "\" " << field.field.width << " x " << field.field.height << " ("
      << field.field.cellsX << " x " << field.field.cellsY << " cells)\n";
  out << "objects " << field.objects.size() << "\n";
  for (const FieldObjectRecord& r : field.objects) PrintRecord(out, r);
  out << "troops " << field.troops.size() << "\n";
  for (const FieldObjectRecord& r : field.troops) PrintRecord(out, r);
  return 0;
}

}  // namespace

extern const Module stageFieldModule;
const Module stageFieldModule = {
    "stagefield",
    "data/map/stagefield/<n>.json (Tiled) -> data/map/stagefield.m<n>; decodes stagefield.m<n>",
    planStageFields,
    buildStageField,
    decodesStageField,
    decodeStageField,
};

}  // namespace assetc

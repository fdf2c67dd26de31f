/*
 * Turns a Tiled map into a stage field file, checking each placement against the unit and castle
 * tables. ConvertStageField hands the work to a Converter, whose steps share one grid of taken
 * cells, so each step is tested against what the earlier ones put down. After the basic size
 * checks, a fault is reported and the step usually moves on to the next item, so one run can show
 * many faults. Success means that the run added no errors. StageOfFieldSource separately works out
 * a stage number from a source path.
 */
#include "tools/assetc/stage_field_source.h"

#include <cmath>
#include <cstdlib>

#include "battle/field/define_words.h"
#include "tools/assetc/field_grid.h"
#include "tools/assetc/file_io.h"
#include "world/castle_db.h"

namespace assetc {

namespace {

// Castle ids for painted tiles whose tileset entry gives no "castleId" of its own.
constexpr int kDefaultForestObject = 1100;
constexpr int kDefaultCollisionObject = 1101;

std::string Describe(const TiledObject& o) {
  std::string text = "object " + std::to_string(o.id);
  if (!o.name.empty()) text += " \"" + o.name + "\"";
  return text;
}

// Fractions are cut, not rounded. The messages use this for points, cells and sizes alike.
std::string Point(float x, float y) {
  return "(" + std::to_string(static_cast<int>(x)) + ", " + std::to_string(static_cast<int>(y)) + ")";
}

// Holds one conversion. It keeps references to its inputs and output, and its grid and building
// list only fill up, so an instance serves a single run.
class Converter {
 public:
  // The grid uses the same cell count as the file, which is one more than the map's tiles: 50
  // columns are 1200 points and give 51 cells.
  Converter(const std::string& file, const TiledMap& map, const ContentTables& tables, int kind, Diagnostics& diag,
            StageFieldFile& out)
      : file_(file), map_(map), tables_(tables), kind_(kind), diag_(diag), out_(out),
        grid_(FieldCellsX(static_cast<float>(map.width * kFieldCellWidth)),
              FieldCellsY(static_cast<float>(map.height * kFieldCellHeight))) {}

  // The order matters. field() sets the width, height and starting error count that the rest
  // relies on, and troops() and blockSlots() can judge blocked cells only once scenery, buildings
  // and bases are on the grid.
  bool run() {
    if (!field()) return false;
    checkLayers();
    scenery();
    tileObjects("collision", kDefaultCollisionObject);
    tileObjects("forest", kDefaultForestObject);
    buildings();
    bases();
    troops();
    blockSlots();
    // Buildings are stored in the troop list too. They are collected apart because they must be
    // checked before the troops but are written after them.
    out_.troops.insert(out_.troops.end(), buildingRecords_.begin(), buildingRecords_.end());
    // The diagnostics may already hold errors from other work, so only the difference counts.
    // Warnings do not fail the conversion.
    return diag_.errorCount() == errorsBefore_;
  }

 private:
  void error(int line, const std::string& what) { diag_.error(file_, line, 0, what); }

  bool field() {
    errorsBefore_ = diag_.errorCount();
    // Every later step converts between points and cells with the fixed 24 x 16, so a map drawn on
    // other tiles would land in the wrong places.
    if (map_.tileWidth != kFieldCellWidth || map_.tileHeight != kFieldCellHeight) {
      error(0, "the map's tiles must be 24 x 16, the field's cells (they are " + std::to_string(map_.tileWidth) +
                   " x " + std::to_string(map_.tileHeight) + ")");
      return false;
    }
    width_ = static_cast<float>(map_.width * kFieldCellWidth);
    height_ = static_cast<float>(map_.height * kFieldCellHeight);
    if (width_ < kStageFieldMinWidth || height_ < kStageFieldMinHeight) {
      error(0, "the field is " + Point(width_, height_) + " points; it needs at least " +
                   std::to_string(kStageFieldMinWidth) + " x " + std::to_string(kStageFieldMinHeight) + " (" +
                   std::to_string(kStageFieldMinWidth / kFieldCellWidth) + " x " +
                   std::to_string(kStageFieldMinHeight / kFieldCellHeight) + " tiles)");
      return false;
    }
    out_.field.bgName = PropertyText(map_.properties, "background", "");
    // The name needs room for a closing zero in its 48 bytes, hence 47 at most. Unlike the size
    // faults above, this one does not stop the run, so the placements are still checked.
    if (out_.field.bgName.empty() || out_.field.bgName.size() >= static_cast<size_t>(kFieldNameSize)) {
      error(0, "the map property \"background\" must name the field picture (1 to 47 bytes)");
    }
    out_.field.width = width_;
    out_.field.height = height_;
    out_.field.cellsX = FieldCellsX(width_);
    out_.field.cellsY = FieldCellsY(height_);
    return true;
  }

  void checkLayers() {
    // Layers are found by exact name, so a misspelt one would otherwise drop out of the result
    // without a word.
    for (const TiledTileLayer& layer : map_.tileLayers) {
      if (layer.name != "forest" && layer.name != "collision")
        diag_.warning(file_, layer.line, 0, "tile layer \"" + layer.name + "\" is not used (forest, collision are)");
    }
    for (const TiledObjectLayer& layer : map_.objectLayers) {
      if (layer.name != "scenery" && layer.name != "buildings" && layer.name != "troops")
        diag_.warning(file_, layer.line, 0,
                      "object layer \"" + layer.name + "\" is not used (scenery, buildings, troops are)");
    }
  }

  // One scenery object on cell (i, j), placed the way the game places it.
  void placeObject(int castleId, int i, int j, int line, const std::string& what) {
    const ContentCastle* row = tables_.castle(castleId, 0);
    if (!row) {
      error(line, what + ": castle id " + std::to_string(castleId) +
                      " has no level-0 row in DB_Castle.csv (stage-field objects are level 0)");
      return;
    }
    // A row with a zero size still takes one cell.
    const int w = std::max(1, row->cellWidth), h = std::max(1, row->cellHeight);
    const bool tree = row->castleClass == CASTLE_CLASS_TREE;
    if (tree && (w > 2 || h > 2)) {
      error(line, what + ": trees wider or taller than 2 cells are drawn off their forest cells by the game");
      return;
    }
    std::string why;
    // The test comes before any marking, so an object that does not fit leaves neither cells nor a
    // record behind.
    if (!grid_.footprintFree(i, j, w, h, why)) {
      error(line, what + " (" + row->name + ", " + std::to_string(w) + " x " + std::to_string(h) +
                      " cells at cell " + Point(i, j) + ") would not be placed: " + why);
      return;
    }
    const std::string owner = row->name + " (" + what + ")";
    // Trees mark their cells as forest, while everything else blocks them under the owner's text.
    if (tree) grid_.markForest(i, j, w, h);
    else grid_.block(i, j, w, h, owner);
    FieldObjectRecord record;
    record.kind = 0;
    record.name = row->name;
    record.uniqID = castleId;
    // The position comes from cell (i, j) alone, the corner from which the footprint was tested,
    // whatever the object's size. The fields dir and aiMode keep their zeros.
    record.x = FieldCellCentreX(i);
    record.y = FieldCellCentreY(j);
    out_.objects.push_back(record);
  }

  void scenery() {
    const TiledObjectLayer* layer = map_.objectLayer("scenery");
    if (!layer) return;
    for (const TiledObject& o : layer->objects) {
      if (!HasProperty(o.properties, "castleId")) {
        error(o.line, Describe(o) + " has no \"castleId\" property");
        continue;
      }
      const int castleId = PropertyInt(o.properties, "castleId", 0);
      const int i = FieldColumn(static_cast<float>(o.x)), j = FieldRow(static_cast<float>(o.y));
      // A drawn rectangle must match the castle's size: 2 x 3 cells means 48 x 48 points. Rounding
      // forgives small drawing errors such as 47.8. A missing row is passed over here because
      // placeObject reports it.
      if (!o.point && (o.width > 0 || o.height > 0)) {
        const ContentCastle* row = tables_.castle(castleId, 0);
        if (row && (std::lround(o.width) != row->cellWidth * kFieldCellWidth ||
                    std::lround(o.height) != row->cellHeight * kFieldCellHeight)) {
          error(o.line, Describe(o) + ": the rectangle is " + Point(static_cast<float>(o.width), static_cast<float>(o.height)) +
                            " points but " + row->name + " covers " + std::to_string(row->cellWidth) + " x " +
                            std::to_string(row->cellHeight) + " cells");
          continue;
        }
      }
      placeObject(castleId, i, j, o.line, Describe(o));
    }
  }

  void tileObjects(const char* layerName, int fallbackId) {
    const TiledTileLayer* layer = map_.tileLayer(layerName);
    if (!layer) return;
    // The tile index below is built from the layer's own width, and its cells are taken as map
    // cells, so the two sizes must agree.
    if (layer->width != map_.width || layer->height != map_.height) {
      error(layer->line, std::string("tile layer \"") + layerName + "\" is not the size of the map");
      return;
    }
    for (int j = 0; j < layer->height; j++) {
      for (int i = 0; i < layer->width; i++) {
        const int gid = layer->tiles[static_cast<size_t>(i + j * layer->width)];
        // Tiled writes 0 for an empty cell.
        if (gid == 0) continue;
        int castleId = fallbackId;
        // A "castleId" on the tile in the tileset wins over the layer's fallback, so one layer can
        // mix several kinds of object.
        const auto props = map_.tileProperties.find(gid);
        if (props != map_.tileProperties.end()) castleId = PropertyInt(props->second, "castleId", fallbackId);
        placeObject(castleId, i, j, layer->line,
                    std::string(layerName) + " tile at cell " + Point(static_cast<float>(i), static_cast<float>(j)));
      }
    }
  }

  // Reports its own faults, so callers simply skip the object on null. id is set only when the
  // property is there.
  const ContentUnit* unitOf(const TiledObject& o, int& id) {
    if (!HasProperty(o.properties, "unitId")) {
      error(o.line, Describe(o) + " has no \"unitId\" property");
      return nullptr;
    }
    id = PropertyInt(o.properties, "unitId", 0);
    const ContentUnit* row = tables_.firstUnit(id);
    if (!row) error(o.line, Describe(o) + ": unit type " + std::to_string(id) + " is not in DB_Unit.csv");
    return row;
  }

  void buildings() {
    const TiledObjectLayer* layer = map_.objectLayer("buildings");
    if (!layer) return;
    for (const TiledObject& o : layer->objects) {
      int id = 0;
      const ContentUnit* row = unitOf(o, id);
      if (!row) continue;
      if (row->cardKind != CARD_BUILD) {
        error(o.line, Describe(o) + ": " + row->name + " is not a building (troops go to the \"troops\" layer)");
        continue;
      }
      if (row->armorType == ARMOR_BASE || row->armorType == ARMOR_MISSILE) {
        error(o.line, Describe(o) + ": " + row->name + " is never placed from a stage file (bases come from the territory)");
        continue;
      }
      const int w = std::max(1, row->footWidth), h = std::max(1, row->footHeight);
      int ci = FieldColumn(static_cast<float>(o.x)), cj = FieldRow(static_cast<float>(o.y));
      if (!o.point && (o.width > 0 || o.height > 0)) {
        if (std::lround(o.width) != w * kFieldCellWidth || std::lround(o.height) != h * kFieldCellHeight) {
          error(o.line, Describe(o) + ": the rectangle must cover the building's " + std::to_string(w) + " x " +
                            std::to_string(h) + " cells");
          continue;
        }
        // The rectangle is the footprint: find the cell the unit stands on.
        const int left = ci, top = cj;
        // The record stores the cell the unit stands on, not the footprint's corner, so each
        // column is tried until its footprint starts at the drawn edge. With left 10 and w 3 the
        // candidates are 10, 11 and 12. If none fits, ci stays at the left edge.
        for (int c = left; c < left + w; c++)
          if (BuildingFootprintStart(c, w, kFieldCellWidth) == left) ci = c;
        // The same search for the row, using the cell height.
        for (int r = top; r < top + h; r++)
          if (BuildingFootprintStart(r, h, kFieldCellHeight) == top) cj = r;
      }
      const int dir = PropertyInt(o.properties, "dir", 0);
      // Gates accept dir 0 to 3 and wall sides 0 or 1. Any other building accepts only 0, which is
      // also what a missing property gives.
      const int shapes = row->armorType == ARMOR_GATE ? 4 : row->armorType == ARMOR_WALLSIDE ? 2 : 1;
      if (dir < 0 || dir >= shapes) {
        error(o.line, Describe(o) + ": \"dir\" " + std::to_string(dir) + " is not a shape of " + row->name +
                          " (0 to " + std::to_string(shapes - 1) + ")");
        continue;
      }
      // Worked out again from the standing cell, so point objects, which name that cell directly,
      // and rectangles go through the same test.
      const int i0 = BuildingFootprintStart(ci, w, kFieldCellWidth);
      const int j0 = BuildingFootprintStart(cj, h, kFieldCellHeight);
      std::string why;
      if (!grid_.footprintFree(i0, j0, w, h, why)) {
        error(o.line, Describe(o) + " (" + row->name + " at cell " + Point(static_cast<float>(ci), static_cast<float>(cj)) +
                          ") cannot stand there: " + why);
        continue;
      }
      // Claiming the cells here lets later buildings, the bases and the troops be checked against
      // this one.
      grid_.block(i0, j0, w, h, row->name + " (" + Describe(o) + ")");
      FieldObjectRecord record;
      record.kind = 2;
      record.uniqID = id;
      record.x = FieldCellCentreX(ci);
      record.y = FieldCellCentreY(cj);
      record.dir = dir;
      record.aiMode = aiMode(o);
      buildingRecords_.push_back(record);
    }
  }

  // A missing property means 0. A bad value is reported and replaced by 0, so the caller can
  // finish its record while the error still fails the run.
  int aiMode(const TiledObject& o) {
    const int mode = PropertyInt(o.properties, "aiMode", 0);
    if (mode < 0 || mode > 2) {
      error(o.line, Describe(o) + ": \"aiMode\" must be 0 (normal), 1 (defence) or 2 (power-up)");
      return 0;
    }
    return mode;
  }

  // The camp and the territory's base stand where the battle puts them.
  void bases() {
    // 48 points is two cells in from the edge. The camp is checked for every map, the right-hand
    // base only when kind_ is above zero.
    placeBase(kCampUnit, 48.0f, "the player's camp (unit 204) at the left edge");
    if (kind_ > 0) placeBase(kBaseUnitOffset + kind_, width_ - 48.0f, "the territory's base at the right edge");
  }

  // Only claims cells at mid-height and writes no record, so the stage file does not list the
  // bases. A base that does not fit is an error in the map, since its place is fixed.
  void placeBase(int unitId, float x, const std::string& what) {
    const ContentUnit* row = tables_.unit(unitId, 1);
    if (!row) {
      error(0, what + ": unit " + std::to_string(unitId) + " at level 1 is not in DB_Unit.csv");
      return;
    }
    const int ci = FieldColumn(x), cj = FieldRow(height_ / 2);
    const int w = std::max(1, row->footWidth), h = std::max(1, row->footHeight);
    const int i0 = BuildingFootprintStart(ci, w, kFieldCellWidth);
    const int j0 = BuildingFootprintStart(cj, h, kFieldCellHeight);
    std::string why;
    if (!grid_.footprintFree(i0, j0, w, h, why)) {
      // The last cell is start + size - 1: a base 3 cells wide from column 1 covers columns 1 to
      // 3.
      error(0, what + " needs cells " + Point(static_cast<float>(i0), static_cast<float>(j0)) + " to " +
                   Point(static_cast<float>(i0 + w - 1), static_cast<float>(j0 + h - 1)) + " free: " + why);
      return;
    }
    grid_.block(i0, j0, w, h, what);
  }

  void troops() {
    const TiledObjectLayer* layer = map_.objectLayer("troops");
    if (!layer) return;
    int plain = 0;
    for (const TiledObject& o : layer->objects) {
      int id = 0;
      const ContentUnit* row = unitOf(o, id);
      if (!row) continue;
      if (row->cardKind == CARD_BUILD) {
        error(o.line, Describe(o) + ": " + row->name + " is a building (buildings go to the \"buildings\" layer)");
        continue;
      }
      if (row->cardKind == CARD_SPELL) {
        error(o.line, Describe(o) + ": " + row->name + " is a spell; spells are cast, not placed");
        continue;
      }
      if (id < 100) {
        error(o.line, Describe(o) + ": unit type " + std::to_string(id) +
                          " is the player's; a stage file lists the enemy's troops (101 and up)");
        continue;
      }
      float x = static_cast<float>(o.x), y = static_cast<float>(o.y);
      // Troops stand at the middle of a drawn rectangle: x 400 with width 48 becomes 424. A point
      // is used as it is.
      if (!o.point && (o.width > 0 || o.height > 0)) {
        x += static_cast<float>(o.width / 2);
        y += static_cast<float>(o.height / 2);
      }
      x = std::round(x);
      y = std::round(y);
      // The test runs on rounded values, so y 0.4 becomes 0 and is refused. Writing it as a
      // negated "inside" test also refuses NaN, for which each comparison is false. It must come
      // before the cell lookup, which needs a point on the field.
      if (!(x > 0 && x < width_ && y > 0 && y < height_)) {
        error(o.line, Describe(o) + " at " + Point(x, y) + " lies outside the field; the game skips it");
        continue;
      }
      const int i = FieldColumn(x), j = FieldRow(y);
      if (grid_.blocked(i, j)) {
        error(o.line, Describe(o) + " (" + row->name + ") at " + Point(x, y) + " stands on the blocked cell " +
                          Point(static_cast<float>(i), static_cast<float>(j)) + ": " + grid_.blocker(i, j));
        continue;
      }
      if (x < kBattleLine) {
        error(o.line, Describe(o) + " at " + Point(x, y) + " stands left of the battle line (x 300) and would face away");
        continue;
      }
      // Only CARD_UNIT troops count towards the limit. Since this is the last test, troops refused
      // by the ones above take up no place.
      if (row->cardKind == CARD_UNIT && ++plain > kPresetTroopLimit) {
        error(o.line, Describe(o) + ": the game places at most 16 preset troops; this one would never appear");
        continue;
      }
      FieldObjectRecord record;
      record.kind = 2;
      record.uniqID = id;
      record.x = x;
      record.y = y;
      record.dir = PropertyInt(o.properties, "dir", 0);
      record.aiMode = aiMode(o);
      out_.troops.push_back(record);
    }
  }

  // A field battle against an army puts up to 15 troops in a block before the
  // base; every slot must be walkable.
  void blockSlots() {
    // Each pair is a step to the right and a step up or down from the middle row.
    static const int kSlots[15][2] = {{0, 0}, {0, -1}, {0, 1}, {0, -2}, {0, 2}, {1, 0}, {1, -1}, {1, 1},
                                      {1, -2}, {1, 2}, {2, 0}, {2, -1}, {2, 1}, {2, -2}, {2, 2}};
    for (const auto& slot : kSlots) {
      // On a field 1200 x 640 the slot {2, -2} lies at x 1000 + 108 = 1108, y 320 - 128 = 192. The
      // same 108 gives the "width - 92" in the message, so change them together.
      const float x = width_ - 200 + 54.0f * slot[0], y = height_ / 2 + 64.0f * slot[1];
      const int i = FieldColumn(x), j = FieldRow(y);
      if (grid_.blocked(i, j)) {
        error(0, "the army block of a field battle puts a troop at " + Point(x, y) + ", which is blocked by " +
                     grid_.blocker(i, j) + "; keep x " + std::to_string(static_cast<int>(width_ - 200)) + " to " +
                     std::to_string(static_cast<int>(width_ - 92)) + " free around the middle");
        // One message is enough, because it already names the whole range to keep free.
        return;
      }
    }
  }

  const std::string& file_;
  const TiledMap& map_;
  const ContentTables& tables_;
  int kind_;
  Diagnostics& diag_;
  StageFieldFile& out_;
  FieldGrid grid_;
  float width_ = 0, height_ = 0;
  // Taken at the start of field(), before its first check, so that errors found there count as
  // well.
  int errorsBefore_ = 0;
  std::vector<FieldObjectRecord> buildingRecords_;
};

}  // namespace

const char* const kStageFieldFolder = "data/map/stagefield/";

// Returns 0 for any path that is not a stage source: "data/map/stagefield/12.json" gives 12, and a
// name such as "12b.json" gives 0.
int StageOfFieldSource(const std::string& source) {
  const std::string folder = kStageFieldFolder;
  if (source.rfind(folder, 0) != 0 || extensionOf(source) != ".json") return 0;
  // The 5 is the length of ".json", tested just above, so the subtraction leaves only the name
  // between folder and extension.
  const std::string stem = source.substr(folder.size(), source.size() - folder.size() - 5);
  // Six digits at most keep the number well inside an int for atoi. Leading zeros are accepted, so
  // "007" is stage 7.
  if (stem.empty() || stem.size() > 6 || stem.find_first_not_of("0123456789") != std::string::npos) return 0;
  return std::atoi(stem.c_str());
}

// out is cleared first and filled in place, so after a false return it may hold part of a field
// and should be dropped.
bool ConvertStageField(const std::string& file, const TiledMap& map, const ContentTables& tables, int kind,
                       Diagnostics& diag, StageFieldFile& out) {
  out = StageFieldFile{};
  Converter converter(file, map, tables, kind, diag, out);
  return converter.run();
}

}  // namespace assetc

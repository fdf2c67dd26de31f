/*
 * Holds the grids as row-major arrays that share the index i + j * cellsX_, so a cell's collision
 * flag and the name of its blocker are written together. Blocking and marking skip cells outside
 * the field and do not ask whether a cell is taken; a caller that cares asks footprintFree first.
 */
#include "tools/assetc/field_grid.h"

#include "tools/assetc/stage_field_file.h"

namespace assetc {

namespace {
// blocker() returns a reference, so cells outside the grid need a string that outlives the call.
const std::string kFree;
}

// Negative sizes become 0. The arrays are sized from cellsX_ and cellsY_, so those two must stay
// declared before them.
FieldGrid::FieldGrid(int cellsX, int cellsY)
    : cellsX_(cellsX > 0 ? cellsX : 0),
      cellsY_(cellsY > 0 ? cellsY : 0),
      collision_(static_cast<size_t>(cellsX_) * cellsY_, 0),
      forest_(collision_.size(), 0),
      blockers_(collision_.size()) {
  for (int j = 0; j < cellsY_; j++) {
    // With 20 rows, 0 to 5 and 14 to 19 are blocked; with 12 or fewer, every row is.
    if (j >= kFieldBorderRows && j < cellsY_ - kFieldBorderRows) continue;
    for (int i = 0; i < cellsX_; i++) {
      collision_[i + j * cellsX_] = 1;
      blockers_[i + j * cellsX_] = "the field's border (the top and bottom six rows)";
    }
  }
}

bool FieldGrid::blocked(int i, int j) const { return !inside(i, j) || collision_[i + j * cellsX_] != 0; }
bool FieldGrid::forest(int i, int j) const { return inside(i, j) && forest_[i + j * cellsX_] != 0; }
const std::string& FieldGrid::blocker(int i, int j) const {
  return inside(i, j) ? blockers_[i + j * cellsX_] : kFree;
}

bool FieldGrid::footprintFree(int i, int j, int w, int h, std::string& why) const {
  for (int y = j; y < j + h; y++) {
    for (int x = i; x < i + w; x++) {
      if (!inside(x, y)) {
        why = "cell (" + std::to_string(x) + ", " + std::to_string(y) + ") lies outside the field";
        return false;
      }
      if (collision_[x + y * cellsX_] != 0) {
        why = "cell (" + std::to_string(x) + ", " + std::to_string(y) + ") is taken by " + blockers_[x + y * cellsX_];
        return false;
      }
    }
  }
  return true;
}

void FieldGrid::block(int i, int j, int w, int h, const std::string& what) {
  for (int y = j; y < j + h; y++) {
    for (int x = i; x < i + w; x++) {
      if (!inside(x, y)) continue;
      collision_[x + y * cellsX_] = 1;
      blockers_[x + y * cellsX_] = what;
    }
  }
}

void FieldGrid::markForest(int i, int j, int w, int h) {
  for (int y = j; y < j + h; y++)
    for (int x = i; x < i + w; x++)
      if (inside(x, y)) forest_[x + y * cellsX_] = 1;
}

int FieldColumn(float x) { return static_cast<int>(x) / kFieldCellWidth; }
int FieldRow(float y) { return static_cast<int>(y) / kFieldCellHeight; }
float FieldCellCentreX(int i) { return static_cast<float>(i * kFieldCellWidth + kFieldCellWidth / 2); }
float FieldCellCentreY(int j) { return static_cast<float>(j * kFieldCellHeight + kFieldCellHeight / 2); }

int BuildingFootprintStart(int cell, int size, int cellSize) {
  // For cell 10 and cellSize 24, size 3 gives (240 + 12 - 36) / 24 = 9, covering 9 to 11; size 4
  // gives 204 / 24 = 8, covering 8 to 11.
  if (size < 3) return cell;
  return (cellSize * cell + cellSize / 2 - cellSize / 2 * size) / cellSize;
}

}  // namespace assetc

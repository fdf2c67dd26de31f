#pragma once
// The stage field's collision and forest grids as the game builds them when a
// battle starts, so the compiler can tell where things would really stand:
// the top and bottom six rows are the border, scenery blocks its footprint
// counted from its cell (trees mark the forest grid instead), buildings block
// theirs counted the way units occupy cells. Each blocked cell remembers what
// blocked it, for messages.

#include <cstdint>
#include <string>
#include <vector>

namespace assetc {

constexpr int kFieldBorderRows = 6;

class FieldGrid {
 public:
  FieldGrid(int cellsX, int cellsY);

  int cellsX() const { return cellsX_; }
  int cellsY() const { return cellsY_; }
  bool inside(int i, int j) const { return i >= 0 && j >= 0 && i < cellsX_ && j < cellsY_; }
  bool blocked(int i, int j) const;
  bool forest(int i, int j) const;
  // What blocks the cell ("the field's border", "바위 (object 4)"), or "".
  const std::string& blocker(int i, int j) const;

  // True when every cell of the w x h footprint starting at (i, j) lies inside
  // and is free; otherwise `why` says which cell is not.
  bool footprintFree(int i, int j, int w, int h, std::string& why) const;
  void block(int i, int j, int w, int h, const std::string& what);
  void markForest(int i, int j, int w, int h);

 private:
  int cellsX_, cellsY_;
  std::vector<uint8_t> collision_;
  std::vector<uint8_t> forest_;
  std::vector<std::string> blockers_;
};

// Cell of a field point, truncating towards zero like the game.
int FieldColumn(float x);
int FieldRow(float y);
float FieldCellCentreX(int i);
float FieldCellCentreY(int j);

// First column (or row) of a building footprint of `size` cells whose unit
// stands in column (or row) `cell`: fewer than 3 cells start at the unit's own,
// 3 or more are centred on it. `cellSize` is 24 along x and 16 along y.
int BuildingFootprintStart(int cell, int size, int cellSize);

}  // namespace assetc

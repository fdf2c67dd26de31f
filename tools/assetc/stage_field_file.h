#pragma once
// The stage field file "stagefield.m<n>" as the game reads it: header word 0,
// the 64-byte field record, the object list and the troop list, every record
// 72 bytes behind its length, all integers little-endian. The packaged file is
// this byte stream scrambled from key position 0.

#include <cstdint>
#include <string>
#include <vector>

namespace assetc {

constexpr int kFieldRecordSize = 64;
constexpr int kFieldObjectSize = 72;
constexpr int kFieldNameSize = 48;
constexpr int kFieldCellWidth = 24;
constexpr int kFieldCellHeight = 16;

struct FieldMapRecord {  // fmap
  std::string bgName;    // at most 47 bytes
  float width = 0;
  float height = 0;
  int32_t cellsX = 0;  // int(width / 24 + 1)
  int32_t cellsY = 0;  // int(height / 16 + 1)
};

struct FieldObjectRecord {  // _FIELDOBJECT
  int32_t kind = 0;  // 0 object, 2 troop
  std::string name;  // objects: the castle table name; troops: empty
  int32_t uniqID = 0;
  float x = 0;
  float y = 0;
  int32_t dir = 0;
  int32_t aiMode = 0;
};

struct StageFieldFile {
  FieldMapRecord field;
  std::vector<FieldObjectRecord> objects;
  std::vector<FieldObjectRecord> troops;
};

// Cells of a field as the game counts them.
int32_t FieldCellsX(float width);
int32_t FieldCellsY(float height);

// The plain (unscrambled) bytes of the file.
std::vector<uint8_t> EncodeStageField(const StageFieldFile& file);

// Reads plain bytes; false with a reason when the stream is short or a length
// is not 72 (longer records are taken by their first 72 bytes, as the game does).
bool DecodeStageField(const std::vector<uint8_t>& bytes, StageFieldFile& out, std::string& why);

}  // namespace assetc

#pragma once
// Resource packs ("mix" files) and motion files ("mot" files: a pack whose
// parts 0..4 fill five slots) from the packaged assets.
//
// Pack layout, little-endian, no padding: count (signed 16-bit, 1..255), then
// count pairs {offset, length} (unsigned 32-bit; offset from the start of the
// data area), then the data area (the rest of the file).

#include <cstdint>

constexpr int kMixMaxParts = 255;
constexpr int kMotParts = 5;

struct MixEntry {
  uint32_t offset;
  uint32_t length;
};

struct MixFile {
  char name[48];
  int32_t count;
  int32_t tableSize;  // count x 8
  MixEntry* table;
  int32_t dataSize;
  uint8_t* data;
};

struct MotPart {
  uint8_t* data;
  int32_t size;
};

struct MotFile {
  char name[64];
  MotPart part[kMotParts];  // part 3 is the info part, part 4 the table part
};

extern uint8_t* g_pRes;

void InitMixFile(MixFile* handle);
// The handle must have been cleared with InitMixFile; a pack it still holds is
// released first. count, or 0 when the asset is missing or is no valid pack.
int32_t M_OpenMixFile(MixFile* handle, const char* name);
int32_t M_GetMixFile(MixFile* handle, const uint8_t* bytes, int32_t size);
// A new copy of part `index` (released with free()), its length in *sizeOut.
// Null with *sizeOut untouched for an index outside the pack; null with
// *sizeOut = 0 for a part that passes the data area.
uint8_t* M_GetResFromMixFile(MixFile* handle, int32_t index, int32_t* sizeOut);
void M_CloseMixFile(MixFile* handle);
// Part `index` of the pack in a new WIPI memory block (handle in *out); its length.
int32_t LoadFileFromMixFile(int32_t* out, const char* name, int32_t index);

void InitMotFile(MotFile* record);
void FreeMotFile(MotFile* record);
int32_t LoadMotFile(MotFile* record, const char* name);  // 0, or -1 without the pack
int32_t LoadInfoMotFile(MotFile* record, const char* name);
int32_t LoadTableMotFile(MotFile* record, const char* name);

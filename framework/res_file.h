#pragma once
// Read-only resource files: whole files of the packaged asset tree, read into
// one of 16 slots and unscrambled as they are read (the key position in `sfs`
// starts at 0 on open).

#include <cstdint>

constexpr int kResFileSlots = 16;

struct ResFile {
  int32_t inUse;
  int32_t size;      // bytes of data
  int32_t position;  // read position
  uint8_t* data;     // the whole file
};

extern ResFile _resFile[kResFileSlots];

void InitResFileSystem();
void InitFileSystem();

// Slot 0..15, or -1 for an empty name, all slots in use or a missing asset.
int32_t M_OpenResFile(const char* name);
int32_t M_GetResFileSize(int32_t slot);
uint8_t* M_GetResFileData(int32_t slot);
// Bytes copied: `length`, cut to what is left.
int32_t M_ReadResFile(int32_t slot, void* buffer, int32_t length);
// As M_ReadResFile, unscrambled. The key moves on by `length` even when less
// was left; the bytes beyond the end come back as 0.
int32_t M_SCReadResFile(int32_t slot, void* buffer, int32_t length);
int32_t M_SCReadResFileInt(int32_t slot);
void M_CloseResFile(int32_t slot);

// The whole asset as stored (nothing unscrambled), followed by one zero byte
// not counted in the size; null for an empty name or a missing asset.
// Released with M_CloseResFileData.
uint8_t* M_OpenResFileData(const char* name, int32_t* sizeOut);
void M_CloseResFileData(uint8_t* buffer);

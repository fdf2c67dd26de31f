/*
 * Collects save data piece by piece in one fixed-size memory block, with `saveSize` as both the
 * byte count and the next write position. Opening comes first, since appends without a block
 * return 0, and closing gives the block back.
 */
#include "framework/save_buffer.h"

#include <cstring>

#include "framework/log.h"
#include "framework/sc_file.h"
#include "framework/scramble.h"
#include "framework/wipi.h"

int32_t saveID;
int32_t saveSize;

namespace {

// Where the next `length` bytes go, or null when they do not fit.
uint8_t* reserve(const void* data, int32_t length) {
  uint8_t* block = GetSaveBuf();
  if (!block || !data || length <= 0) return nullptr;
  // Compares with the space left, which avoids a sum that could overflow. With a block of 100 and
  // 96 used, 8 bytes are refused and 4 still fit.
  if (length > wmem[saveID].size - saveSize) {
    MLog1(">> Fail! SaveBuf : %d bytes do not fit (%d of %d used)", length, saveSize, wmem[saveID].size);
    return nullptr;
  }
  return block + saveSize;
}

}  // namespace

int32_t OpenSaveBuf(int32_t size) {
  saveID = MC_knlCalloc(size);
  saveSize = 0;
  return saveID;
}

void CloseSaveBuf() {
  if (saveID) MC_knlFree(saveID);
  saveID = 0;
  saveSize = 0;
}

int32_t SaveBuf(const void* data, int32_t length) {
  uint8_t* at = reserve(data, length);
  if (!at) return 0;
  std::memcpy(at, data, static_cast<size_t>(length));
  saveSize += length;
  return length;
}

int32_t SCSaveBuf(const void* data, int32_t length) {
  uint8_t* at = reserve(data, length);
  if (!at) return 0;
  std::memcpy(at, data, static_cast<size_t>(length));
  // Scrambles the copy in the block, so the caller's data stays readable. The key runs on from
  // `sfs.position`, which OpenSaveBuf does not reset.
  sfs.position = static_cast<int32_t>(ScrambleBytes(at, length, static_cast<uint32_t>(sfs.position)));
  saveSize += length;
  return length;
}

int32_t GetSaveID() { return saveID; }

uint8_t* GetSaveBuf() { return static_cast<uint8_t*>(MC_GETDPTR(saveID)); }

int32_t GetSaveBufSize() { return saveSize; }

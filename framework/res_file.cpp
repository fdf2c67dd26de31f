/*
 * Loads whole packaged assets into memory and hands them out either through numbered slots with a
 * read position or as one loose buffer. A slot's life runs from M_OpenResFile through reads to
 * M_CloseResFile, which frees the data. Scrambled reads also use the key position in the global
 * `sfs`, which is shared by all slots and restarts at each successful open, so one scrambled file
 * should be read to its end before another is opened.
 */
#include "framework/res_file.h"

#include <climits>
#include <cstdlib>
#include <cstring>

#include "engine/file_utils.h"
#include "framework/log.h"
#include "framework/sc_file.h"
#include "framework/scramble.h"

ResFile _resFile[kResFileSlots];

namespace {

// Guards the array index as well as the state, so the size, data and read calls accept any slot
// number, including the -1 of a failed open.
bool isOpenSlot(int32_t slot) { return slot >= 0 && slot < kResFileSlots && _resFile[slot].inUse; }

// The asset's bytes in a new buffer with a zero byte after them.
uint8_t* readAsset(const char* name, int32_t* sizeOut) {
  if (!name || !*name) return nullptr;
  const auto bytes = engine::FileUtils::instance().getFileData(name);
  if (!bytes) return nullptr;
  // Sizes are passed on as int32_t, so a larger asset could not be described correctly.
  if (bytes->size() >= static_cast<size_t>(INT32_MAX)) {
    MLog1(">> Fail! resource too large: %s", name);
    return nullptr;
  }
  uint8_t* buffer = static_cast<uint8_t*>(std::malloc(bytes->size() + 1));
  if (!buffer) return nullptr;
  if (!bytes->empty()) std::memcpy(buffer, bytes->data(), bytes->size());
  buffer[bytes->size()] = 0;
  *sizeOut = static_cast<int32_t>(bytes->size());
  return buffer;
}

}  // namespace

void InitResFileSystem() {
  for (ResFile& file : _resFile) {
    // Slots still open are closed too, and pointers from M_GetResFileData become invalid. Freeing
    // the null of an empty slot does nothing.
    std::free(file.data);
    file = ResFile{0, 0, 0, nullptr};
  }
}

void InitFileSystem() { InitResFileSystem(); }

int32_t M_OpenResFile(const char* name) {
  if (!name || !*name) return -1;
  for (int32_t slot = 0; slot < kResFileSlots; ++slot) {
    if (_resFile[slot].inUse) continue;
    _resFile[slot] = ResFile{0, 0, 0, nullptr};
    int32_t size = 0;
    uint8_t* data = readAsset(name, &size);
    // The slot is marked in use only after the load has succeeded, so a missing asset leaves it
    // free for the next open.
    if (!data) return -1;
    _resFile[slot] = ResFile{1, size, 0, data};
    sfs.enabled = 1;
    sfs.position = 0;
    return slot;
  }
  return -1;
}

int32_t M_GetResFileSize(int32_t slot) { return isOpenSlot(slot) ? _resFile[slot].size : 0; }

uint8_t* M_GetResFileData(int32_t slot) { return isOpenSlot(slot) ? _resFile[slot].data : nullptr; }

int32_t M_ReadResFile(int32_t slot, void* buffer, int32_t length) {
  if (!isOpenSlot(slot) || !buffer || length <= 0) return 0;
  ResFile& file = _resFile[slot];
  const int32_t left = file.size - file.position;
  // With size 10, position 8 and length 4, two bytes are left and count becomes 2; the next read
  // returns 0.
  const int32_t count = length < left ? length : left;
  if (count <= 0) return 0;
  std::memcpy(buffer, file.data + file.position, static_cast<size_t>(count));
  file.position += count;
  return count;
}

int32_t M_SCReadResFile(int32_t slot, void* buffer, int32_t length) {
  if (!buffer || length <= 0) return 0;
  // Zeroed because the full length is copied out below, even when the file had fewer bytes left.
  uint8_t* temporary = static_cast<uint8_t*>(std::calloc(static_cast<size_t>(length), 1));
  if (!temporary) return 0;
  const int32_t count = M_ReadResFile(slot, temporary, length);
  if (count > 0) {
    // Only the bytes really read are unscrambled; running the key over the zero tail would turn it
    // into noise. For length 8 with 5 bytes left, 5 are unscrambled, 3 stay 0 and the key moves on
    // by 8. When nothing is left, neither the key nor the caller's buffer changes.
    ScrambleBytes(temporary, count, static_cast<uint32_t>(sfs.position));
    sfs.position += length;
    std::memcpy(buffer, temporary, static_cast<size_t>(length));
  }
  std::free(temporary);
  return count;
}

int32_t M_SCReadResFileInt(int32_t slot) {
  uint8_t bytes[4] = {0, 0, 0, 0};
  M_SCReadResFile(slot, bytes, 4);
  // Lowest byte first, whatever the machine's own order: 44, 1, 0, 0 gives 44 + 256 = 300. At the
  // end of the file the result is 0, which looks the same as a stored 0.
  const uint32_t bits = uint32_t(bytes[0]) | (uint32_t(bytes[1]) << 8) | (uint32_t(bytes[2]) << 16) |
                        (uint32_t(bytes[3]) << 24);
  return static_cast<int32_t>(bits);
}

void M_CloseResFile(int32_t slot) {
  if (slot < 0 || slot >= kResFileSlots) return;
  std::free(_resFile[slot].data);
  _resFile[slot] = ResFile{0, 0, 0, nullptr};
}

uint8_t* M_OpenResFileData(const char* name, int32_t* sizeOut) {
  int32_t size = 0;
  uint8_t* data = readAsset(name, &size);
  if (sizeOut) *sizeOut = data ? size : 0;
  return data;
}

void M_CloseResFileData(uint8_t* buffer) { std::free(buffer); }

/*
 * Reads packs made of a two-byte part count, a table of eight-byte offset and length pairs, and a
 * data area the offsets count from. M_OpenMixFile loads the file, M_GetMixFile copies it into the
 * handle, and M_GetResFromMixFile gives out copies of parts that outlive the pack and belong to
 * the caller. Motion records hold such copies by slot until FreeMotFile. Handles and records must
 * be zeroed by their Init functions before first use, since loading starts by freeing what they
 * hold.
 */
#include "framework/mix_file.h"

#include <cstdlib>
#include <cstring>

#include "framework/log.h"
#include "framework/res_file.h"
#include "framework/wipi.h"

uint8_t* g_pRes;

namespace {

// Built byte by byte because the table starts at offset 2, where its values need not be aligned.
uint32_t readLittle32(const uint8_t* p) {
  return uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24);
}

// Copies part `index` of the pack into the motion record's slot `index`.
void extractMotPart(MixFile* pack, MotFile* record, int32_t index) {
  // A part the pack does not have leaves the slot as it was, while one that cannot be read leaves
  // it empty.
  if (index >= pack->count) return;
  std::free(record->part[index].data);
  record->part[index] = MotPart{nullptr, 0};
  int32_t size = 0;
  uint8_t* data = M_GetResFromMixFile(pack, index, &size);
  if (data) record->part[index] = MotPart{data, size};
}

// Gives 0 once the pack opens, even if some parts are absent or unreadable. On -1 the slots are
// untouched.
int32_t loadMotParts(MotFile* record, const char* name, int32_t first, int32_t last) {
  MixFile pack;
  InitMixFile(&pack);
  if (M_OpenMixFile(&pack, name) == 0) return -1;
  for (int32_t index = first; index <= last; ++index) extractMotPart(&pack, record, index);
  M_CloseMixFile(&pack);
  return 0;
}

}  // namespace

void InitMixFile(MixFile* handle) {
  if (handle) std::memset(handle, 0, sizeof *handle);
}

int32_t M_GetMixFile(MixFile* handle, const uint8_t* bytes, int32_t size) {
  if (!handle) return 0;
  // The old contents go first, so a failed parse leaves the handle empty.
  M_CloseMixFile(handle);
  // The count alone takes two bytes.
  if (!bytes || size < 2) return 0;
  // Read as signed, so the bytes FF FF mean -1 and are refused below.
  const int16_t count = static_cast<int16_t>(bytes[0] | (bytes[1] << 8));
  if (count < 1 || count > kMixMaxParts) {
    MLog1(">> Fail! M_GetMixFile : %d parts, not 1 to %d", count, kMixMaxParts);
    return 0;
  }
  // Three parts in a 100-byte pack leave 100 - 2 - 24 = 74 bytes of data.
  const int32_t dataSize = size - 2 - 8 * count;
  if (dataSize < 0) {
    MLog1(">> Fail! M_GetMixFile : the table of %d parts passes the %d-byte pack", count, size);
    return 0;
  }

  MixEntry* table = static_cast<MixEntry*>(std::calloc(static_cast<size_t>(count), sizeof(MixEntry)));
  if (!table) return 0;
  for (int32_t i = 0; i < count; ++i) {
    table[i].offset = readLittle32(bytes + 2 + 8 * i);
    table[i].length = readLittle32(bytes + 2 + 8 * i + 4);
  }
  // At least one byte is asked for, because a zero-size calloc may return null and look like a
  // failure.
  uint8_t* data = static_cast<uint8_t*>(std::calloc(dataSize > 0 ? static_cast<size_t>(dataSize) : 1, 1));
  if (!data) {
    std::free(table);
    return 0;
  }
  if (dataSize > 0) std::memcpy(data, bytes + 2 + 8 * count, static_cast<size_t>(dataSize));
  handle->table = table;
  handle->tableSize = count * 8;
  handle->data = data;
  handle->dataSize = dataSize;
  handle->count = count;
  return count;
}

int32_t M_OpenMixFile(MixFile* handle, const char* name) {
  if (!handle || !name || !*name) return 0;
  int32_t size = 0;
  uint8_t* bytes = M_OpenResFileData(name, &size);
  if (!bytes) return 0;
  const int32_t count = M_GetMixFile(handle, bytes, size);
  if (count > 0) {
    std::strncpy(handle->name, name, sizeof handle->name - 1);
    handle->name[sizeof handle->name - 1] = 0;
  }
  M_CloseResFileData(bytes);
  return count;
}

uint8_t* M_GetResFromMixFile(MixFile* handle, int32_t index, int32_t* sizeOut) {
  // This exit leaves sizeOut unset, so callers set their size to 0 beforehand.
  if (!handle || !handle->table || index < 0 || index >= handle->count) return nullptr;
  const MixEntry& entry = handle->table[index];
  // 64-bit sum: an offset near 4 GB must not wrap round into the data area.
  const uint64_t end = uint64_t(entry.offset) + entry.length;
  if (end > uint64_t(handle->dataSize)) {
    MLog1(">> Fail! M_GetResFromMixFile : part %d (offset %u, length %u) passes the %d-byte data area", index,
          entry.offset, entry.length, handle->dataSize);
    if (sizeOut) *sizeOut = 0;
    return nullptr;
  }
  // A zero-length part still gets a buffer, which tells it apart from a failure and must be freed
  // too.
  uint8_t* copy = static_cast<uint8_t*>(std::malloc(entry.length > 0 ? entry.length : 1));
  if (!copy) {
    if (sizeOut) *sizeOut = 0;
    return nullptr;
  }
  if (entry.length > 0) std::memcpy(copy, handle->data + entry.offset, entry.length);
  g_pRes = copy;
  if (sizeOut) *sizeOut = static_cast<int32_t>(entry.length);
  return copy;
}

void M_CloseMixFile(MixFile* handle) {
  // A count of 0 means the handle owns nothing, so closing it twice does no harm.
  if (!handle || handle->count == 0) return;
  std::free(handle->table);
  handle->table = nullptr;
  handle->tableSize = 0;
  std::free(handle->data);
  handle->data = nullptr;
  handle->dataSize = 0;
  handle->count = 0;
}

// The part ends up in a block from MC_knlCalloc, whose handle goes to out. A result of 0 covers
// both a failure and an empty part.
int32_t LoadFileFromMixFile(int32_t* out, const char* name, int32_t index) {
  if (out) *out = 0;
  MixFile pack;
  InitMixFile(&pack);
  if (M_OpenMixFile(&pack, name) == 0) return 0;
  int32_t size = 0;
  uint8_t* part = M_GetResFromMixFile(&pack, index, &size);
  int32_t length = 0;
  if (part) {
    const int32_t block = MC_knlCalloc(size);
    if (block) {
      if (size > 0) std::memcpy(MC_GETDPTR(block), part, static_cast<size_t>(size));
      if (out) *out = block;
      length = size;
    }
    std::free(part);
    // The copy is gone, so the global must not keep pointing at it.
    if (g_pRes == part) g_pRes = nullptr;
  }
  M_CloseMixFile(&pack);
  return length;
}

void InitMotFile(MotFile* record) {
  if (record) std::memset(record, 0, sizeof *record);
}

// Every part with a buffer is released, zero-length ones included.
void FreeMotFile(MotFile* record) {
  if (!record) return;
  for (MotPart& part : record->part) std::free(part.data);
  InitMotFile(record);
}

int32_t LoadMotFile(MotFile* record, const char* name) {
  if (!record) return -1;
  // This wipes the whole record, name included, so the name argument must not point into the
  // record.
  FreeMotFile(record);
  if (name) {
    std::strncpy(record->name, name, sizeof record->name - 1);
    record->name[sizeof record->name - 1] = 0;
  }
  return loadMotParts(record, name, 0, kMotParts - 1);
}

// Replaces slot 3 alone; the other slots and the record's name stay.
int32_t LoadInfoMotFile(MotFile* record, const char* name) {
  if (!record) return -1;
  return loadMotParts(record, name, 3, 3);
}

// Does the same for slot 4, so it can follow a LoadMotFile from another pack.
int32_t LoadTableMotFile(MotFile* record, const char* name) {
  if (!record) return -1;
  return loadMotParts(record, name, 4, 4);
}

/*
 * Wraps the file handle calls with a scrambler whose on/off state and key position live in the
 * global `sfs`. An open sets that state, reads and writes advance the position, and a close clears
 * it, so it belongs to the file opened last and not to a handle.
 */
#include "framework/sc_file.h"

#include <cstring>

#include "framework/scramble.h"
#include "framework/wipi.h"

ScrambleState sfs;
int32_t __fileSize;

int32_t SCFileOpen(const char* name, int32_t type) {
  const int32_t handle = MC_fsOpen(name, type, 0);
  __fileSize = g_fileSize;
  sfs.enabled = 1;
  sfs.position = 0;
  return handle;
}

// Relies on the scrambled open for everything else and then switches scrambling off, after which
// reads and writes go straight to the file.
int32_t NSCFileOpen(const char* name, int32_t type) {
  const int32_t handle = SCFileOpen(name, type);
  sfs.enabled = 0;
  return handle;
}

int32_t SCFileClose(int32_t handle) {
  sfs.enabled = 0;
  sfs.position = 0;
  return MC_fsClose(handle);
}

int32_t SCFileWrite(int32_t handle, const void* data, int32_t length) {
  if (!data || length <= 0) return 0;
  if (!sfs.enabled) return MC_fsWrite(handle, data, length);
  // The caller's data is const and may be used again, so a temporary copy is scrambled instead.
  const int32_t block = MC_knlCalloc(length);
  uint8_t* bytes = static_cast<uint8_t*>(MC_GETDPTR(block));
  if (!bytes) return 0;
  std::memcpy(bytes, data, static_cast<size_t>(length));
  // The key advances by the full length before the write, whatever count the write then reports.
  sfs.position = static_cast<int32_t>(ScrambleBytes(bytes, length, static_cast<uint32_t>(sfs.position)));
  const int32_t written = MC_fsWrite(handle, bytes, length);
  MC_knlFree(block);
  return written;
}

// A short read still moves the key on by the whole length, so the positions
// of what follows stay those of the writer; the bytes not read come back as 0.
int32_t SCFileRead(int32_t handle, void* buffer, int32_t length) {
  if (!buffer || length <= 0) return 0;
  if (!sfs.enabled) return MC_fsRead(handle, buffer, length);
  const int32_t block = MC_knlCalloc(length);
  uint8_t* bytes = static_cast<uint8_t*>(MC_GETDPTR(block));
  if (!bytes) return 0;
  int32_t got = MC_fsRead(handle, bytes, length);
  // A failed scrambled read is reported as 0 bytes, while a plain read above passes on the result
  // of MC_fsRead unchanged.
  if (got < 0) got = 0;
  // With length 8 and 5 bytes read, 5 are unscrambled and the position still grows by 8.
  ScrambleBytes(bytes, got, static_cast<uint32_t>(sfs.position));
  sfs.position += length;
  std::memcpy(buffer, bytes, static_cast<size_t>(length));
  MC_knlFree(block);
  return got;
}

int32_t SCFileWriteInt(int32_t handle, int32_t value) {
  const uint32_t bits = static_cast<uint32_t>(value);
  // Stored lowest byte first, as SCFileReadInt expects: 300 becomes 44, 1, 0, 0.
  const uint8_t bytes[4] = {uint8_t(bits), uint8_t(bits >> 8), uint8_t(bits >> 16), uint8_t(bits >> 24)};
  return SCFileWrite(handle, bytes, 4);
}

int32_t SCFileReadInt(int32_t handle) {
  uint8_t bytes[4] = {0, 0, 0, 0};
  if (SCFileRead(handle, bytes, 4) <= 0) return 0;
  const uint32_t bits = uint32_t(bytes[0]) | (uint32_t(bytes[1]) << 8) | (uint32_t(bytes[2]) << 16) |
                        (uint32_t(bytes[3]) << 24);
  return static_cast<int32_t>(bits);
}

// Moves only the file's position; the key position in `sfs` stays where it was.
int32_t SCFileSeek(int32_t handle, int32_t offset, int32_t whence) { return MC_fsSeek(handle, offset, whence); }

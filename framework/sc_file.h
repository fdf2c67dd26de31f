#pragma once
// Scrambled files in the writable directory (save, record, map copies, saved
// tables) over the WIPI-style file handles. One scrambled stream at a time:
// the key position in `sfs` runs on across every read (or write) since the
// open, so a file is read back in the order it was written.

#include <cstdint>

struct ScrambleState {
  int32_t enabled;   // 1 scrambled, 0 plain
  int32_t position;  // bytes passed through the scrambler since the open
};

extern ScrambleState sfs;
extern int32_t __fileSize;

// Types as MC_fsOpen: 0 read, 1 create or truncate, 2 rewrite an existing file.
// Writers open with 2 and, when that gives -1, with 1.
int32_t SCFileOpen(const char* name, int32_t type);
int32_t NSCFileOpen(const char* name, int32_t type);  // the same, unscrambled
// 1 when closed (a writer's new contents are in place), 0 otherwise.
int32_t SCFileClose(int32_t handle);
int32_t SCFileWrite(int32_t handle, const void* data, int32_t length);
int32_t SCFileRead(int32_t handle, void* buffer, int32_t length);
int32_t SCFileWriteInt(int32_t handle, int32_t value);
int32_t SCFileReadInt(int32_t handle);
int32_t SCFileSeek(int32_t handle, int32_t offset, int32_t whence);

#pragma once
// Plain files in the writable directory (M_ layer) and the WIPI-style layer of
// integer memory and file handles (MC_ layer) on top of them.
//
// The plain layer keeps one read/write position, g_filePointer, for every open
// file: each read and write first seeks to it and then advances it by the
// requested length. Only one plain file is read or written at a time.
//
// Files opened for writing ("w", "w+") are written to "<name>.tmp" and renamed
// over <name> when closed, so a writer that stops half way leaves the old file
// as it was. The bytes that reach the file are the ones written.

#include <cstdint>
#include <cstdio>

constexpr int kWipiHandleCount = 1024;

struct WipiEntry {
  void* mem;     // memory block, null when free
  FILE* file;    // open file stream, null when free
  int32_t size;  // bytes of the block
};

extern int32_t g_filePointer;
extern int32_t g_fileSize;
extern WipiEntry wmem[kWipiHandleCount];

// Plain files. Names are relative to the writable directory; a name with ".."
// or a leading '/' is refused.
int M_IsFile(const char* name);
int32_t M_GetFileSize(const char* name);
FILE* M_OpenFile(const char* name, const char* mode);
int32_t M_ReadFile(FILE* stream, void* buffer, int32_t length);
int32_t M_WriteFile(FILE* stream, const void* data, int32_t length);
// 1 when closed (and, for a writer, the new contents are in place); 0 when a
// write failed and the previous file was kept.
int M_CloseFile(FILE* stream);
int M_FileDel(const char* name);
int M_Compress2();
int M_Decompress2();

// Memory handles 1..1023 (0 means failure).
int32_t MC_knlCalloc(int32_t size);
int32_t MC_knlFree(int32_t handle);
void* MC_GETDPTR(int32_t handle);
int32_t UseMemory();
void InitWipi();
void FreeWipi();

// File handles 0..1023 (-1 means failure). Types: 1 create or truncate ("w"),
// 2 rewrite an existing file ("w+"), anything else read an existing file ("r").
int IsFile(const char* name);
int MC_fsIsExist(const char* name);
int32_t MC_fsOpen(const char* name, int32_t type, int32_t unused);
int32_t MC_fsClose(int32_t handle);
int32_t MC_fsRead(int32_t handle, void* buffer, int32_t length);
int32_t MC_fsWrite(int32_t handle, const void* data, int32_t length);
int32_t MC_fsSeek(int32_t handle, int32_t offset, int32_t whence);

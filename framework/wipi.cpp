/*
 * Resolves file names under the writable directory and keeps a table of integer handles, wmem, on
 * top. A slot can hold a memory block and a stream at once, and the two are unrelated. Transfers
 * share g_filePointer, which a successful M_OpenFile sets back to 0, so work on one file must
 * finish before another is opened. Writers are tracked in s_writers from open to close, and
 * M_CloseFile decides whether their temporary file replaces the target.
 */
#include "framework/wipi.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "engine/file_utils.h"
#include "framework/log.h"

int32_t g_filePointer;
int32_t g_fileSize;
WipiEntry wmem[kWipiHandleCount];

namespace {

// A stream opened for writing: its bytes go to `temporary` until it is closed.
struct PendingWrite {
  FILE* stream;
  std::string temporary;
  std::string target;
  // Set by M_WriteFile on a short or refused write and not cleared again, so one bad write makes
  // M_CloseFile discard the whole temporary file.
  bool failed;
};

std::vector<PendingWrite> s_writers;

// Returns an empty string for a null, empty or refused name; callers test for that before touching
// the disk.
std::string writablePathOf(const char* name) {
  if (!name || !*name) return "";
  if (!engine::FileUtils::isSafeRelativeName(name)) {
    MLog1(">> Fail! writable file name refused: %s", name);
    return "";
  }
  return engine::FileUtils::instance().writablePath() + name;
}

bool isRegularFile(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// Names may hold folders ("map/stagefield.m3"); they are made on the first write.
void makeParentDirectories(const std::string& path) {
  // The search starts at index 1 to skip the leading slash of an absolute path. "/data/map/a.m3"
  // tries "/data", then "/data/map"; folders that already exist report EEXIST and are passed over.
  for (size_t slash = path.find('/', 1); slash != std::string::npos; slash = path.find('/', slash + 1)) {
    const std::string dir = path.substr(0, slash);
    if (::mkdir(dir.c_str(), 0755) != 0 && errno != EEXIST) return;
  }
}

// The pointer leads into s_writers, so adding or removing a writer invalidates it. Copy what is
// needed before calling forgetWriter.
PendingWrite* findWriter(FILE* stream) {
  for (PendingWrite& writer : s_writers) {
    if (writer.stream == stream) return &writer;
  }
  return nullptr;
}

void forgetWriter(FILE* stream) {
  for (size_t i = 0; i < s_writers.size(); ++i) {
    if (s_writers[i].stream == stream) {
      s_writers.erase(s_writers.begin() + static_cast<long>(i));
      return;
    }
  }
}

// Closes a stream that was never finished: a writer's temporary file is dropped.
void abandonStream(FILE* stream) {
  if (PendingWrite* writer = findWriter(stream)) {
    const std::string temporary = writer->temporary;
    forgetWriter(stream);
    std::fclose(stream);
    std::remove(temporary.c_str());
    return;
  }
  std::fclose(stream);
}

bool isHandleInRange(int32_t handle) { return handle >= 0 && handle < kWipiHandleCount; }

// The shared position is a 32-bit int that every transfer moves on by its
// length; a transfer that would carry it past 2 GB (a damaged length, say) is
// refused rather than wrapped round to a negative position.
bool isPositionInRange(int32_t length) {
  // Subtracting keeps the test itself from overflowing. At position 2147483000 a transfer of 647
  // bytes passes and one of 648 is refused.
  if (g_filePointer >= 0 && length <= INT32_MAX - g_filePointer) return true;
  MLog1(">> Fail! M_ReadFile/M_WriteFile : position %d cannot move on by %d bytes", g_filePointer, length);
  return false;
}

}  // namespace

// Missing, unreadable and empty files all give 0. M_IsFile therefore reports an empty file as
// absent, while IsFile, which only tries to open it, reports it as present.
int32_t M_GetFileSize(const char* name) {
  const std::string path = writablePathOf(name);
  if (path.empty() || !isRegularFile(path)) return 0;
  FILE* file = std::fopen(path.c_str(), "rb");
  if (!file) return 0;
  long size = 0;
  if (std::fseek(file, 0, SEEK_END) == 0) size = std::ftell(file);
  std::fclose(file);
  if (size < 0) return 0;
  return size > INT32_MAX ? INT32_MAX : static_cast<int32_t>(size);
}

int M_IsFile(const char* name) { return M_GetFileSize(name) > 0 ? 1 : 0; }

FILE* M_OpenFile(const char* name, const char* mode) {
  // Taken from the file on disk before the open, so for a writer it is the size of the old
  // contents. It changes even when the open then fails.
  g_fileSize = M_GetFileSize(name);
  const std::string path = writablePathOf(name);
  if (path.empty() || !mode || !*mode) return nullptr;

  FILE* stream = nullptr;
  if (mode[0] == 'w') {
    makeParentDirectories(path);
    const std::string temporary = path + ".tmp";
    stream = std::fopen(temporary.c_str(), mode);
    if (stream) s_writers.push_back(PendingWrite{stream, temporary, path, false});
  } else {
    if (!isRegularFile(path)) return nullptr;
    stream = std::fopen(path.c_str(), mode);
  }
  if (stream) g_filePointer = 0;
  return stream;
}

int32_t M_ReadFile(FILE* stream, void* buffer, int32_t length) {
  if (!stream || !buffer || length <= 0 || !isPositionInRange(length)) return 0;
  std::fseek(stream, g_filePointer, SEEK_SET);
  const size_t got = std::fread(buffer, 1, static_cast<size_t>(length), stream);
  // Moves by the length asked for, not the bytes received. On a 10-byte file two reads of 8 return
  // 8 and 2 and leave the position at 16.
  g_filePointer += length;
  return static_cast<int32_t>(got);
}

int32_t M_WriteFile(FILE* stream, const void* data, int32_t length) {
  if (!stream || !data || length <= 0) return 0;
  if (!isPositionInRange(length)) {
    // The caller may ignore the 0 returned here; the mark still stops an incomplete file from
    // replacing the old one at close.
    if (PendingWrite* writer = findWriter(stream)) writer->failed = true;
    return 0;
  }
  // The C library also requires a reposition between reading and writing on one "w+" stream, which
  // this seek provides.
  std::fseek(stream, g_filePointer, SEEK_SET);
  const size_t put = std::fwrite(data, 1, static_cast<size_t>(length), stream);
  g_filePointer += length;
  if (put != static_cast<size_t>(length)) {
    if (PendingWrite* writer = findWriter(stream)) writer->failed = true;
  }
  return static_cast<int32_t>(put);
}

int M_CloseFile(FILE* stream) {
  if (!stream) return 0;
  PendingWrite* writer = findWriter(stream);
  if (!writer) {
    std::fclose(stream);
    return 1;
  }
  // A copy, because forgetWriter erases the entry that writer points to.
  const PendingWrite done = *writer;
  forgetWriter(stream);
  // The new contents replace the old file only once they are all on disk.
  bool ok = !done.failed && std::fflush(stream) == 0 && ::fsync(fileno(stream)) == 0;
  // fclose stands on the left so the stream is closed even when an earlier step failed.
  ok = std::fclose(stream) == 0 && ok;
  // The temporary file lies beside its target, so the rename stays in one directory and swaps the
  // file in a single step.
  ok = ok && std::rename(done.temporary.c_str(), done.target.c_str()) == 0;
  if (!ok) {
    std::remove(done.temporary.c_str());
    MLog1(">> Fail! M_CloseFile : write failed, kept the previous %s", done.target.c_str());
  }
  return ok ? 1 : 0;
}

int M_FileDel(const char* name) {
  const std::string path = writablePathOf(name);
  if (path.empty()) return 0;
  return std::remove(path.c_str()) == 0 ? 1 : 0;
}

int M_Compress2() { return 0; }
int M_Decompress2() { return 0; }

// Hands out the lowest free slot with a zero-filled block. Slot 0 is skipped because 0 is the
// failure value, though the same slot can still carry a file stream.
int32_t MC_knlCalloc(int32_t size) {
  if (size < 0) {
    MLog1(">> Fail! MC_knlCalloc : negative size %d", size);
    return 0;
  }
  for (int32_t handle = 1; handle < kWipiHandleCount; ++handle) {
    if (wmem[handle].mem) continue;
    // A zero-size block still gets an address, so the handle stays taken.
    void* block = std::calloc(size > 0 ? static_cast<size_t>(size) : 1, 1);
    if (!block) {
      MLog1(">> Fail! MC_knlCalloc : out of memory for %d bytes", size);
      return 0;
    }
    wmem[handle].mem = block;
    wmem[handle].size = size;
    return handle;
  }
  MLog(">> Fail! MC_knlCalloc : all 1023 memory handles in use");
  return 0;
}

// Leaves the slot's stream alone, since a file handle of the same number may be open. Freeing a
// handle twice does nothing the second time.
int32_t MC_knlFree(int32_t handle) {
  if (handle <= 0 || handle >= kWipiHandleCount) return 0;
  std::free(wmem[handle].mem);
  wmem[handle].mem = nullptr;
  wmem[handle].size = 0;
  return 0;
}

void* MC_GETDPTR(int32_t handle) {
  if (handle <= 0 || handle >= kWipiHandleCount) return nullptr;
  return wmem[handle].mem;
}

int32_t UseMemory() {
  int32_t total = 0;
  for (int32_t handle = 1; handle < kWipiHandleCount; ++handle) {
    if (wmem[handle].mem) total += wmem[handle].size;
  }
  return total;
}

// Blocks and streams left over are released; an unfinished writer keeps the
// previous file.
void FreeWipi() {
  // Starts at slot 0, which can hold a stream though not a block. Only streams stored in wmem are
  // reached; one taken straight from M_OpenFile remains its caller's to close.
  for (WipiEntry& entry : wmem) {
    std::free(entry.mem);
    if (entry.file) abandonStream(entry.file);
    entry = WipiEntry{nullptr, nullptr, 0};
  }
}

void InitWipi() { FreeWipi(); }

// The probe is a real open: it overwrites g_fileSize and, when the file exists, sets g_filePointer
// to 0. Don't call it between two transfers on another file.
int IsFile(const char* name) {
  FILE* stream = M_OpenFile(name, "r");
  if (!stream) return 0;
  M_CloseFile(stream);
  return 1;
}

int MC_fsIsExist(const char* name) { return IsFile(name); }

int32_t MC_fsOpen(const char* name, int32_t type, int32_t) {
  const char* mode = type == 1 ? "w" : (type == 2 ? "w+" : "r");
  // Type 2 needs this test because "w+" would otherwise create a missing file. It does not expose
  // the old contents either: the stream is a new, empty temporary file.
  if (type != 1 && !IsFile(name)) return -1;
  for (int32_t handle = 0; handle < kWipiHandleCount; ++handle) {
    if (wmem[handle].file) continue;
    FILE* stream = M_OpenFile(name, mode);
    if (!stream) return -1;
    wmem[handle].file = stream;
    return handle;
  }
  MLog1(">> Fail! MC_fsOpen : all 1024 file handles in use (%s)", name ? name : "");
  return -1;
}

int32_t MC_fsClose(int32_t handle) {
  if (!isHandleInRange(handle) || !wmem[handle].file) return 0;
  const int closed = M_CloseFile(wmem[handle].file);
  // The slot is freed even when the close reports 0, since the stream is gone either way.
  wmem[handle].file = nullptr;
  return closed;
}

int32_t MC_fsRead(int32_t handle, void* buffer, int32_t length) {
  if (!isHandleInRange(handle) || !wmem[handle].file) return 0;
  return M_ReadFile(wmem[handle].file, buffer, length);
}

int32_t MC_fsWrite(int32_t handle, const void* data, int32_t length) {
  if (!isHandleInRange(handle) || !wmem[handle].file) return 0;
  return M_WriteFile(wmem[handle].file, data, length);
}

int32_t MC_fsSeek(int32_t handle, int32_t offset, int32_t whence) {
  if (!isHandleInRange(handle) || !wmem[handle].file) return -1;
  return std::fseek(wmem[handle].file, offset, whence);
}

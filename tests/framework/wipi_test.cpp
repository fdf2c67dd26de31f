// Plain files in the writable directory and the WIPI-style handles.

#include <sys/resource.h>

#include <climits>
#include <cstring>

#include "tests/framework/storage_fixture.h"

namespace {

using PlainFiles = StorageTest;
using WipiHandles = StorageTest;

// Checks two ways to reach files in the writable directory, the M_ calls on streams and the MC_
// calls on numbered handles, along with the numbered memory blocks. The M_ reads and writes go
// through one shared position, g_filePointer, which the tests also set by hand to move about.
// Rewritten files take effect only at a successful close. Memory handles start at 1 because 0
// means failure, while file handles start at 0 and fail with -1.
TEST_F(PlainFiles, EmptyFileCountsAsAbsent) {
  writeText(writablePath("empty.dat"), "");
  EXPECT_EQ(M_IsFile("empty.dat"), 0);
  EXPECT_EQ(M_GetFileSize("empty.dat"), 0);
  EXPECT_EQ(IsFile("empty.dat"), 1) << "it opens, though";
  writeText(writablePath("full.dat"), "abc");
  EXPECT_EQ(M_IsFile("full.dat"), 1);
  EXPECT_EQ(M_GetFileSize("full.dat"), 3);
  EXPECT_EQ(M_IsFile("missing.dat"), 0);
  EXPECT_EQ(M_GetFileSize("missing.dat"), 0);
}

TEST_F(PlainFiles, SharedPositionAdvancesByTheRequestedLength) {
  writeText(writablePath("f.dat"), "0123456789");
  FILE* file = M_OpenFile("f.dat", "r");
  ASSERT_NE(file, nullptr);
  EXPECT_EQ(g_filePointer, 0);
  EXPECT_EQ(g_fileSize, 10);
  char buffer[16] = {};
  EXPECT_EQ(M_ReadFile(file, buffer, 4), 4);
  EXPECT_EQ(std::string(buffer, 4), "0123");
  // The position is 4 of 10, so 6 bytes come back, yet it moves by 8 to 12. The next read starts
  // past the end and gets nothing.
  EXPECT_EQ(M_ReadFile(file, buffer, 8), 6) << "only 6 bytes are left";
  EXPECT_EQ(g_filePointer, 12) << "the position moves by the length asked for";
  EXPECT_EQ(M_ReadFile(file, buffer, 2), 0);
  M_CloseFile(file);
}

// A damaged length read from a file must not wrap the shared 32-bit position
// round to a negative one (and the next reads to wherever the stream stands).
TEST_F(PlainFiles, TransferPastTwoGigabytesOfPositionIsRefused) {
  writeText(writablePath("f.dat"), "0123456789");
  FILE* file = M_OpenFile("f.dat", "r");
  ASSERT_NE(file, nullptr);
  char buffer[8] = {};
  // Moving on by 4 from here would pass INT32_MAX by 2, so the read is refused before anything
  // changes.
  g_filePointer = INT32_MAX - 2;
  EXPECT_EQ(M_ReadFile(file, buffer, 4), 0);
  EXPECT_EQ(g_filePointer, INT32_MAX - 2) << "the position stays";
  EXPECT_TRUE(logged("cannot move on by 4 bytes"));
  // A position that is already negative is refused as well.
  g_filePointer = -1;
  EXPECT_EQ(M_ReadFile(file, buffer, 4), 0);
  M_CloseFile(file);

  writeText(writablePath("keep.dat"), "old");
  FILE* writer = M_OpenFile("keep.dat", "w");
  ASSERT_NE(writer, nullptr);
  g_filePointer = INT32_MAX;
  EXPECT_EQ(M_WriteFile(writer, "new", 3), 0);
  EXPECT_EQ(M_CloseFile(writer), 0) << "a refused write fails the close";
  const auto kept = readBytes(writablePath("keep.dat"));
  EXPECT_EQ(std::string(kept.begin(), kept.end()), "old");
}

// The new contents must not touch the old file before the close, so that a stop halfway cannot
// destroy a save. After the close no temporary file may be left beside it.
TEST_F(PlainFiles, WriterReplacesTheFileOnlyWhenClosed) {
  writeText(writablePath("save.dat"), "old contents");
  FILE* file = M_OpenFile("save.dat", "w");
  ASSERT_NE(file, nullptr);
  EXPECT_EQ(M_WriteFile(file, "new", 3), 3);
  EXPECT_EQ(readBytes(writablePath("save.dat")).size(), 12u) << "the old file stays until the close";
  EXPECT_EQ(M_CloseFile(file), 1);
  const auto bytes = readBytes(writablePath("save.dat"));
  EXPECT_EQ(std::string(bytes.begin(), bytes.end()), "new");
  EXPECT_FALSE(std::filesystem::exists(writablePath("save.dat.tmp")));
}

TEST_F(PlainFiles, UnfinishedWriterLeavesTheOldFile) {
  writeText(writablePath("save.dat"), "old contents");
  // Type 2 opens an existing file for writing; it fails on a missing one.
  const int32_t handle = MC_fsOpen("save.dat", 2, 0);
  ASSERT_GE(handle, 0);
  MC_fsWrite(handle, "half", 4);
  // FreeWipi gives up the open handle without completing the replacement, and it also removes the
  // temporary file.
  FreeWipi();  // the game stops before closing
  const auto bytes = readBytes(writablePath("save.dat"));
  EXPECT_EQ(std::string(bytes.begin(), bytes.end()), "old contents");
  EXPECT_FALSE(std::filesystem::exists(writablePath("save.dat.tmp")));
}

TEST_F(PlainFiles, ReadsThroughARewriteStreamSeeWhatWasWritten) {
  writeText(writablePath("w.dat"), "xxxxxxxx");
  FILE* file = M_OpenFile("w.dat", "w+");
  ASSERT_NE(file, nullptr);
  EXPECT_EQ(M_WriteFile(file, "abcdef", 6), 6);
  // Reads start at the shared position, so setting it to 2 after writing "abcdef" gives "cde". The
  // final size is 6, not the old 8: the file is replaced, not overwritten in place.
  g_filePointer = 2;
  char buffer[4] = {};
  EXPECT_EQ(M_ReadFile(file, buffer, 3), 3);
  EXPECT_EQ(std::string(buffer, 3), "cde");
  EXPECT_EQ(M_CloseFile(file), 1);
  EXPECT_EQ(M_GetFileSize("w.dat"), 6);
}

TEST_F(PlainFiles, WriterCreatesFoldersOfTheName) {
  const int32_t handle = MC_fsOpen("map/stagefield.m3", 1, 0);
  ASSERT_GE(handle, 0);
  MC_fsWrite(handle, "m", 1);
  EXPECT_EQ(MC_fsClose(handle), 1);
  EXPECT_EQ(M_GetFileSize("map/stagefield.m3"), 1);
}

TEST_F(PlainFiles, NamesOutsideTheWritableDirectoryAreRefused) {
  // The third name enters a folder first and then climbs two levels, so looking at the start of a
  // name is not enough to catch it.
  for (const char* name : {"../escape.dat", "/tmp/absolute.dat", "a/../../b.dat", ""}) {
    EXPECT_EQ(M_OpenFile(name, "w"), nullptr) << name;
    EXPECT_EQ(MC_fsOpen(name, 1, 0), -1) << name;
  }
  EXPECT_EQ(M_OpenFile(nullptr, "r"), nullptr);
  EXPECT_EQ(M_OpenFile("x.dat", nullptr), nullptr);
}

TEST_F(PlainFiles, DeleteRemovesTheFile) {
  writeText(writablePath("gone.dat"), "x");
  EXPECT_EQ(M_FileDel("gone.dat"), 1);
  EXPECT_EQ(M_IsFile("gone.dat"), 0);
  EXPECT_EQ(M_FileDel("gone.dat"), 0);
}

TEST_F(PlainFiles, NullStreamsAndBuffersTransferNothing) {
  char buffer[4];
  EXPECT_EQ(M_ReadFile(nullptr, buffer, 4), 0);
  EXPECT_EQ(M_WriteFile(nullptr, buffer, 4), 0);
  EXPECT_EQ(M_CloseFile(nullptr), 0);
  EXPECT_EQ(M_Compress2(), 0);
  EXPECT_EQ(M_Decompress2(), 0);
}

// Handle 0 is kept for failure, which leaves 1 to 1023 for blocks. UseMemory adds up the requested
// sizes of live blocks, here 1023 * 8 = 8184 bytes. A freed number is handed out again before
// higher ones.
TEST_F(WipiHandles, MemoryHandlesStartAtOneAndRunOutAfter1023) {
  std::vector<int32_t> handles;
  for (int i = 0; i < 1023; ++i) {
    const int32_t handle = MC_knlCalloc(8);
    ASSERT_NE(handle, 0) << "request " << i;
    handles.push_back(handle);
  }
  EXPECT_EQ(handles.front(), 1);
  EXPECT_EQ(handles.back(), 1023);
  EXPECT_EQ(MC_knlCalloc(8), 0) << "the 1024th concurrent request fails";
  EXPECT_EQ(UseMemory(), 1023 * 8);
  MC_knlFree(500);
  EXPECT_EQ(MC_knlCalloc(4), 500) << "the first free handle is reused";
  EXPECT_TRUE(logged("all 1023 memory handles in use"));
}

// Zero, negative, too large and unused handles give a null pointer. A negative size is refused,
// but a size of zero still gets a handle and a pointer that is not null, so callers can tell it
// from a failure.
TEST_F(WipiHandles, InvalidMemoryHandlesAreIgnored) {
  EXPECT_EQ(MC_GETDPTR(0), nullptr);
  EXPECT_EQ(MC_GETDPTR(1024), nullptr);
  EXPECT_EQ(MC_GETDPTR(-1), nullptr);
  EXPECT_EQ(MC_GETDPTR(7), nullptr) << "a free slot";
  EXPECT_EQ(MC_knlFree(0), 0);
  EXPECT_EQ(MC_knlFree(5000), 0);
  EXPECT_EQ(MC_knlCalloc(-1), 0);
  const int32_t handle = MC_knlCalloc(0);
  EXPECT_NE(handle, 0) << "an empty block still has a handle";
  EXPECT_NE(MC_GETDPTR(handle), nullptr);
}

TEST_F(WipiHandles, FreeReleasesBlockAndSize) {
  const int32_t handle = MC_knlCalloc(100);
  ASSERT_NE(MC_GETDPTR(handle), nullptr);
  MC_knlFree(handle);
  EXPECT_EQ(MC_GETDPTR(handle), nullptr);
  EXPECT_EQ(UseMemory(), 0);
}

// Types 0 and 2 need the file to exist; type 1 creates it. Nothing is written to the new file, yet
// it exists after the close, since this check, unlike M_IsFile, does not count an empty file as
// absent.
TEST_F(WipiHandles, OpenTypesTestExistenceExceptCreate) {
  EXPECT_EQ(MC_fsOpen("missing.dat", 0, 0), -1);
  EXPECT_EQ(MC_fsOpen("missing.dat", 2, 0), -1);
  EXPECT_EQ(MC_fsIsExist("missing.dat"), 0);
  const int32_t created = MC_fsOpen("missing.dat", 1, 0);
  ASSERT_GE(created, 0);
  EXPECT_EQ(MC_fsClose(created), 1);
  EXPECT_EQ(MC_fsIsExist("missing.dat"), 1);
  const int32_t reader = MC_fsOpen("missing.dat", 0, 0);
  EXPECT_EQ(reader, 0) << "the first empty slot";
  EXPECT_EQ(MC_fsClose(reader), 1);
  EXPECT_EQ(MC_fsClose(reader), 0) << "already closed";
  EXPECT_EQ(MC_fsClose(1024), 0);
}

TEST_F(WipiHandles, FileHandlesRunOutAfter1024) {
  // 1024 open streams need more descriptors than some shells allow by default.
  rlimit limit{};
  getrlimit(RLIMIT_NOFILE, &limit);
  // The margin above 1024 leaves room for descriptors the process already holds. A process may
  // raise its soft limit up to the hard limit, so the test asks for 4096 or the hard limit if that
  // is lower, and skips if this is still too few.
  if (limit.rlim_cur < 1100) {
    limit.rlim_cur = limit.rlim_max < 4096 ? limit.rlim_max : 4096;
    setrlimit(RLIMIT_NOFILE, &limit);
  }
  if (limit.rlim_cur < 1100) GTEST_SKIP() << "too few file descriptors allowed";
  writeText(writablePath("f.dat"), "x");
  for (int i = 0; i < 1024; ++i) ASSERT_EQ(MC_fsOpen("f.dat", 0, 0), i);
  EXPECT_EQ(MC_fsOpen("f.dat", 0, 0), -1);
  EXPECT_TRUE(logged("all 1024 file handles in use"));
  // Closing a slot in the middle shows that the search for a free slot starts from the bottom and
  // reuses 17.
  EXPECT_EQ(MC_fsClose(17), 1);
  EXPECT_EQ(MC_fsOpen("f.dat", 0, 0), 17);
}

// Reads and writes on an unused or negative handle report 0 bytes, while a seek reports -1,
// because 0 is a valid position.
TEST_F(WipiHandles, ReadWriteOnEmptySlotsDoNothing) {
  char buffer[4];
  EXPECT_EQ(MC_fsRead(3, buffer, 4), 0);
  EXPECT_EQ(MC_fsWrite(3, buffer, 4), 0);
  EXPECT_EQ(MC_fsRead(-1, buffer, 4), 0);
  EXPECT_EQ(MC_fsSeek(2000, 0, SEEK_SET), -1);
}

}  // namespace

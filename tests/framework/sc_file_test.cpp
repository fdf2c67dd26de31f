// Scrambled files: the running key position, integers, short reads.

#include "tests/framework/storage_fixture.h"

namespace {

using ScrambledFiles = StorageTest;

TEST_F(ScrambledFiles, TenBytesWrittenOnceReadBackInTwoCalls) {
  const uint8_t data[10] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
  // Type 1 opens for writing and type 0 for reading. Each open starts the key at position 0, so a
  // file reads back correctly from its beginning.
  const int32_t writer = SCFileOpen("t.dat", 1);
  ASSERT_GE(writer, 0);
  EXPECT_EQ(SCFileWrite(writer, data, 10), 10);
  EXPECT_EQ(SCFileClose(writer), 1);

  const auto stored = readBytes(writablePath("t.dat"));
  ASSERT_EQ(stored.size(), 10u);
  EXPECT_NE(stored[0], data[0]) << "stored scrambled";

  const int32_t reader = SCFileOpen("t.dat", 0);
  ASSERT_GE(reader, 0);
  EXPECT_EQ(__fileSize, 10);
  uint8_t back[10] = {};
  EXPECT_EQ(SCFileRead(reader, back, 4), 4);
  // Goes on with the key at position 4, in step with the bytes already read.
  EXPECT_EQ(SCFileRead(reader, back + 4, 6), 6);
  SCFileClose(reader);
  EXPECT_EQ(0, std::memcmp(back, data, 10));
}

TEST_F(ScrambledFiles, IntegersAreLittleEndianBeforeScrambling) {
  const int32_t writer = SCFileOpen("i.dat", 1);
  ASSERT_GE(writer, 0);
  SCFileWriteInt(writer, 0x01020304);
  SCFileWriteInt(writer, -2);
  SCFileClose(writer);

  auto stored = readBytes(writablePath("i.dat"));
  ASSERT_EQ(stored.size(), 8u);
  // Scrambling the stored bytes again from position 0 undoes it, which bares the byte order: -2 is
  // FE FF FF FF.
  ScrambleBytes(stored.data(), 8, 0);
  EXPECT_EQ(stored, (std::vector<uint8_t>{0x04, 0x03, 0x02, 0x01, 0xFE, 0xFF, 0xFF, 0xFF}));

  const int32_t reader = SCFileOpen("i.dat", 0);
  EXPECT_EQ(SCFileReadInt(reader), 0x01020304);
  EXPECT_EQ(SCFileReadInt(reader), -2);
  EXPECT_EQ(SCFileReadInt(reader), 0) << "nothing left";
  SCFileClose(reader);
}

TEST_F(ScrambledFiles, KeyPositionRunsAcrossBlockBoundaries) {
  std::vector<uint8_t> data(5000);
  for (size_t i = 0; i < data.size(); ++i) data[i] = static_cast<uint8_t>(i);
  const int32_t writer = SCFileOpen("big.dat", 1);
  // The writes split at 1000 and the reads at 2500, so the calls don't line up with the 1024-byte
  // key blocks or with each other. The key must depend on the stream position alone.
  SCFileWrite(writer, data.data(), 1000);
  SCFileWrite(writer, data.data() + 1000, 4000);
  SCFileClose(writer);

  auto stored = readBytes(writablePath("big.dat"));
  // Position 1024 is in block 1, which is odd and uses table B, at index 1024 % 123 = 40. Position
  // 2048 is in block 2, back to table A, at 2048 % 123 = 80.
  EXPECT_EQ(stored[1024], data[1024] ^ g_scrambleTableB[40]);
  EXPECT_EQ(stored[2048], data[2048] ^ g_scrambleTableA[80]);

  const int32_t reader = SCFileOpen("big.dat", 0);
  std::vector<uint8_t> back(5000);
  SCFileRead(reader, back.data(), 2500);
  SCFileRead(reader, back.data() + 2500, 2500);
  SCFileClose(reader);
  EXPECT_EQ(back, data);
}

TEST_F(ScrambledFiles, ShortReadMovesTheKeyByTheFullLengthAndZeroFills) {
  const int32_t writer = SCFileOpen("s.dat", 1);
  SCFileWrite(writer, "abc", 3);
  SCFileClose(writer);
  const int32_t reader = SCFileOpen("s.dat", 0);
  char back[8];
  std::memset(back, 'z', sizeof back);
  // Returns the 3 bytes found, yet fills the requested 6 with zeros after them and moves the key
  // to 6. Callers must check the result to notice a short read.
  EXPECT_EQ(SCFileRead(reader, back, 6), 3);
  EXPECT_EQ(std::string(back, 3), "abc");
  EXPECT_EQ(back[3], 0);
  EXPECT_EQ(back[5], 0);
  EXPECT_EQ(back[6], 'z') << "nothing past the length";
  EXPECT_EQ(sfs.position, 6);
  SCFileClose(reader);
  // Closing switches scrambling off and rewinds the key, so nothing carries over to the next
  // stream.
  EXPECT_EQ(sfs.enabled, 0);
  EXPECT_EQ(sfs.position, 0);
}

TEST_F(ScrambledFiles, PlainStreamIsNotScrambled) {
  // Leaves scrambling off, so the same SCFileWrite stores the bytes as they are.
  const int32_t writer = NSCFileOpen("p.dat", 1);
  EXPECT_EQ(sfs.enabled, 0);
  SCFileWrite(writer, "plain", 5);
  SCFileClose(writer);
  const auto stored = readBytes(writablePath("p.dat"));
  EXPECT_EQ(std::string(stored.begin(), stored.end()), "plain");
}

TEST_F(ScrambledFiles, WriterOpensExistingFileOrCreatesIt) {
  // Must come before the file is created below, or there would be nothing missing to refuse.
  EXPECT_EQ(SCFileOpen("new.dat", 2), -1) << "type 2 needs an existing file";
  const int32_t created = SCFileOpen("new.dat", 1);
  ASSERT_GE(created, 0);
  SCFileWriteInt(created, 7);
  SCFileClose(created);
  const int32_t rewrite = SCFileOpen("new.dat", 2);
  ASSERT_GE(rewrite, 0);
  // Writing starts at the beginning of the file with the key at 0, so 9 replaces the 7.
  SCFileWriteInt(rewrite, 9);
  SCFileClose(rewrite);
  const int32_t reader = SCFileOpen("new.dat", 0);
  EXPECT_EQ(SCFileReadInt(reader), 9);
  SCFileClose(reader);
}

TEST_F(ScrambledFiles, NullBuffersAndMissingFilesFailQuietly) {
  EXPECT_EQ(SCFileOpen("missing.dat", 0), -1);
  EXPECT_EQ(SCFileRead(0, nullptr, 4), 0);
  EXPECT_EQ(SCFileWrite(0, nullptr, 4), 0);
  // An invalid stream reads as 0, the same value as a stored zero.
  EXPECT_EQ(SCFileReadInt(-1), 0);
}

}  // namespace

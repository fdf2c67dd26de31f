// Resource files: slots, cut reads, unscrambled reads, whole-asset reads.

#include "tests/framework/storage_fixture.h"

namespace {

using ResourceFiles = StorageTest;

TEST_F(ResourceFiles, SixteenSlotsThenRefused) {
  writeText(assetPath("r.bin"), "x");
  // Each open takes a slot of its own, even for the same file, and slots are handed out from 0
  // upwards.
  for (int i = 0; i < kResFileSlots; ++i) ASSERT_EQ(M_OpenResFile("r.bin"), i);
  EXPECT_EQ(M_OpenResFile("r.bin"), -1);
  M_CloseResFile(5);
  // The slot just closed is the only free one, so it is given out again. The slots stay open at
  // the end of this test; the fixture's TearDown calls InitResFileSystem.
  EXPECT_EQ(M_OpenResFile("r.bin"), 5);
}

TEST_F(ResourceFiles, MissingOrEmptyNamesGiveMinusOne) {
  EXPECT_EQ(M_OpenResFile("missing.bin"), -1);
  EXPECT_EQ(M_OpenResFile(""), -1);
  EXPECT_EQ(M_OpenResFile(nullptr), -1);
  EXPECT_EQ(M_OpenResFile("../outside.bin"), -1);
  // A nonzero preset, so the check below shows that a failed load sets the size to 0.
  int32_t size = 99;
  EXPECT_EQ(M_OpenResFileData("missing.bin", &size), nullptr);
  EXPECT_EQ(size, 0);
  EXPECT_EQ(M_OpenResFileData("", &size), nullptr);
}

TEST_F(ResourceFiles, PlainReadIsCutToWhatIsLeft) {
  writeText(assetPath("r.bin"), "0123456789");
  const int32_t slot = M_OpenResFile("r.bin");
  ASSERT_GE(slot, 0);
  EXPECT_EQ(M_GetResFileSize(slot), 10);
  char buffer[16] = {};
  // The slot keeps its own read position: of 10 bytes the first call takes 7, the second gets the
  // remaining 3 and the third gets 0.
  EXPECT_EQ(M_ReadResFile(slot, buffer, 7), 7);
  EXPECT_EQ(M_ReadResFile(slot, buffer, 7), 3);
  EXPECT_EQ(std::string(buffer, 3), "789");
  EXPECT_EQ(M_ReadResFile(slot, buffer, 7), 0);
  M_CloseResFile(slot);
  EXPECT_EQ(M_ReadResFile(slot, buffer, 1), 0) << "closed slot";
  EXPECT_EQ(M_GetResFileData(slot), nullptr);
}

TEST_F(ResourceFiles, ScrambledReadRestoresTheTextAcrossCalls) {
  const std::string text = "header,a,b\n1,2,3\n";
  writeScrambledAsset("t.scs", text);
  const int32_t slot = M_OpenResFile("t.scs");
  ASSERT_GE(slot, 0);
  // Opening a resource file turns scrambling on and puts the key at position 0. This state is one
  // global, not one per slot.
  EXPECT_EQ(sfs.enabled, 1);
  EXPECT_EQ(sfs.position, 0);
  std::string back(text.size(), '\0');
  EXPECT_EQ(M_SCReadResFile(slot, &back[0], 5), 5);
  // The key goes on from position 5 where the first call stopped. Starting again at 0 would garble
  // the rest of the text.
  EXPECT_EQ(M_SCReadResFile(slot, &back[5], static_cast<int32_t>(text.size()) - 5),
            static_cast<int32_t>(text.size()) - 5);
  EXPECT_EQ(back, text);
  M_CloseResFile(slot);
}

TEST_F(ResourceFiles, ScrambledReadPastTheEndKeepsTheKeyAndLeavesTheTailZero) {
  writeScrambledAsset("t.scs", "abc");
  const int32_t slot = M_OpenResFile("t.scs");
  char buffer[6];
  std::memset(buffer, 'z', sizeof buffer);
  // Asks for 5 bytes of a 3-byte file. The result counts the 3 bytes read, but the key moves by
  // the 5 asked for, and the two missing bytes are filled with zero.
  EXPECT_EQ(M_SCReadResFile(slot, buffer, 5), 3);
  EXPECT_EQ(std::string(buffer, 3), "abc");
  EXPECT_EQ(buffer[3], 0);
  EXPECT_EQ(sfs.position, 5);
  std::memset(buffer, 'z', sizeof buffer);
  // With nothing left, the call writes nothing and does not move the key, unlike the short read
  // before it.
  EXPECT_EQ(M_SCReadResFile(slot, buffer, 2), 0);
  EXPECT_EQ(buffer[0], 'z') << "nothing read: buffer untouched";
  EXPECT_EQ(sfs.position, 5);
  EXPECT_EQ(M_SCReadResFile(slot, nullptr, 2), 0);
  M_CloseResFile(slot);
}

TEST_F(ResourceFiles, ScrambledIntegerIsLittleEndian) {
  writeScrambledAsset("i.bin", std::string("\x04\x03\x02\x01\xFF\xFF\xFF\x7F", 8));
  const int32_t slot = M_OpenResFile("i.bin");
  EXPECT_EQ(M_SCReadResFileInt(slot), 0x01020304);
  EXPECT_EQ(M_SCReadResFileInt(slot), 0x7FFFFFFF);
  // Past the end the result is 0, which a caller can't tell from a stored zero.
  EXPECT_EQ(M_SCReadResFileInt(slot), 0);
  M_CloseResFile(slot);
}

TEST_F(ResourceFiles, WholeAssetComesAsStored) {
  writeScrambledAsset("t.scs", "abc");
  int32_t size = 0;
  uint8_t* data = M_OpenResFileData("t.scs", &size);
  ASSERT_NE(data, nullptr);
  EXPECT_EQ(size, 3);
  // A whole-asset read does not unscramble: the first byte is still combined with the first key
  // byte. The size is 3 and leaves out the added zero.
  EXPECT_EQ(data[0], 'a' ^ g_scrambleTableA[0]);
  EXPECT_EQ(data[3], 0) << "a terminating zero follows";
  M_CloseResFileData(data);
}

}  // namespace

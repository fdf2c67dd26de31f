// The in-memory save buffer: plain and scrambled appends within its block.

#include "framework/save_buffer.h"
#include "tests/framework/storage_fixture.h"

namespace {

using SaveBuffer = StorageTest;

TEST_F(SaveBuffer, AppendsPlainAndScrambledBytes) {
  const int32_t id = OpenSaveBuf(16);
  ASSERT_NE(id, 0);
  EXPECT_EQ(GetSaveID(), id);
  EXPECT_EQ(SaveBuf("ab", 2), 2);
  // The key follows sfs.position, not the offset in the buffer: 'c' lies at offset 2 but uses key
  // byte 0.
  sfs.position = 0;
  EXPECT_EQ(SCSaveBuf("cd", 2), 2);
  EXPECT_EQ(GetSaveBufSize(), 4);
  EXPECT_EQ(sfs.position, 2);
  const uint8_t* bytes = GetSaveBuf();
  EXPECT_EQ(bytes[0], 'a');
  EXPECT_EQ(bytes[2], 'c' ^ g_scrambleTableA[0]);
  EXPECT_EQ(bytes[3], 'd' ^ g_scrambleTableA[1]);
  CloseSaveBuf();
  EXPECT_EQ(GetSaveBuf(), nullptr);
  // Closing also releases the block, so its handle no longer gives a pointer.
  EXPECT_EQ(MC_GETDPTR(id), nullptr);
}

TEST_F(SaveBuffer, AppendPastTheBlockIsRefused) {
  OpenSaveBuf(4);
  EXPECT_EQ(SaveBuf("abc", 3), 3);
  // An append that doesn't fit is refused whole, not cut: the size stays 3, and one more byte
  // still fills the 4-byte block exactly.
  EXPECT_EQ(SaveBuf("de", 2), 0);
  EXPECT_EQ(SCSaveBuf("de", 2), 0);
  EXPECT_EQ(GetSaveBufSize(), 3);
  EXPECT_TRUE(logged("do not fit"));
  EXPECT_EQ(SaveBuf("d", 1), 1);
  CloseSaveBuf();
  EXPECT_EQ(SaveBuf("x", 1), 0) << "no buffer";
}

}  // namespace

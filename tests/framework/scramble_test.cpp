// The scramble key: which table and which index each stream position uses.

#include <gtest/gtest.h>

#include <vector>

#include "framework/scramble.h"

namespace {

// A stream position with the table and index its key byte must come from.
struct KeyCase {
  uint32_t position;
  bool tableB;
  int index;
};

TEST(Scramble, KeyTableAndIndexFollowTheBlockAndModuloRule) {
  // Even blocks of 1024 bytes use table A and odd ones table B; the index is the position modulo
  // 123. The index does not restart with a block: position 1023 gives 1023 % 123 = 39 in table A,
  // and 1024 gives 40 in table B.
  const KeyCase cases[] = {
      {0, false, 0},        {122, false, 122},   {123, false, 0},      {1023, false, 1023 % 123},
      {1024, true, 40},     {2047, true, 2047 % 123}, {2048, false, 80}, {3072, true, 3072 % 123},
      {4095, true, 4095 % 123}, {4096, false, 4096 % 123},
  };
  for (const KeyCase& c : cases) {
    const uint8_t expected = c.tableB ? g_scrambleTableB[c.index] : g_scrambleTableA[c.index];
    EXPECT_EQ(GetScrambleKey(c.position), expected) << "position " << c.position;
  }
}

TEST(Scramble, TablesDifferSoTheBlockHalvesMatter) {
  int differing = 0;
  for (int i = 0; i < kScrambleTableSize; ++i) differing += g_scrambleTableA[i] != g_scrambleTableB[i];
  // If the tables were nearly equal, a wrong choice of table could pass the key test unnoticed.
  EXPECT_GT(differing, 100);
}

TEST(Scramble, SameStepRestoresTheBytesAndReturnsTheNextPosition) {
  std::vector<uint8_t> bytes(5000);
  for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<uint8_t>(i * 7);
  const std::vector<uint8_t> original = bytes;
  // 5000 bytes reach into the fifth block, so both tables are used. The result is the position for
  // the next call.
  EXPECT_EQ(ScrambleBytes(bytes.data(), 5000, 0), 5000u);
  EXPECT_NE(bytes, original);
  ScrambleBytes(bytes.data(), 5000, 0);
  EXPECT_EQ(bytes, original);
}

TEST(Scramble, SplitCallsEqualOneCall) {
  std::vector<uint8_t> whole(3000, 0x5A), split(3000, 0x5A);
  ScrambleBytes(whole.data(), 3000, 0);
  uint32_t position = ScrambleBytes(split.data(), 1000, 0);
  // Covers bytes 1000 to 2099 and so crosses both block borders, at 1024 and 2048. Passing on the
  // returned position keeps the key in step.
  position = ScrambleBytes(split.data() + 1000, 1100, position);
  ScrambleBytes(split.data() + 2100, 900, position);
  EXPECT_EQ(whole, split);
}

TEST(Scramble, EmptyOrNullInputChangesNothing) {
  EXPECT_EQ(ScrambleBytes(nullptr, 10, 7), 7u);
  uint8_t byte = 1;
  EXPECT_EQ(ScrambleBytes(&byte, 0, 7), 7u);
  // A null buffer, a zero length and a negative length all give the position back unchanged.
  EXPECT_EQ(ScrambleBytes(&byte, -3, 7), 7u);
  EXPECT_EQ(byte, 1);
}

}  // namespace

// Resource packs and motion files: parsing limits and part extraction.

#include <cstdlib>

#include "framework/mix_file.h"
#include "tests/framework/storage_fixture.h"

namespace {

using ResourcePacks = StorageTest;

// Writes the low byte first, so 256 becomes 00 01. Higher bits are dropped.
void put16(std::vector<uint8_t>& out, int v) {
  out.push_back(uint8_t(v));
  out.push_back(uint8_t(v >> 8));
}
// Low byte first as well: 0x01020304 is stored as 04 03 02 01.
void put32(std::vector<uint8_t>& out, uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(uint8_t(v >> (8 * i)));
}

// A pack of the given parts, stored one after another in the data area.
std::vector<uint8_t> makePack(const std::vector<std::string>& parts) {
  // The layout is a two-byte count, then eight bytes per part (offset and length), then the data.
  // Offsets count from the start of the data area, not of the file: "alpha", "", "gamma!" get
  // offsets 0, 5, 5 and lengths 5, 0, 6.
  std::vector<uint8_t> pack;
  put16(pack, static_cast<int>(parts.size()));
  uint32_t offset = 0;
  for (const std::string& part : parts) {
    put32(pack, offset);
    put32(pack, static_cast<uint32_t>(part.size()));
    offset += static_cast<uint32_t>(part.size());
  }
  for (const std::string& part : parts) pack.insert(pack.end(), part.begin(), part.end());
  return pack;
}

TEST_F(ResourcePacks, ValidPackGivesItsParts) {
  const auto pack = makePack({"alpha", "", "gamma!"});
  MixFile mix;
  InitMixFile(&mix);
  ASSERT_EQ(M_GetMixFile(&mix, pack.data(), static_cast<int32_t>(pack.size())), 3);
  // Three entries of 8 bytes make 24, so the two count bytes are not included. The data size is 5
  // + 0 + 6 = 11.
  EXPECT_EQ(mix.tableSize, 24);
  EXPECT_EQ(mix.dataSize, 11);
  int32_t size = -1;
  uint8_t* part = M_GetResFromMixFile(&mix, 2, &size);
  ASSERT_NE(part, nullptr);
  EXPECT_EQ(size, 6);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(part), 6), "gamma!");
  // The extracted block is also left in g_pRes. The caller owns it and releases it with free.
  EXPECT_EQ(g_pRes, part);
  std::free(part);
  part = M_GetResFromMixFile(&mix, 1, &size);
  ASSERT_NE(part, nullptr) << "an empty part is still a part";
  EXPECT_EQ(size, 0);
  std::free(part);
  M_CloseMixFile(&mix);
  EXPECT_EQ(mix.count, 0);
  EXPECT_EQ(mix.table, nullptr);
  EXPECT_EQ(mix.data, nullptr);
}

// A malformed pack and the words that name it when its check fails.
struct BadPack {
  const char* what;
  std::vector<uint8_t> bytes;
};

TEST_F(ResourcePacks, InvalidPacksAreRejected) {
  auto tableTooLong = makePack({"abcdefgh"});
  tableTooLong[0] = 3;  // claims three parts, the file holds one entry and 8 data bytes
  // Cuts the pack to 14 bytes: the count, one entry and four data bytes. Three entries would need
  // 2 + 3 * 8 = 26 bytes.
  tableTooLong.resize(2 + 8 + 4);
  // The pack with count 256 is long enough for its whole table, 2 + 8 * 256 = 2050 bytes, so the
  // limit on the count must refuse it and not the length check. The bytes FF FF read as a signed
  // 16-bit number are -1.
  const BadPack cases[] = {
      {"count 0", {0, 0, 1, 2, 3}},
      {"count 256", [] { std::vector<uint8_t> b = {0x00, 0x01}; b.resize(2 + 8 * 256); return b; }()},
      {"negative count", {0xFF, 0xFF, 0, 0}},
      {"part table longer than the file", tableTooLong},
      {"one byte", {1}},
  };
  for (const BadPack& c : cases) {
    MixFile mix;
    InitMixFile(&mix);
    EXPECT_EQ(M_GetMixFile(&mix, c.bytes.data(), static_cast<int32_t>(c.bytes.size())), 0) << c.what;
    // A refused pack must leave the MixFile as InitMixFile set it, with no count and no table to
    // use by mistake.
    EXPECT_EQ(mix.count, 0) << c.what;
    EXPECT_EQ(mix.table, nullptr) << c.what;
  }
  EXPECT_TRUE(logged("M_GetMixFile : 0 parts, not 1 to 255"));
  EXPECT_TRUE(logged("M_GetMixFile : the table of 3 parts passes the 14-byte pack"));
  MixFile mix;
  InitMixFile(&mix);
  EXPECT_EQ(M_GetMixFile(&mix, nullptr, 10), 0);
  EXPECT_EQ(M_GetMixFile(nullptr, tableTooLong.data(), 10), 0);
}

TEST_F(ResourcePacks, ExactlyTheTableAndNoDataIsValid) {
  // The smallest valid pack is 10 bytes: the count and one entry, whose part is empty at offset 0.
  std::vector<uint8_t> pack;
  put16(pack, 1);
  put32(pack, 0);
  put32(pack, 0);
  MixFile mix;
  InitMixFile(&mix);
  EXPECT_EQ(M_GetMixFile(&mix, pack.data(), static_cast<int32_t>(pack.size())), 1);
  EXPECT_EQ(mix.dataSize, 0);
  M_CloseMixFile(&mix);
}

TEST_F(ResourcePacks, PartsOutsideThePackOrItsDataAreRefused) {
  // Opening checks the count and the table but not the individual entries, so this pack opens with
  // 3 parts and the bad ones are refused when they are extracted. Part 1 ends at 2 + 3 = 5, past
  // the 4 data bytes. Part 2 would end at 0xFFFFFFFF + 2, which wraps to 1 in 32 bits and would
  // look as if it fitted.
  std::vector<uint8_t> pack;
  put16(pack, 3);
  put32(pack, 0), put32(pack, 4);            // fits
  put32(pack, 2), put32(pack, 3);            // passes the 4-byte data area
  put32(pack, 0xFFFFFFFF), put32(pack, 2);   // would wrap round in 32 bits
  pack.insert(pack.end(), {'d', 'a', 't', 'a'});
  MixFile mix;
  InitMixFile(&mix);
  ASSERT_EQ(M_GetMixFile(&mix, pack.data(), static_cast<int32_t>(pack.size())), 3);

  // The preset 42 tells two refusals apart: a bad index leaves the size untouched, while a bad
  // entry sets it to 0.
  int32_t size = 42;
  EXPECT_EQ(M_GetResFromMixFile(&mix, 3, &size), nullptr) << "index = count";
  EXPECT_EQ(size, 42) << "size untouched";
  EXPECT_EQ(M_GetResFromMixFile(&mix, -1, &size), nullptr);
  EXPECT_EQ(size, 42);
  EXPECT_EQ(M_GetResFromMixFile(&mix, 1, &size), nullptr);
  EXPECT_EQ(size, 0) << "a part past the data area";
  EXPECT_TRUE(logged("part 1 (offset 2, length 3) passes the 4-byte data area"));
  size = 42;
  EXPECT_EQ(M_GetResFromMixFile(&mix, 2, &size), nullptr);
  EXPECT_EQ(size, 0);
  M_CloseMixFile(&mix);
  EXPECT_EQ(M_GetResFromMixFile(&mix, 0, &size), nullptr) << "closed pack";
}

TEST_F(ResourcePacks, OpenFromAssetsCopiesTheName) {
  writeBytes(assetPath("packs/p.mix"), makePack({"one", "two"}));
  MixFile mix;
  InitMixFile(&mix);
  EXPECT_EQ(M_OpenMixFile(&mix, "packs/p.mix"), 2);
  // Compares the characters, since the name is held in the MixFile itself and not expected to be
  // the caller's pointer.
  EXPECT_STREQ(mix.name, "packs/p.mix");
  M_CloseMixFile(&mix);
  // Opening reports failure as 0 parts, for a missing file as for an empty name.
  EXPECT_EQ(M_OpenMixFile(&mix, "missing.mix"), 0);
  EXPECT_EQ(M_OpenMixFile(&mix, ""), 0);
}

TEST_F(ResourcePacks, LoadFileFromMixFileGivesAWipiBlock) {
  writeBytes(assetPath("p.mix"), makePack({"one", "three"}));
  // A preset that is neither a valid result nor zero, so the checks below show that the call wrote
  // the handle.
  int32_t handle = -5;
  // The return value is the part's length, and the data is reached through the handle with
  // MC_GETDPTR. On failure both the result and the handle become 0.
  EXPECT_EQ(LoadFileFromMixFile(&handle, "p.mix", 1), 5);
  ASSERT_NE(handle, 0);
  EXPECT_EQ(std::string(static_cast<char*>(MC_GETDPTR(handle)), 5), "three");
  EXPECT_EQ(LoadFileFromMixFile(&handle, "missing.mix", 0), 0);
  EXPECT_EQ(handle, 0);
}

TEST_F(ResourcePacks, MotionFileFillsTheFiveParts) {
  // Has one part more than the five a motion file uses, and still loads. The second pack stops
  // after two parts, which also counts as success.
  writeBytes(assetPath("m.mot"), makePack({"p0", "p1", "p2", "info", "table", "extra"}));
  writeBytes(assetPath("short.mot"), makePack({"p0", "p1"}));
  MotFile mot;
  InitMotFile(&mot);
  EXPECT_EQ(LoadMotFile(&mot, "m.mot"), 0);
  EXPECT_STREQ(mot.name, "m.mot");
  ASSERT_EQ(mot.part[3].size, 4);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(mot.part[3].data), 4), "info");
  EXPECT_EQ(mot.part[4].size, 5);

  // Loads into a MotFile that is already filled. Parts the new pack lacks must become null and not
  // keep the data of the earlier file.
  EXPECT_EQ(LoadMotFile(&mot, "short.mot"), 0);
  EXPECT_EQ(mot.part[1].size, 2);
  EXPECT_EQ(mot.part[2].data, nullptr) << "the pack has no part 2";
  EXPECT_EQ(mot.part[4].data, nullptr);

  MotFile info;
  InitMotFile(&info);
  // Fills part 3 and leaves part 4 null. LoadTableMotFile then adds part 4 to the same MotFile.
  EXPECT_EQ(LoadInfoMotFile(&info, "m.mot"), 0);
  EXPECT_EQ(info.part[3].size, 4);
  EXPECT_EQ(info.part[4].data, nullptr);
  EXPECT_STREQ(info.name, "") << "only LoadMotFile copies the name";
  EXPECT_EQ(LoadTableMotFile(&info, "m.mot"), 0);
  EXPECT_EQ(info.part[4].size, 5);
  // Motion loaders report failure as -1 and success as 0, unlike the pack functions above, where 0
  // means failure.
  EXPECT_EQ(LoadMotFile(&mot, "missing.mot"), -1);
  EXPECT_EQ(LoadTableMotFile(&info, "missing.mot"), -1);
  FreeMotFile(&mot);
  FreeMotFile(&info);
  FreeMotFile(nullptr);
  EXPECT_EQ(info.part[3].data, nullptr);
}

}  // namespace

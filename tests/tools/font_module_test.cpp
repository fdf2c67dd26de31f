// Kind "font": a face cut out of a collection is a standalone font.

#include "tests/tools/tools_fixture.h"
#include "tools/assetc/font_face.h"

namespace {

// Appends the highest byte first, with shifts of 24, 16, 8 and 0. The counter must be signed, or
// the test for s >= 0 would not end the loop.
void big32(std::vector<uint8_t>& out, uint32_t v) {
  for (int s = 24; s >= 0; s -= 8) out.push_back(uint8_t(v >> s));
}
void big16(std::vector<uint8_t>& out, uint16_t v) {
  out.push_back(uint8_t(v >> 8));
  out.push_back(uint8_t(v));
}
// Overwrites four bytes that must already be there; the vector is not grown.
void put32At(std::vector<uint8_t>& out, size_t at, uint32_t v) {
  for (int i = 0; i < 4; ++i) out[at + i] = uint8_t(v >> (24 - 8 * i));
}
// The caller must make sure that at + 3 lies inside the buffer.
uint32_t get32At(const std::vector<uint8_t>& b, size_t at) {
  return (uint32_t(b[at]) << 24) | (uint32_t(b[at + 1]) << 16) | (uint32_t(b[at + 2]) << 8) | b[at + 3];
}

// A two-face collection; face f has one table "tst<f>" holding `f + 1` bytes.
std::vector<uint8_t> makeCollection() {
  // The header and the two face offsets take 20 bytes. Each face then takes 28, a 12-byte
  // directory head and one 16-byte table record, so the faces start at 20 and 48 and the table
  // data at 76. Face 0's single byte is padded up to 80, where face 1's two bytes begin.
  std::vector<uint8_t> ttc;
  big32(ttc, 0x74746366);
  big32(ttc, 0x00010000);
  big32(ttc, 2);
  big32(ttc, 0), big32(ttc, 0);  // face offsets, filled below
  std::vector<size_t> recordOffsets;
  for (int f = 0; f < 2; ++f) {
    put32At(ttc, 12 + 4 * f, uint32_t(ttc.size()));
    big32(ttc, 0x00010000);
    big16(ttc, 1), big16(ttc, 16), big16(ttc, 0), big16(ttc, 0);
    big32(ttc, 0x74737430 + f);  // "tst0", "tst1"
    big32(ttc, 0);
    // Remembers where the record's offset field lies. Its value is known only once both
    // directories are written, so a zero holds the place.
    recordOffsets.push_back(ttc.size());
    big32(ttc, 0), big32(ttc, uint32_t(f + 1));
  }
  for (int f = 0; f < 2; ++f) {
    put32At(ttc, recordOffsets[f], uint32_t(ttc.size()));
    for (int i = 0; i <= f; ++i) ttc.push_back(uint8_t(0xA0 + f));
    while (ttc.size() % 4) ttc.push_back(0);
  }
  return ttc;
}

TEST(FontKind, FaceOfACollectionBecomesAStandaloneFont) {
  const auto ttc = makeCollection();
  const auto face = assetc::extractFontFace(ttc, 1);
  // Directory head, one table record, and the table's two bytes padded to four.
  ASSERT_EQ(face.size(), 12u + 16u + 4u);
  EXPECT_EQ(get32At(face, 0), 0x00010000u);
  EXPECT_EQ(get32At(face, 12), 0x74737431u) << "the second face's table";
  // The record starts at 12, with its offset field 8 bytes in and its length 12 bytes in. The
  // offset must be rewritten for the new file: the data lay at 80 in the collection and now
  // follows the directory at 28.
  const uint32_t offset = get32At(face, 12 + 8);
  EXPECT_EQ(offset, 28u);
  EXPECT_EQ(get32At(face, 12 + 12), 2u);
  EXPECT_EQ(face[offset], 0xA1);
  EXPECT_EQ(face[offset + 1], 0xA1);
}

TEST(FontKind, DamagedOrMissingFacesGiveNothing) {
  const auto ttc = makeCollection();
  EXPECT_TRUE(assetc::extractFontFace(ttc, 2).empty());
  EXPECT_TRUE(assetc::extractFontFace(ttc, -1).empty());
  auto cut = ttc;
  // Face 1's directory starts at 48, so 40 bytes keep its offset in the header but lose what it
  // points to.
  cut.resize(40);
  EXPECT_TRUE(assetc::extractFontFace(cut, 1).empty());
  EXPECT_TRUE(assetc::extractFontFace({1, 2, 3}, 0).empty());
  const std::vector<uint8_t> plain(64, 7);
  EXPECT_EQ(assetc::extractFontFace(plain, 0), plain) << "a plain font passes through";
  EXPECT_TRUE(assetc::extractFontFace(plain, 1).empty());
}

using FontList = AssetcTest;

TEST_F(FontList, MissingSystemFontNamesThePackage) {
  writeSource("font/system_fonts.txt", "# comment\nx.ttf /nonexistent/x.ttf 0 fonts-nothing\n");
  EXPECT_EQ(build(), 1);
  EXPECT_NE(diag.all().find("system_fonts.txt:2:1: error: font /nonexistent/x.ttf is missing; install the Debian "
                            "package fonts-nothing"),
            std::string::npos)
      << diag.all();
}

TEST_F(FontList, BadLinesAreReported) {
  // In order: a path that is not absolute, a negative face number, a missing package field, and
  // two names that contain a folder.
  const std::pair<const char*, const char*> cases[] = {
      {"x.ttf relative/path 0 pkg\n", "system_fonts.txt:1:1: error: expected"},
      {"x.ttf /bin/sh -1 pkg\n", "system_fonts.txt:1:1: error: expected"},
      {"x.ttf /bin/sh 0\n", "system_fonts.txt:1:1: error: expected"},
      {"../x.ttf /bin/sh 0 pkg\n", "system_fonts.txt:1:1: error: packaged name \"../x.ttf\" must be a plain file name"},
      {"sub/x.ttf /bin/sh 0 pkg\n", "must be a plain file name"},
  };
  for (const auto& [list, message] : cases) {
    // Fresh diagnostics for each case, so a message left by an earlier one cannot satisfy a later
    // check.
    assetc::Diagnostics local;
    local.setQuiet(true);
    writeSource("font/system_fonts.txt", list);
    assetc::BuildOptions options;
    options.sourceRoot = source();
    options.outputRoot = output();
    EXPECT_EQ(assetc::runBuild(options, local), 1) << list;
    EXPECT_NE(local.all().find(message), std::string::npos) << list << local.all();
  }
  // From the font folder, "../x.ttf" would have landed here.
  EXPECT_FALSE(std::filesystem::exists(output() + "/x.ttf"));
}

TEST_F(FontList, ListedFontIsPackagedUnderItsName) {
  // Lies beside the source tree, so the build does not see it as a source, and inside the scratch
  // folder, so TearDown removes it.
  const std::string systemFont = source() + "/../system.ttf";
  std::ofstream(systemFont, std::ios::binary) << std::string(64, 'f');
  writeSource("font/system_fonts.txt", "game.ttf " + systemFont + " 0 pkg\n");
  ASSERT_EQ(build(), 0) << diag.all();
  EXPECT_EQ(readOutput("font/game.ttf").size(), 64u);
  EXPECT_FALSE(std::filesystem::exists(output() + "/font/system_fonts.txt"));
}

}  // namespace

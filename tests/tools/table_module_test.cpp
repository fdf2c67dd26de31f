// Kind "table": CSV sources become scrambled tables the game reads back.

#include <sstream>

#include "engine/file_utils.h"
#include "framework/res_file.h"
#include "framework/scramble.h"
#include "framework/table.h"
#include "tests/tools/tools_fixture.h"

namespace {

using TableKind = AssetcTest;

TEST_F(TableKind, GameReadsWhatTheCompilerWrites) {
  // The file holds a backslash and an n, not a line feed. The compiler keeps both characters, as
  // the equal sizes below show, and the game's reader turns them into a line feed.
  const std::string csv = "id,name\n1,기사\n2,Archer\\nNorth\n";
  writeSource("data/DB_Test.csv", csv);
  ASSERT_EQ(build(), 0) << diag.all();
  const auto stored = readOutput("data/DB_Test.scs");
  ASSERT_EQ(stored.size(), csv.size());
  // The text begins with 'i', so a different first byte shows that the table was scrambled.
  EXPECT_NE(stored[0], 'i');

  auto& files = engine::FileUtils::instance();
  // The file utilities are shared by the whole process, so the old root is put back. The load is
  // checked with EXPECT, not ASSERT, because a failed ASSERT would leave the test before that
  // happens.
  const std::string savedRoot = files.assetRoot();
  files.setAssetRoot(output());
  EXPECT_EQ(LoadTableSCRes("data/DB_Test.scs"), 1);
  files.setAssetRoot(savedRoot);
  // Rows and columns count from 0 and the header is row 0, so (1, 1) is the name in the first data
  // row.
  EXPECT_STREQ(GetTableStr(1, 1), "기사");
  EXPECT_STREQ(GetTableStr(2, 1), "Archer\nNorth");
  EXPECT_EQ(GetTableInt(2, 0), 2);
}

TEST_F(TableKind, DecodeGivesTheCsvBack) {
  const std::string csv = "a,b\n1,2\n";
  writeSource("data/DB_Test.csv", csv);
  ASSERT_EQ(build(), 0);
  std::ostringstream out;
  EXPECT_EQ(assetc::runDecode(output() + "/data/DB_Test.scs", "", out, diag), 0);
  EXPECT_EQ(out.str(), csv);
  std::ostringstream raw;
  EXPECT_EQ(assetc::runDecode(output() + "/data/DB_Test.scs", "raw", raw, diag), 0);
  // The bytes of "a,b\n" in hex: the raw dump shows the table after unscrambling, not the stored
  // bytes.
  EXPECT_NE(raw.str().find("61 2c 62 0a"), std::string::npos) << raw.str();
}

TEST_F(TableKind, SecondBuildSkipsUpToDateOutputs) {
  writeSource("data/DB_Test.csv", "a\n");
  // File times are coarse: make the source clearly older than the output.
  const std::string sourcePath = source() + "/data/DB_Test.csv";
  std::filesystem::last_write_time(sourcePath, std::filesystem::last_write_time(sourcePath) - std::chrono::hours(1));
  ASSERT_EQ(build(), 0);
  const auto before = std::filesystem::last_write_time(output() + "/data/DB_Test.scs");
  testing::internal::CaptureStdout();
  ASSERT_EQ(build(), 0);
  const std::string printed = testing::internal::GetCapturedStdout();
  // Silence alone could hide a rewrite, so the file time is compared as well. The forced build
  // afterwards must write although the source is unchanged.
  EXPECT_EQ(printed.find("wrote"), std::string::npos) << printed;
  EXPECT_EQ(std::filesystem::last_write_time(output() + "/data/DB_Test.scs"), before);
  testing::internal::CaptureStdout();
  ASSERT_EQ(build(true), 0);
  EXPECT_NE(testing::internal::GetCapturedStdout().find("wrote data/DB_Test.scs"), std::string::npos);
}

TEST_F(TableKind, BadSourceStopsTheBuildAndWritesNothing) {
  // "id,name" fills columns 1 to 7, which puts the carriage return at column 8.
  writeSource("data/DB_Bad.csv", "id,name\r\n1,x\r\n");
  EXPECT_EQ(build(), 1);
  EXPECT_NE(diag.all().find("/data/DB_Bad.csv:1:8: error: carriage return"), std::string::npos) << diag.all();
  EXPECT_FALSE(std::filesystem::exists(output() + "/data/DB_Bad.scs"));
  // A stopped build must leave neither the table nor its temporary file.
  EXPECT_FALSE(std::filesystem::exists(output() + "/data/DB_Bad.scs.tmp"));
}

TEST_F(TableKind, OnlyCsvFilesDirectlyInDataAreTables) {
  // One file is a folder too deep, the other outside data; neither may produce a table.
  writeSource("data/map/notes.csv", "x\n");
  writeSource("other/DB_X.csv", "x\n");
  ASSERT_EQ(build(), 0);
  EXPECT_FALSE(std::filesystem::exists(output() + "/data/map/notes.scs"));
  EXPECT_FALSE(std::filesystem::exists(output() + "/other/DB_X.scs"));
}

TEST_F(TableKind, QuotedCellGetsAWarningOnly) {
  writeSource("data/DB_Q.csv", "a,\"b\"\n");
  EXPECT_EQ(build(), 0);
  // The quote opens the second cell at column 3. A warning is counted but leaves the build's
  // result at 0.
  EXPECT_EQ(diag.warningCount(), 1);
  EXPECT_NE(diag.all().find(":1:3: warning: cell starts with a quote"), std::string::npos) << diag.all();
}

// Three refusals return 1: a file whose kind is not known, a kind name that does not exist, and a
// missing file.
TEST_F(TableKind, DecodeNeedsAKnownKind) {
  writeSource("x.bin", "x");
  std::ostringstream out;
  EXPECT_EQ(assetc::runDecode(source() + "/x.bin", "", out, diag), 1);
  EXPECT_EQ(assetc::runDecode(source() + "/x.bin", "nonsense", out, diag), 1);
  EXPECT_EQ(assetc::runDecode(source() + "/missing.scs", "", out, diag), 1);
}

}  // namespace

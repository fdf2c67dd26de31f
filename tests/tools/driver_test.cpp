// The build driver: copies, ignored files, missing source tree.

#include <unistd.h>

#include "tests/tools/tools_fixture.h"

namespace {

using Driver = AssetcTest;

// Packaged files come out with the byte count of their source text, 5 for "scene" and 3 for "ogg".
// The two left-out files give no error, since the build still returns 0.
TEST_F(Driver, PackagedKindsAreCopiedAndOthersLeftOut) {
  writeSource("ccbi/layer_ready.ccbi", "scene");
  writeSource("soundEffect/hit.ogg", "ogg");
  writeSource("notes/readme.txt", "not packaged");
  writeSource(".hidden/x.png", "ignored");
  ASSERT_EQ(build(), 0) << diag.all();
  EXPECT_EQ(readOutput("ccbi/layer_ready.ccbi").size(), 5u);
  EXPECT_EQ(readOutput("soundEffect/hit.ogg").size(), 3u);
  EXPECT_FALSE(std::filesystem::exists(output() + "/notes/readme.txt"));
  EXPECT_FALSE(std::filesystem::exists(output() + "/.hidden/x.png"));
}

TEST_F(Driver, MissingSourceTreeIsAnError) {
  // Sets its own options because build() uses source(), which SetUp has already created.
  assetc::BuildOptions options;
  options.sourceRoot = source() + "/nothing";
  options.outputRoot = output();
  EXPECT_EQ(assetc::runBuild(options, diag), 1);
  EXPECT_NE(diag.last().find("the source directory does not exist"), std::string::npos);
}

// A folder the listing cannot enter would leave its files out of the
// packaged tree while the build reports success.
TEST_F(Driver, UnreadableFolderStopsTheBuild) {
  // Permission bits do not keep root out, so the listing would succeed and the expected error
  // would not appear.
  if (::geteuid() == 0) GTEST_SKIP() << "root reads every folder";
  writeSource("data/DB_T.csv", "a\n");
  writeSource("ccbi/x.ccbi", "scene");
  const std::string locked = source() + "/ccbi";
  std::filesystem::permissions(locked, std::filesystem::perms::none);
  const int result = build();
  // Restored before the expectations so that TearDown can enter the folder and delete it.
  std::filesystem::permissions(locked, std::filesystem::perms::owner_all);
  EXPECT_EQ(result, 1);
  EXPECT_NE(diag.all().find("/ccbi: error: cannot read the folder"), std::string::npos) << diag.all();
}

TEST_F(Driver, SourceNewerThanItsOutputIsRebuilt) {
  writeSource("data/DB_T.csv", "a\n");
  ASSERT_EQ(build(), 0);
  const auto path = output() + "/data/DB_T.scs";
  // Moving the output an hour back makes the rewritten source newer even where file times are
  // coarse.
  std::filesystem::last_write_time(path, std::filesystem::last_write_time(path) - std::chrono::hours(1));
  writeSource("data/DB_T.csv", "a,b\n");
  ASSERT_EQ(build(), 0);
  // "a,b\n" is 4 bytes and the first text was 2, so the size tells a rebuilt output from a stale
  // one.
  EXPECT_EQ(readOutput("data/DB_T.scs").size(), 4u);
}

}  // namespace

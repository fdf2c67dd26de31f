// The desktop's host services: language, leaderboard, store and the local
// account service's backup and restore.

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <string>

#include "host/desktop_services.h"
#include "host/local_files.h"

namespace {

// Runs the desktop's host services against a fresh temporary directory for each test, with no
// interactive prompts. Requests such as a purchase or a backup are made by one call and their
// outcome is fetched by a second one, so the tests issue them in pairs. Leaderboard, saves and
// device id are stored under the directory, which is removed afterwards.
class Desktop : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp writes the chosen name over the X characters, so this must be a writable array and
    // not a pointer to a literal.
    char pattern[] = "/tmp/varnholt-desktop-XXXXXX";
    dir = std::string(mkdtemp(pattern)) + "/";
    settings.writableDir = dir;
    settings.interactive = false;
  }
  void TearDown() override { std::system(("rm -rf " + dir).c_str()); }

  std::string dir;
  DesktopSettings settings;
};

// The two Chinese locales map to different indices, so the region counts there and not just the
// language. The plain "C" locale falls back to index 1, the same as English.
TEST(DesktopLanguage, LocaleNamesMapToLanguageIndices) {
  EXPECT_EQ(LanguageFromLocale("ko_KR.UTF-8"), 0);
  EXPECT_EQ(LanguageFromLocale("en_US.UTF-8"), 1);
  EXPECT_EQ(LanguageFromLocale("ja_JP.UTF-8"), 2);
  EXPECT_EQ(LanguageFromLocale("zh_TW.UTF-8"), 3);
  EXPECT_EQ(LanguageFromLocale("zh_CN.UTF-8"), 4);
  EXPECT_EQ(LanguageFromLocale("C"), 1);
}

TEST_F(Desktop, LeaderboardKeepsBestFirst) {
  DesktopServices services(settings);
  services.rankPostScore(120, 0);
  services.rankPostScore(900, 0);
  services.rankPostScore(450, 0);
  std::string board = ReadWholeFile(dir + "leaderboard.tsv").value_or("");
  EXPECT_EQ(board.substr(0, 4), "900\t");
  EXPECT_LT(board.find("450"), board.find("120"));
}

TEST_F(Desktop, StoreAnswersFromTheSettingWhenHeadless) {
  for (auto [answer, result] : {std::pair{"approve", 1}, {"cancel", -1}, {"fail", -2}}) {
    // The answer is set before the services are built from the settings, so each round gets its
    // own object.
    settings.storeAnswer = answer;
    DesktopServices services(settings);
    EXPECT_EQ(services.iapResult(), 0) << "nothing pending before a request";
    services.iapRequest("varnholt.crystal_100");
    EXPECT_EQ(services.iapResult(), result) << answer;
  }
}

TEST_F(Desktop, BackupAndRestoreGoThroughTheLocalCloud) {
  DesktopServices services(settings);
  ASSERT_TRUE(WriteFileAtomically(dir + "varnholt0.svd", "SAVE-1"));
  services.vokBackupSaveData("varnholt0.svd");
  EXPECT_EQ(services.vokResultBackupSaveData(), -2) << "a backup needs a login";

  services.vokOpen();
  EXPECT_EQ(services.vokCheckLogin(), 1);
  EXPECT_EQ(services.vokResultCheckSaveData(), 0);
  services.vokBackupSaveData("varnholt0.svd");
  EXPECT_EQ(services.vokResultBackupSaveData(), 1);
  EXPECT_EQ(services.vokResultCheckSaveData(), 1);

  // The local save is changed after the backup, so finding "SAVE-1" again proves that the restore
  // brought back the cloud copy.
  ASSERT_TRUE(WriteFileAtomically(dir + "varnholt0.svd", "SAVE-2"));
  services.vokRestoreSaveData("varnholt0.svd");
  EXPECT_EQ(services.vokResultRestoreSaveData(), 1);
  EXPECT_EQ(ReadWholeFile(dir + "varnholt0.svd").value_or(""), "SAVE-1");
  services.vokRestoreSaveData("varnholt0.svd");
  EXPECT_EQ(services.vokResultRestoreSaveData(), -3) << "the cloud copy is used once";
}

TEST_F(Desktop, BackupNamesCannotLeaveTheCloudFolder) {
  DesktopServices services(settings);
  // Logging in first rules out the missing login as the cause of the -2 results below.
  services.vokOpen();
  services.vokBackupSaveData("../escape.svd");
  EXPECT_EQ(services.vokResultBackupSaveData(), -2);
  services.vokRestoreSaveData("/etc/passwd");
  EXPECT_EQ(services.vokResultRestoreSaveData(), -2);
}

TEST_F(Desktop, DeviceIdIsKeptAcrossRuns) {
  // Each temporary object is gone at the end of its statement, so the second id cannot come from
  // the memory of the first.
  std::string first = DesktopServices(settings).deviceId();
  EXPECT_EQ(first.size(), 32u);
  EXPECT_EQ(DesktopServices(settings).deviceId(), first);
}

}  // namespace

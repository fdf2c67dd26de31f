// The analytics play log: the current resources and the reason text.

#include <gtest/gtest.h>

#include "core/game_state.h"
#include "framework/platform/platform_services.h"
#include "presentation/play_log.h"
#include "tests/support/recording_platform.h"
#include "world/economy.h"

namespace {

// The recording platform is a member that is installed through a global pointer. TearDown clears
// the pointer before the member is destroyed, so nothing is left pointing at it.
class PlayLog : public ::testing::Test {
 protected:
  void SetUp() override { SetPlatformServices(&platform); }
  void TearDown() override { SetPlatformServices(nullptr); }
  RecordingPlatform platform;
};

TEST_F(PlayLog, SendsTheCurrentResourcesWithTheChanges) {
  // The totals are read from the game state when the log is sent, so they are set first. Only the
  // changes, such as -100 gold and -5 food, are passed as arguments.
  SetGold(1200);
  SetFood(300);
  SetCristal(7);
  SetScore(4500);
  SetMilitary(25);
  rec.playSeconds = 99;
  SendPlayLog("소비", 12, -100, -5, 0, 0, 0, "군사생산", "기사");
  ASSERT_EQ(platform.playLogs.size(), 1u);
  const PlayLogEntry& e = platform.playLogs[0];
  EXPECT_EQ(e.category, "소비");
  EXPECT_EQ(e.stageIndex, 12);
  EXPECT_EQ(e.gold, 1200);
  EXPECT_EQ(e.goldChange, -100);
  EXPECT_EQ(e.food, 300);
  EXPECT_EQ(e.foodChange, -5);
  EXPECT_EQ(e.crystal, 7);
  EXPECT_EQ(e.score, 4500);
  EXPECT_EQ(e.military, 25) << "military plus the count of item 22 (none yet)";
  EXPECT_EQ(e.playSeconds, 99);
  // Reason and detail are joined by a colon.
  EXPECT_EQ(e.reason, "군사생산:기사");
}

// A detail of "!" leaves the reason without a colon, and null for both gives an empty reason. The
// seventh argument, 30, arrives as extra.
TEST_F(PlayLog, ExclamationMarkMeansNoDetail) {
  SendPlayLog("플레이", 0, 0, 0, 0, 0, 30, "ready", "!");
  SendPlayLog("플레이", 0, 0, 0, 0, 0, 0, nullptr, nullptr);
  ASSERT_EQ(platform.playLogs.size(), 2u);
  EXPECT_EQ(platform.playLogs[0].reason, "ready");
  EXPECT_EQ(platform.playLogs[0].extra, 30);
  EXPECT_EQ(platform.playLogs[1].reason, "");
}

}  // namespace

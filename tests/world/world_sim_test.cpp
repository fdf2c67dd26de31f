/*
 * Runs the world simulation for one simulated hour, asking for a save every 60 seconds, then
 * checks its counters: loads match saves and nothing read back differs.
 */
#include <gtest/gtest.h>

#include <cstdio>

#include "world_sim.h"

TEST(WorldSim, AnHourOfPlayWithAReloadEveryMinuteLosesNothing) {
    WorldSimOptions options;
    options.hours = 1;
    options.saveEverySeconds = 60;
    // tmpfile can return null; the output then goes to stdout, which must not be closed here.
    FILE* sink = std::tmpfile();
    options.out = sink ? sink : stdout;
    WorldSimResult result;
    EXPECT_TRUE(RunWorldSim(options, &result));
    if (sink) std::fclose(sink);
    EXPECT_EQ(result.seconds, 3600);
    EXPECT_EQ(result.saves, result.loads);
    EXPECT_GE(result.loads, 30);  // not while a battle is fought
    EXPECT_GT(result.armiesLaunched, 0);
    EXPECT_GT(result.territoriesConquered, 0);
    EXPECT_EQ(result.mismatches, 0);
    EXPECT_GT(result.trainingsQueued, 0);
    EXPECT_GT(result.unitCards, 0);
    EXPECT_GT(result.upgrades, 0);
}

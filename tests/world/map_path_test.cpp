/*
 * Tests the marching paths between territories and the world map files that carry them. Paths are
 * checked in memory first, for lookup, point limit and the stored block. The map tests then save,
 * clear the lists and load again, because only empty lists prove that the data came from a file.
 * Loading tries the edited map in the writable directory before the packaged one, and the captured
 * log lines tell which source was used.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

#include "engine/file_utils.h"
#include "engine/log.h"
#include "world/map_path.h"
#include "world/stored_stream.h"
#include "world_test_support.h"

namespace {

class MapPathTest : public ::testing::Test, public WorldTest {
protected:
    MapPathTest() {
        // The sink captures this fixture, so the destructor has to take it out again; otherwise a
        // later log line would write into a destroyed object.
        engine::setLogSink([this](const std::string& line) { log.push_back(line); });
    }
    ~MapPathTest() override { engine::setLogSink(nullptr); }
    // A path through `points` points (i, 2i).
    mappath* addPath(int from, int to, int points) {
        std::vector<std::pair<float, float>> line;
        for (int i = 0; i < points; i++) line.push_back({static_cast<float>(i), static_cast<float>(2 * i)});
        return AddTestPath(from, to, line);
    }
    bool logged(const std::string& line) const { return std::find(log.begin(), log.end(), line) != log.end(); }
    std::vector<std::string> log;
};

}  // namespace

// A path stored the other way round is returned as a fallback. Once 5 to 3 exists in its own right
// it wins for that direction, while 3 to 5 still finds the older one.
TEST_F(MapPathTest, PathLookupPrefersTheStoredDirection) {
    mappath* backwards = addPath(3, 5, 2);
    EXPECT_EQ(GetMapPath(5, 3), backwards);
    mappath* forwards = addPath(5, 3, 2);
    EXPECT_EQ(GetMapPath(5, 3), forwards);
    EXPECT_EQ(GetMapPath(3, 5), backwards);
    EXPECT_EQ(GetMapPath(5, 4), nullptr);
}

TEST_F(MapPathTest, PathHoldsAtMost128Points) {
    mappath* path = addPath(1, 2, 200);
    EXPECT_EQ(path->state.pointCount, kMapPathMaxPoints);
    // A full path refuses further points and reports it; set then begins a new path at stage 4
    // with no points.
    EXPECT_FALSE(path->addPoint(1, 1));
    path->set(4);
    EXPECT_EQ(path->state.fromStage, 4);
    EXPECT_EQ(path->state.pointCount, 0);
}

TEST_F(MapPathTest, PathBlockRoundTripsAndRejectsACutBlock) {
    addPath(1, 2, 3);
    addPath(2, 4, 128);
    MemoryWriter out;
    WriteMapPathBlock(out);
    FreeMapPathList();
    MemoryReader in(out.bytes.data(), out.bytes.size());
    ASSERT_TRUE(ReadMapPathBlock(in));
    ASSERT_EQ(__mapPathList.size(), 2u);
    // Point i has y = 2i, so the last of 128 points, index 127, must come back with 254.
    EXPECT_EQ(__mapPathList[1]->state.points[127].y, 254);
    // One missing byte fails the whole read, and the two paths from the successful read stay in
    // place.
    MemoryReader cut(out.bytes.data(), out.bytes.size() - 1);
    EXPECT_FALSE(ReadMapPathBlock(cut));
    EXPECT_EQ(__mapPathList.size(), 2u);
}

// Saving changes the live list as well: territory 1 goes from 1 to 2. The home was added with
// owner 2 and keeps it through the save; it is the load that gives it to the player.
TEST_F(MapPathTest, EditorSaveMakesEveryTerritoryButTheHomeTheEnemys) {
    addTerritory(2, KIND_CAPITAL, 2);
    CastleRule* other = addTerritory(1, KIND_FARM, 1);
    addPath(1, 2, 4);
    SaveCastleFile();
    EXPECT_EQ(other->state.whos, 2);
    EXPECT_EQ(GetCastleRuleByStageIndex(2)->state.whos, 2);

    FreeCastleRule();
    FreeMapPathList();
    EXPECT_TRUE(LoadWorldMapDataFromFile());
    EXPECT_TRUE(logged("LoadWorldMapDataFromFile : Exist file!"));
    ASSERT_EQ(GetCastleRuleCount(), 2);
    EXPECT_EQ(GetCastleRuleByStageIndex(2)->state.whos, 1);
    EXPECT_EQ(__mapPathList.size(), 1u);
}

TEST_F(MapPathTest, PackagedMapIsUsedWithoutAnEditedOne) {
    addTerritory(2, KIND_CAPITAL, 1, 5, 6);
    addTerritory(3, KIND_FARM, 1, 7, 8);
    addPath(2, 3, 2);
    SaveCastleFile();
    const std::string assets = MakeTempDir("mapassets");
    // The asset root belongs to a shared instance, so it is remembered here and put back at the
    // end for the tests that follow.
    const std::string root = engine::FileUtils::instance().assetRoot();
    ASSERT_EQ(std::system(("mkdir -p '" + assets + "data/map'").c_str()), 0);
    // The edited map doubles as the packaged one. It has to be copied before DelCastleFile removes
    // it.
    WriteWholeFile(assets + "data/map/worldmap.mdt", ReadWholeFile(writable + kWorldMapFileName));
    DelCastleFile();
    engine::FileUtils::instance().setAssetRoot(assets);
    FreeCastleRule();
    FreeMapPathList();

    EXPECT_TRUE(LoadWorldMapDataFromFile());
    EXPECT_TRUE(logged(">> Fail! LoadWorldMapDataFromFile : No file!"));
    EXPECT_TRUE(logged(">> Success! LoadWorldMapDataFromRes!"));
    ASSERT_EQ(GetCastleRuleCount(), 2);
    // Territory 3 was added as the player's, but the save had already turned it over to the enemy.
    EXPECT_EQ(GetCastleRuleByStageIndex(3)->state.whos, 2);
    EXPECT_EQ(GetCastleRuleByStageIndex(3)->state.y, 8);
    EXPECT_EQ(__mapPathList.size(), 1u);

    // An empty edited map counts as none.
    WriteWholeFile(writable + kWorldMapFileName, {});
    log.clear();
    EXPECT_TRUE(LoadWorldMapDataFromFile());
    EXPECT_TRUE(logged(">> Success! LoadWorldMapDataFromRes!"));

    // No edited map and no packaged one: an asset root without the map.
    (void)std::system(("rm -rf '" + assets + "data'").c_str());
    FreeCastleRule();
    log.clear();
    EXPECT_FALSE(LoadWorldMapDataFromFile());
    EXPECT_TRUE(logged(">> Fail! LoadWorldMapDataFromRes : No resource!"));
    EXPECT_EQ(GetCastleRuleCount(), 0);
    engine::FileUtils::instance().setAssetRoot(root);
    (void)std::system(("rm -rf '" + assets + "'").c_str());
}

// Each reward names a stage first. Stage 3 is the enemy's, so its unit 102 is held back, while
// stages 2 and 4 deliver one unit card and one item.
TEST_F(MapPathTest, StageRewardsGoToTerritoriesNotTheEnemys) {
    addTerritory(2, KIND_CAPITAL, 1);
    addTerritory(3, KIND_FARM, 2);
    addTerritory(4, KIND_FARM, 1);
    __CastleRewardDB[0] = {2, "unit", 101, ""};
    __CastleRewardDB[1] = {3, "unit", 102, ""};
    __CastleRewardDB[2] = {4, "item", 22, ""};
    UpdateStageReward();
    ASSERT_EQ(count(WORLD_UNIT_CARD), 1);
    EXPECT_EQ(notices[0].value, 101);
    EXPECT_EQ(count(WORLD_ITEM), 1);
}

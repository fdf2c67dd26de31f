// The world map drawn in Tiled: the campaign's map passes its checks and
// encodes the new game's file; broken maps are refused with the reason.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "content_test_support.h"
#include "tools/assetc/world_map_source.h"

namespace {

using namespace assetc;

// Loads the campaign map and tables, then follows the map along two routes. CheckWorldMap judges
// it as it stands or after a case has damaged a copy, with the reasons read from diag.
// BuildWorldMapFile and EncodeWorldMap turn it into bytes, which DecodeWorldMap reads back for
// comparison with the source. The campaign member itself stays unchanged, so each case starts from
// a map that passes.
class WorldMapSourceTest : public ::testing::Test {
 public:  // the case tables break the fixture from lambdas
  void SetUp() override {
    diag.setQuiet(true);
    ASSERT_TRUE(LoadSourceTables(tables, diag)) << diag.all();
    ASSERT_TRUE(LoadSourceWorldMap(campaign, diag)) << diag.all();
  }

  // Searches the map it is given, not the fixture's campaign, so a case edits its own copy through
  // the returned reference. A missing stage throws, as there is nothing to refer to.
  WorldTerritory& territory(WorldMapSource& map, int stage) {
    for (WorldTerritory& t : map.territories)
      if (t.stage == stage) return t;
    throw std::runtime_error("no territory " + std::to_string(stage));
  }

  ContentTables tables;
  Diagnostics diag;
  WorldMapSource campaign;
};

TEST_F(WorldMapSourceTest, TheCampaignMapPassesItsChecks) {
  EXPECT_TRUE(CheckWorldMap(campaign, tables, diag)) << diag.all();
  EXPECT_EQ(diag.warningCount(), 0) << diag.all();
  // The same limits of 30 and 50 appear in the refusal of a campaign that is too small.
  EXPECT_GE(campaign.territories.size(), 30u);
  EXPECT_LE(campaign.territories.size(), 50u);
}

TEST_F(WorldMapSourceTest, TheNewGameFileHoldsEveryTerritoryAndPath) {
  const WorldMapFile file = BuildWorldMapFile(campaign);
  const std::vector<uint8_t> bytes = EncodeWorldMap(file);
  // The fixed parts add up to 64 bytes, each territory takes 2140 and each path 1040. With 30
  // territories and 40 paths that is 64 + 64200 + 41600 = 105864 bytes, so a change in a record's
  // size shows up here.
  EXPECT_EQ(bytes.size(), 16u + 40 + 4 + file.territories.size() * (4 + 2136) + 4 + file.paths.size() * (4 + 1036));
  WorldMapFile back;
  std::string why;
  ASSERT_TRUE(DecodeWorldMap(bytes, back, why)) << why;
  // These two must stop the test on failure, because the loop uses one index for both lists.
  ASSERT_EQ(back.territories.size(), campaign.territories.size());
  ASSERT_EQ(back.paths.size(), campaign.paths.size());
  for (size_t i = 0; i < back.territories.size(); i++) {
    const _CASTLERULESTATE& s = back.territories[i];
    const WorldTerritory& t = campaign.territories[i];
    EXPECT_EQ(s.stageIndex, t.stage);
    EXPECT_EQ(s.uniqID, t.kind);
    // Only the home, stage 2, starts with owner value 1; the other territories get 2.
    EXPECT_EQ(s.whos, t.stage == 2 ? 1 : 2);
    EXPECT_EQ(s.level, 1);
    EXPECT_EQ(s.x, t.x);
    // Compares just the slots the source fills; what the remaining slots hold is not looked at.
    for (size_t l = 0; l < t.links.size(); l++) EXPECT_EQ(s.links[l], t.links[l]);
  }
  const _MAPPATHSTATE& path = back.paths.front();
  EXPECT_EQ(path.fromStage, campaign.paths.front().from);
  EXPECT_EQ(path.pointCount, static_cast<int>(campaign.paths.front().points.size()));
}

TEST_F(WorldMapSourceTest, BrokenMapsAreRefusedWithTheReason) {
  struct Case {
    const char* what;
    // The fixture is passed in because the lambdas capture nothing and need its territory lookup.
    std::function<void(WorldMapSourceTest&, WorldMapSource&)> breakIt;
    const char* message;
  };
  const Case cases[] = {
      {"a link one way only",
       [](WorldMapSourceTest& t, WorldMapSource& m) {
         // Only 6 forgets the link. Territory 1 still lists 6, so the message is worded from the
         // side of 1.
         std::vector<int>& links = t.territory(m, 6).links;
         links.erase(std::find(links.begin(), links.end(), 1));
       },
       "territory 1 \"Eastfield Farm\" links to 6 but territory 6 \"Ford Camp\" does not link back"},
      {"a territory off the map", [](WorldMapSourceTest& t, WorldMapSource& m) { t.territory(m, 5).x = 5000; },
       "territory 5 \"Millbrook\" lies outside the map"},
      {"a path that does not start on its territory",
       [](WorldMapSourceTest&, WorldMapSource& m) { m.paths.front().points.front().x += 40; }, "must start on"},
      {"a path between territories that are not linked",
       [](WorldMapSourceTest&, WorldMapSource& m) { m.paths.front().to = 40; }, "joins territories that are not linked"},
      {"two territories with one stage index", [](WorldMapSourceTest& t, WorldMapSource& m) { t.territory(m, 33).stage = 29; },
       "the stage index is used twice"},
      {"a home that is no capital", [](WorldMapSourceTest& t, WorldMapSource& m) { t.territory(m, 2).kind = 2; },
       "the home (stage 2) must be a capital"},
      {"a kind the castle table lacks", [](WorldMapSourceTest& t, WorldMapSource& m) { t.territory(m, 8).kind = 77; },
       "castle kind 77 has no level-1 row in DB_Castle.csv"},
      {"a link to nowhere", [](WorldMapSourceTest& t, WorldMapSource& m) { t.territory(m, 27).links.push_back(99); },
       "links to stage 99, which is no territory"},
      {"a land nobody can reach",
       [](WorldMapSourceTest& t, WorldMapSource& m) {
         // Links to 33, its own links and its paths all have to go. A leftover would break the
         // rules on mutual links or paths, and the case is meant to show unreachable land alone.
         for (WorldTerritory& other : m.territories) {
           auto& links = other.links;
           links.erase(std::remove(links.begin(), links.end(), 33), links.end());
         }
         t.territory(m, 33).links.clear();
         m.paths.erase(std::remove_if(m.paths.begin(), m.paths.end(),
                                      [](const WorldPath& p) { return p.from == 33 || p.to == 33; }),
                       m.paths.end());
       },
       "territory 33 \"Seawatch\" cannot be reached from the home"},
      {"too small a campaign", [](WorldMapSourceTest&, WorldMapSource& m) { m.territories.resize(12); },
       "the campaign needs 30 to 50 territories; the map has 12"},
  };
  for (const Case& c : cases) {
    WorldMapSource map = campaign;
    // Starting with empty diagnostics means a message found below was raised by this case.
    diag = Diagnostics();
    diag.setQuiet(true);
    c.breakIt(*this, map);
    EXPECT_FALSE(CheckWorldMap(map, tables, diag)) << c.what;
    // A substring search allows for further errors: cutting the list to 12 territories, for
    // example, leaves the paths and the remaining links as they were.
    EXPECT_NE(diag.all().find(c.message), std::string::npos) << c.what << ":\n" << diag.all();
  }
}

}  // namespace

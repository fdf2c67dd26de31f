// The packaged world map through the game's reader, and every territory's
// packaged stage field.

#include <gtest/gtest.h>

#include <algorithm>

#include "content_test_support.h"
#include "engine/file_utils.h"
#include "framework/scramble.h"
#include "tools/assetc/field_grid.h"
#include "tools/assetc/stage_field_file.h"
#include "world/castle_db.h"
#include "world/castle_rule.h"
#include "world/map_path.h"

namespace {

// The members are built before SetUp runs, so the loaders already read from the packaged tree and
// their log lines are captured. The loaded tables are globals, which is why each test loads and
// frees them anew.
class PackagedMaps : public ::testing::Test {
 protected:
  void SetUp() override {
    // A failed assertion here skips the test body, which would otherwise search empty lists.
    ASSERT_EQ(LoadCastleDBAll(), 1);
    ASSERT_TRUE(LoadWorldMapDataFromRes()) << "no packaged world map under " << PackagedAssets();
  }
  // Runs after a failed SetUp as well, so the next test does not inherit half-loaded lists.
  void TearDown() override {
    FreeCastleRule();
    FreeMapPathList();
  }
  PackagedAssetRoot root_;
  LogCapture log_;
};

// Searches the whole fixed array of links, as the order of the neighbours does not matter.
bool Links(const _CASTLERULESTATE& s, int other) {
  return std::find(std::begin(s.links), std::end(s.links), other) != std::end(s.links);
}

TEST_F(PackagedMaps, TheWorldMapStartsANewGame) {
  EXPECT_FALSE(log_.matching(">> Success! LoadWorldMapDataFromRes!").empty());
  const int count = GetCastleRuleCount();
  EXPECT_GE(count, 30);
  EXPECT_LE(count, 50);
  // Stage 2 is the player's home: it belongs to side 1 and is a castle, while every other
  // territory starts with side 2.
  CastleRule* home = GetCastleRuleByStageIndex(2);
  ASSERT_NE(home, nullptr);
  EXPECT_EQ(home->state.whos, 1);
  EXPECT_EQ(GetCastleDBByUniqID(home->state.uniqID, 1)->castleClass, CASTLE_CLASS_CASTLE);
  for (const auto& rule : __castleRuleArray) {
    const _CASTLERULESTATE& s = rule->state;
    EXPECT_EQ(s.level, 1);
    if (s.stageIndex != 2) {
      EXPECT_EQ(s.whos, 2);
    }
    for (int link : s.links) {
      // 0 marks an unused slot of the array, not a territory.
      if (link == 0) continue;
      CastleRule* other = GetCastleRuleByStageIndex(link);
      ASSERT_NE(other, nullptr) << s.stageIndex << " -> " << link;
      // Links must run both ways, or a territory could be reached from a neighbour but not left
      // towards it.
      EXPECT_TRUE(Links(other->state, s.stageIndex)) << s.stageIndex << " <-> " << link;
      // Armies walk a road between every pair of linked territories.
      const mappath* path = GetMapPath(s.stageIndex, link);
      ASSERT_NE(path, nullptr) << s.stageIndex << " -> " << link;
      // A road needs at least a start and an end.
      EXPECT_GE(path->state.pointCount, 2);
    }
  }
}

TEST_F(PackagedMaps, EveryTerritoryHasAStageFieldThatFitsIt) {
  for (const auto& rule : __castleRuleArray) {
    const int stage = rule->state.stageIndex;
    const std::string name = "data/map/stagefield.m" + std::to_string(stage);
    auto bytes = engine::FileUtils::instance().getFileData(name);
    ASSERT_TRUE(bytes.has_value()) << name;
    // The packaged bytes are scrambled. The same call that scrambles them also restores them, in
    // place, and it has to come before decoding.
    ScrambleBytes(bytes->data(), static_cast<int32_t>(bytes->size()), 0);
    assetc::StageFieldFile field;
    std::string why;
    ASSERT_TRUE(assetc::DecodeStageField(*bytes, field, why)) << name << ": " << why;
    EXPECT_FALSE(field.field.bgName.empty());
    // The stored cell counts must agree with those derived from the field's size in points.
    EXPECT_EQ(field.field.cellsX, assetc::FieldCellsX(field.field.width));
    EXPECT_EQ(field.field.cellsY, assetc::FieldCellsY(field.field.height));
    // Scenery has kind 0 and is looked up at level 0; the name kept in the file must still match
    // the castle table's, so a renamed row needs its fields compiled again.
    for (const assetc::FieldObjectRecord& r : field.objects) {
      EXPECT_EQ(r.kind, 0);
      EXPECT_NE(GetCastleDBByUniqID(r.uniqID, 0), nullptr) << name;
      EXPECT_STREQ(GetCastleDBByUniqID(r.uniqID, 0)->name, r.name.c_str());
    }
    for (const assetc::FieldObjectRecord& r : field.troops) {
      EXPECT_EQ(r.kind, 2);
      // Strictly inside: a troop on the edge itself fails as well.
      EXPECT_GT(r.x, 0);
      EXPECT_LT(r.x, field.field.width);
      EXPECT_GT(r.y, 0);
      EXPECT_LT(r.y, field.field.height);
    }
    // Only the home has no enemy to fight.
    if (stage != 2) {
      EXPECT_FALSE(field.troops.empty()) << name;
    }
  }
}

}  // namespace

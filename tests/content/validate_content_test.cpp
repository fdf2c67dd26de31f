// The content checks across the tables, the world map and the localized text:
// the game's content passes, broken references are refused with the reason,
// and a broken source stops a real build of the asset tree.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>

#include <nlohmann/json.hpp>

#include "content_test_support.h"
#include "tools/assetc/driver.h"
#include "tools/assetc/validate_content.h"

namespace {

using namespace assetc;
namespace fs = std::filesystem;

// Two fixtures check the content at two depths. The first loads the source tables and world map
// into memory and hands them, whole or deliberately damaged, straight to ValidateContent. The
// second copies the data folder into a temporary tree, edits files there and runs runBuild on it,
// so the checks are met through a full build. In both, messages collect in the fixture's diag, and
// a refusal counts only if the result says so and the text holds the expected reason.
class ValidateContentTest : public ::testing::Test {
 protected:
  void SetUp() override {
    diag.setQuiet(true);
    ASSERT_TRUE(LoadSourceTables(campaign, diag)) << diag.all();
    ASSERT_TRUE(LoadSourceWorldMap(map, diag)) << diag.all();
    // The set of stage fields is derived from the map itself, so each territory starts out with
    // one and a case has to erase an entry to make a field missing.
    for (const WorldTerritory& t : map.territories) fields.insert(t.stage);
  }

  ContentTables campaign;
  WorldMapSource map;
  std::set<int> fields;
  Diagnostics diag;
};

// Returns a reference to the first match, so an assignment through it edits the table passed in.
// It throws when nothing matches, because a case whose row has left the data must fail loudly
// instead of writing past the end.
template <typename Row, typename Pred>
Row& Find(std::vector<Row>& rows, Pred pred) {
  auto it = std::find_if(rows.begin(), rows.end(), pred);
  if (it == rows.end()) throw std::runtime_error("no such row");
  return *it;
}

TEST_F(ValidateContentTest, TheGamesContentPasses) {
  EXPECT_TRUE(ValidateContent(campaign, map, fields, diag)) << diag.all();
  // Warnings are counted separately, since a true result alone would not show them.
  EXPECT_EQ(diag.warningCount(), 0) << diag.all();
}

TEST_F(ValidateContentTest, BrokenReferencesAreRefusedWithTheReason) {
  // Each case pairs an edit, made on copies of the tables and the field set, with a piece of text
  // the diagnostics must then contain; what only labels failures.
  struct Case {
    const char* what;
    std::function<void(ContentTables&, std::set<int>&)> breakIt;
    const char* message;
  };
  // Units have one row per level, so the id alone would not pick a single row. The cases capture
  // this lambda by reference, which works because they run while it is still in scope.
  auto unit = [](ContentTables& t, int id, int level) -> ContentUnit& {
    return Find(t.units, [&](const ContentUnit& u) { return u.uniqID == id && u.level == level; });
  };
  const Case cases[] = {
      {"a reward for a stage the map lacks", [](ContentTables& t, std::set<int>&) { t.rewards[0].stageIndex = 99; },
       "DB_StageReward.csv:2: error: stage 99 is not a territory of the world map"},
      {"a reward card nobody can field", [](ContentTables& t, std::set<int>&) { t.rewards[0].rewardID = 999; },
       "reward unit 999 is not a card of the player's roster"},
      {"a row split by a comma", [&](ContentTables& t, std::set<int>&) { unit(t, 1, 1).columns = 44; },
       "DB_Unit.csv:2: error: the row has 44 fields; unit rows have 43"},
      {"a researched level without its row",
       [&](ContentTables& t, std::set<int>&) {
         // Erasing through a single iterator needs a match, so the source table must keep a level
         // 3 row for unit 5.
         t.units.erase(std::find_if(t.units.begin(), t.units.end(),
                                    [](const ContentUnit& u) { return u.uniqID == 5 && u.level == 3; }));
       },
       "unit 5 has no level 3 row"},
      {"a word that is no define word",
       [&](ContentTables& t, std::set<int>&) { unit(t, 2, 1).defineWords[3] = "leather"; },
       "armorType (8): \"leather\" is not a define word of that column"},
      {"a magic item without its spell",
       [](ContentTables& t, std::set<int>&) {
         // Unit 1 does exist in the table, so this reference fails for pointing at the wrong kind
         // of unit, not at a missing one.
         Find(t.items, [](const ContentItem& i) { return i.uniqID == 40; }).value = 1;
       },
       "a magic item's value names its spell unit; 1 is no spell"},
      {"a description with a number its screen never gives",
       [](ContentTables& t, std::set<int>&) {
         Find(t.items, [](const ContentItem& i) { return i.uniqID == 30; }).description = "식량 %d을 보충합니다.";
       },
       "the description asks for \"d\" but its screen fills in 0 number(s)"},
      {"a top passive level with a price",
       [](ContentTables& t, std::set<int>&) {
         Find(t.items, [](const ContentItem& i) { return i.uniqID == 22 && i.level == 5; }).goldPrice = 10;
       },
       "the last level of a passive item must have no price"},
      {"a tutorial step that never ends",
       [](ContentTables& t, std::set<int>&) {
         // Only the subject changes; the row keeps its command and param, so the complaint is
         // about the pair "select unitlist".
         ContentEvent& e = Find(t.events, [](const ContentEvent& e) { return e.command == "select"; });
         e.subject = "unitlist";
       },
       "select unitlist has no end"},
      {"a tutorial pointing at no territory",
       [](ContentTables& t, std::set<int>&) {
         Find(t.events, [](const ContentEvent& e) { return e.subject == "castle"; }).param = "99";
       },
       "select castle needs the stage index of a territory"},
      {"a text without its translations",
       [&](ContentTables& t, std::set<int>&) { unit(t, 3, 1).description = "번역이 없는 설명"; },
       "\"번역이 없는 설명\" is shown to the player but has no row in data/LocalText.tsv"},
      {"a last level that can still develop",
       [](ContentTables& t, std::set<int>&) {
         // Level 5 is the last row of kind 1, and 0 upgradeMinutes is what marks a level as final;
         // 10 would promise a level that has no row.
         Find(t.castles, [](const ContentCastle& c) { return c.uniqID == 1 && c.level == 5; }).upgradeMinutes = 10;
       },
       "the last level must have upgradeMinutes 0"},
      {"a territory without its field", [](ContentTables&, std::set<int>& f) { f.erase(40); },
       "territory 40 has no stage field (data/map/stagefield/40.json)"},
      {"a base missing at a level",
       [](ContentTables& t, std::set<int>&) {
         // Only level 4 of the base unit goes. Its other levels stay, so a check that merely
         // looked for unit 205 would miss this.
         t.units.erase(std::find_if(t.units.begin(), t.units.end(),
                                    [](const ContentUnit& u) { return u.uniqID == 205 && u.level == 4; }));
       },
       "territory kind 5 level 4 needs its base unit 205"},
  };
  for (const Case& c : cases) {
    // Fresh copies for each case keep one breakage from carrying over into the next.
    ContentTables tables = campaign;
    std::set<int> withFields = fields;
    // Old messages must go, or the text of an earlier case could satisfy the search below. The new
    // object also loses the quiet setting, so it is set again.
    diag = Diagnostics();
    diag.setQuiet(true);
    c.breakIt(tables, withFields);
    EXPECT_FALSE(ValidateContent(tables, map, withFields, diag)) << c.what;
    EXPECT_NE(diag.all().find(c.message), std::string::npos) << c.what << ":\n" << diag.all();
  }
}

// A copy of the game's data sources in a scratch tree, built by assetc itself.
class ContentBuild : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp writes the final name over the X's, so this has to be a writable array and not a
    // pointer to a literal.
    char pattern[] = "/tmp/varnholt-content-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    root_ = pattern;
    fs::create_directories(root_ + "/src");
    // The edits of the tests land in this copy, never in the real sources.
    fs::copy(SourceAssets() + "data", root_ + "/src/data", fs::copy_options::recursive);
    diag.setQuiet(true);
  }
  void TearDown() override {
    // With an error code passed in, a failed removal is ignored instead of throwing out of the
    // teardown.
    std::error_code ec;
    fs::remove_all(root_, ec);
  }
  // Replaces the first occurrence only and fails the test if the text is not found. That assertion
  // leaves just this helper, so the calling test still goes on to build.
  void replaceInSource(const std::string& name, const std::string& from, const std::string& to) {
    const std::string path = root_ + "/src/" + name;
    std::string text = ReadText(path);
    const size_t at = text.find(from);
    ASSERT_NE(at, std::string::npos) << from;
    text.replace(at, from.size(), to);
    // The temporary stream closes at the end of this statement, so the build that follows reads
    // the complete file.
    std::ofstream(path, std::ios::binary) << text;
  }
  int build() {
    BuildOptions options;
    options.sourceRoot = root_ + "/src";
    options.outputRoot = root_ + "/out";
    return runBuild(options, diag);
  }
  std::string root_;
  Diagnostics diag;
};

TEST_F(ContentBuild, TheWholeCampaignBuilds) {
  EXPECT_EQ(build(), 0) << diag.all();
  // One output of each sort stands for the rest: the world map, a stage field and a table.
  EXPECT_TRUE(fs::exists(root_ + "/out/data/map/worldmap.mdt"));
  EXPECT_TRUE(fs::exists(root_ + "/out/data/map/stagefield.m40"));
  EXPECT_TRUE(fs::exists(root_ + "/out/data/DB_Unit.scs"));
}

TEST_F(ContentBuild, ABrokenStageFieldStopsTheBuild) {
  // The first troop of stage 1 becomes a unit type no table has.
  const std::string path = root_ + "/src/data/map/stagefield/1.json";
  nlohmann::json map = nlohmann::json::parse(ReadText(path));
  for (nlohmann::json& layer : map["layers"]) {
    if (layer["name"] != "troops") continue;
    // Properties are a list of name and value entries, so the unit type has to be searched for by
    // name.
    for (nlohmann::json& p : layer["objects"][0]["properties"])
      if (p["name"] == "unitId") p["value"] = 999;
  }
  std::ofstream(path, std::ios::binary) << map.dump(1);
  EXPECT_EQ(build(), 1);
  // The place and the reason are looked for separately, which leaves whatever follows the file
  // name in the message open.
  EXPECT_NE(diag.all().find("data/map/stagefield/1.json:"), std::string::npos) << diag.all();
  EXPECT_NE(diag.all().find("unit type 999 is not in DB_Unit.csv"), std::string::npos) << diag.all();
  // A refused field must not leave an output file behind that could pass for a good one.
  EXPECT_FALSE(fs::exists(root_ + "/out/data/map/stagefield.m1"));
}

TEST_F(ContentBuild, ABrokenTableReferenceStopsTheBuild) {
  replaceInSource("data/DB_StageReward.csv", "\n1,unit,3,", "\n99,unit,3,");
  EXPECT_EQ(build(), 1);
  EXPECT_NE(diag.all().find("DB_StageReward.csv:2: error: stage 99 is not a territory of the world map"),
            std::string::npos)
      << diag.all();
}

}  // namespace

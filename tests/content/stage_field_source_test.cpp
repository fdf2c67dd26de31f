// Stage fields drawn in Tiled: a good one compiles to the game's file and
// decodes back; broken ones are refused with a message that says what and where.

#include <gtest/gtest.h>

#include <functional>
#include <sstream>

#include <nlohmann/json.hpp>

#include "content_test_support.h"
#include "framework/scramble.h"
#include "tools/assetc/module.h"
#include "tools/assetc/stage_field_source.h"

namespace {

using nlohmann::json;
using namespace assetc;

constexpr int kFarm = 2;

// Holds a good map as a JSON document. A test edits that document and then compiles it, while the
// tables and the collected messages stay in the fixture. The test framework builds a new fixture
// for each test, so edits do not leak into the next one.
class StageFieldSourceTest : public ::testing::Test {
 public:  // the case tables break the fixture from lambdas
  void SetUp() override {
    // Many tests provoke errors on purpose; quiet keeps them off the output, while diag.all()
    // still returns them.
    diag.setQuiet(true);
    ASSERT_TRUE(LoadSourceTables(tables, diag)) << diag.all();
    fixture = json::parse(ReadText(TestData("field_small.json")));
  }

  // Compiles `map` (a Tiled document); true when it passed every check.
  bool compile(const json& map, StageFieldFile& out) {
    // The document is written out as text and read again, so an edited map passes through the same
    // reader as a file from disk. A map that cannot be read ends here and never reaches the
    // conversion.
    TiledMap tiled;
    if (!ReadTiledMap("field.json", map.dump(1), diag, tiled)) return false;
    return ConvertStageField("field.json", tiled, tables, kFarm, diag, out);
  }

  // Returns a reference into the fixture, so changes made through it alter the map that gets
  // compiled. It is no longer valid once the fixture is assigned anew. A wrong name throws instead
  // of quietly testing an unchanged map.
  json& layer(const std::string& name) {
    for (json& l : fixture["layers"])
      if (l["name"] == name) return l;
    throw std::runtime_error("no layer " + name);
  }
  json& object(const std::string& layerName, size_t i) { return layer(layerName)["objects"][i]; }
  // Replaces the value of an existing property, since a second entry of the same name would leave
  // two to choose from. A new one gets its Tiled type from the value: "int" for a number, "string"
  // for anything else.
  static void setProperty(json& o, const std::string& name, const json& value) {
    for (json& p : o["properties"])
      if (p["name"] == name) {
        p["value"] = value;
        return;
      }
    o["properties"].push_back({{"name", name}, {"type", value.is_number() ? "int" : "string"}, {"value", value}});
  }

  ContentTables tables;
  Diagnostics diag;
  json fixture;
};

TEST_F(StageFieldSourceTest, AGoodFieldCompilesInTheGamesOrder) {
  StageFieldFile field;
  ASSERT_TRUE(compile(fixture, field)) << diag.all();
  EXPECT_EQ(field.field.bgName, "meadow");
  EXPECT_EQ(field.field.width, 768);
  EXPECT_EQ(field.field.height, 480);
  // One more than the plain division each way: 768 / 24 = 32 and 480 / 16 = 30.
  EXPECT_EQ(field.field.cellsX, 33);
  EXPECT_EQ(field.field.cellsY, 31);

  // Scenery objects, then the collision cells, then the forest cells, each on its cell's centre.
  ASSERT_EQ(field.objects.size(), 5u);
  EXPECT_EQ(field.objects[0].uniqID, 1102);
  EXPECT_EQ(field.objects[0].name, "연못");
  // Column 10 and row 16 in cells of 24 x 16, plus half a cell: (252, 264).
  EXPECT_EQ(field.objects[0].x, 10 * 24 + 12);
  EXPECT_EQ(field.objects[0].y, 16 * 16 + 8);
  EXPECT_EQ(field.objects[1].uniqID, 1101);
  EXPECT_EQ(field.objects[1].x, 18 * 24 + 12);
  for (int i = 2; i < 5; i++) EXPECT_EQ(field.objects[i].uniqID, 1100);

  // Troops in their layer's order (the wave order), then the buildings.
  ASSERT_EQ(field.troops.size(), 7u);
  EXPECT_EQ(field.troops[0].uniqID, 101);
  // Unlike scenery, a troop keeps the exact point where it was drawn and is not moved to a cell's
  // centre.
  EXPECT_EQ(field.troops[0].x, 500);
  EXPECT_EQ(field.troops[0].y, 200);
  EXPECT_EQ(field.troops[2].uniqID, 301);
  EXPECT_EQ(field.troops[2].aiMode, 1);
  const FieldObjectRecord& gate = field.troops[5];
  EXPECT_EQ(gate.uniqID, 1004);
  EXPECT_EQ(gate.dir, 3);
  // A 1 x 3 gate drawn over rows 11 to 13 stands on the middle row.
  EXPECT_EQ(gate.x, 22 * 24 + 12);
  EXPECT_EQ(gate.y, 12 * 16 + 8);
  EXPECT_EQ(field.troops[6].dir, 1);
  for (const FieldObjectRecord& r : field.troops) EXPECT_EQ(r.kind, 2);
}

// Tiled keeps a tile object's bottom-left corner: a pond inserted as a tile
// still covers the cells its picture shows.
TEST_F(StageFieldSourceTest, ATileObjectCountsFromItsTopLeftCell) {
  json& pond = object("scenery", 0);
  pond["gid"] = 1;
  // Moving y down by the height names the bottom-left corner of the same picture, so the pond must
  // land on row 16 as before. Read as a top-left corner, it would end up one pond height too low.
  pond["y"] = pond["y"].get<double>() + pond["height"].get<double>();
  StageFieldFile field;
  ASSERT_TRUE(compile(fixture, field)) << diag.all();
  ASSERT_FALSE(field.objects.empty());
  EXPECT_EQ(field.objects[0].uniqID, 1102);
  EXPECT_EQ(field.objects[0].y, 16 * 16 + 8);
}

// Goes through both readers: first the plain bytes through DecodeStageField, then the scrambled
// form through the module that the command line uses.
TEST_F(StageFieldSourceTest, TheFileDecodesToWhatWasCompiled) {
  StageFieldFile field;
  ASSERT_TRUE(compile(fixture, field)) << diag.all();
  std::vector<uint8_t> bytes = EncodeStageField(field);
  // Header, field record, two lists of 72-byte records with their lengths.
  EXPECT_EQ(bytes.size(), 4u + 4 + 64 + 4 + 5 * 76 + 4 + 7 * 76);
  StageFieldFile back;
  std::string why;
  ASSERT_TRUE(DecodeStageField(bytes, back, why)) << why;
  EXPECT_EQ(back.field.bgName, field.field.bgName);
  ASSERT_EQ(back.objects.size(), field.objects.size());
  ASSERT_EQ(back.troops.size(), field.troops.size());
  for (size_t i = 0; i < field.troops.size(); i++) {
    EXPECT_EQ(back.troops[i].uniqID, field.troops[i].uniqID);
    EXPECT_EQ(back.troops[i].x, field.troops[i].x);
    EXPECT_EQ(back.troops[i].dir, field.troops[i].dir);
  }
  // `assetc decode` of the packaged (scrambled) form prints it.
  ScrambleBytes(bytes.data(), static_cast<int32_t>(bytes.size()), 0);
  const Module* kind = findModule("stagefield");
  ASSERT_NE(kind, nullptr);
  // The module recognises its files by path, with the territory's number as the extension.
  ASSERT_TRUE(kind->decodes("data/map/stagefield.m12"));
  std::ostringstream text;
  ASSERT_EQ(kind->decode("stagefield.m12", bytes, text, diag), 0);
  EXPECT_NE(text.str().find("field \"meadow\" 768 x 480 (33 x 31 cells)"), std::string::npos) << text.str();
  // The gate from the first test: 22 * 24 + 12 = 540 and 12 * 16 + 8 = 200.
  EXPECT_NE(text.str().find("1004 at (540, 200) dir 3"), std::string::npos) << text.str();
}

// Each case breaks one thing in the good map and names a part of the message it must cause. A
// refusal for some other reason fails too, so rewording a message in the compiler means changing
// it here.
TEST_F(StageFieldSourceTest, BrokenFieldsAreRefusedWithTheReason) {
  struct Case {
    const char* what;
    std::function<void(StageFieldSourceTest&)> breakIt;
    const char* message;
  };
  const Case cases[] = {
      {"a unit type no table has", [](StageFieldSourceTest& t) { setProperty(t.object("troops", 0), "unitId", 999); },
       "unit type 999 is not in DB_Unit.csv"},
      {"a troop on a rock",
       [](StageFieldSourceTest& t) {
         // A few points inside the cell: 437 / 24 is column 18 and 325 / 16 is row 20, the cell
         // the message must name.
         t.object("troops", 0)["x"] = 18 * 24 + 5;
         t.object("troops", 0)["y"] = 20 * 16 + 5;
       },
       "stands on the blocked cell (18, 20): 바위"},
      {"a troop in the border rows", [](StageFieldSourceTest& t) { t.object("troops", 1)["y"] = 40; },
       "the field's border"},
      {"a troop outside the field", [](StageFieldSourceTest& t) { t.object("troops", 1)["x"] = 900; },
       "lies outside the field"},
      {"a troop left of the battle line", [](StageFieldSourceTest& t) { t.object("troops", 1)["x"] = 200; },
       "left of the battle line"},
      {"the player's soldier among the enemies",
       [](StageFieldSourceTest& t) { setProperty(t.object("troops", 0), "unitId", 1); }, "is the player's"},
      {"a wall on a rock",
       [](StageFieldSourceTest& t) {
         // A building is placed by its corner, so this one starts exactly on the rock's cell.
         t.object("buildings", 1)["x"] = 18 * 24;
         t.object("buildings", 1)["y"] = 20 * 16;
       },
       "cannot stand there: cell (18, 20) is taken by 바위"},
      {"a pond over the camp",
       [](StageFieldSourceTest& t) {
         // Column 1, row 14: the map does not have to show the camp for its cells to be kept free.
         t.object("scenery", 0)["x"] = 24;
         t.object("scenery", 0)["y"] = 14 * 16;
       },
       "the player's camp (unit 204) at the left edge needs cells"},
      {"a gate turned a fifth way", [](StageFieldSourceTest& t) { setProperty(t.object("buildings", 2), "dir", 5); },
       "is not a shape of"},
      {"an object id no castle row has",
       [](StageFieldSourceTest& t) { setProperty(t.object("scenery", 0), "castleId", 7777); },
       "castle id 7777 has no level-0 row"},
      {"cells of another size", [](StageFieldSourceTest& t) { t.fixture["tilewidth"] = 32; },
       "tiles must be 24 x 16"},
      {"no background", [](StageFieldSourceTest& t) { t.fixture["properties"] = json::array(); },
       "\"background\""},
  };
  // Kept aside because every case damages the fixture; without the copy the faults would pile up.
  const json good = fixture;
  for (const Case& c : cases) {
    fixture = good;
    // Messages add up in diag, so an old one could satisfy the next case's search. The new object
    // starts out without the quiet setting, which is why it is set again.
    diag = Diagnostics();
    diag.setQuiet(true);
    c.breakIt(*this);
    StageFieldFile field;
    EXPECT_FALSE(compile(fixture, field)) << c.what;
    EXPECT_NE(diag.all().find(c.message), std::string::npos) << c.what << ":\n" << diag.all();
    // The message must also name the map's file, so that whoever drew it knows which one to open.
    EXPECT_NE(diag.all().find("field.json"), std::string::npos) << c.what;
  }
}

}  // namespace

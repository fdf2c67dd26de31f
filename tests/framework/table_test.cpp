// The table grid: the parser's edge cases, the loaders and their fallbacks.

#include <cstring>

#include "framework/table.h"
#include "tests/framework/storage_fixture.h"

namespace {

using Table = StorageTest;

// Feeds small texts to the table parser and checks the one shared grid it fills. Each load
// replaces the whole grid, and the GetTable calls read it back by line and field, so the tests
// load first and query afterwards. The loader tests put packaged, saved or plain files in place
// and check which source ends up in the grid, and that a failed load leaves the earlier contents.
void parse(const std::string& text, char separator = ',') {
  ParseTable(reinterpret_cast<const uint8_t*>(text.data()), static_cast<int32_t>(text.size()), separator, "test");
}

TEST_F(Table, TwoLinesEndedByLineFeedsCountThreeLines) {
  // The line feed at the end opens a third, empty line, hence 3 lines. GetTableRow gives the
  // highest field index, not a count: two fields give 1.
  parse("a,b\n1,2\n");
  EXPECT_EQ(GetTableCol(), 3);
  EXPECT_EQ(GetTableRow(), 1);
  EXPECT_STREQ(GetTableStr(1, 1), "2");
  EXPECT_STREQ(GetTableStr(2, 0), "");
}

TEST_F(Table, EmptyFieldsAndTrailingSeparator) {
  parse("x,,y\nz,");
  EXPECT_STREQ(GetTableStr(0, 0), "x");
  EXPECT_STREQ(GetTableStr(0, 1), "");
  EXPECT_STREQ(GetTableStr(0, 2), "y");
  parse("x,y,");
  EXPECT_EQ(GetTableRow(), 2) << "the empty last field counts";
}

TEST_F(Table, BackslashNIsALineBreakOtherBackslashesStay) {
  // In the parsed text the third field is e, two backslashes and n. The first backslash is
  // followed by another backslash and stays; the second pairs with the n and becomes the line
  // break.
  parse("a\\nb,c\\td,e\\\\n,end\\");
  EXPECT_STREQ(GetTableStr(0, 0), "a\nb");
  EXPECT_STREQ(GetTableStr(0, 1), "c\\td");
  EXPECT_STREQ(GetTableStr(0, 2), "e\\\n");
  EXPECT_STREQ(GetTableStr(0, 3), "end\\");
}

TEST_F(Table, CarriageReturnsAndQuotesAreKept) {
  parse("\"a\",b\r\n");
  EXPECT_STREQ(GetTableStr(0, 0), "\"a\"");
  EXPECT_STREQ(GetTableStr(0, 1), "b\r");
}

TEST_F(Table, TabSeparatorLeavesCommasInTheText) {
  parse("k\ta,b\n", '\t');
  EXPECT_STREQ(GetTableStr(0, 1), "a,b");
}

struct NumberCase {
  const char* text;
  int32_t integer;
  float real;
};

// Conversion stops at the first character that is not part of the number, so "12abc" gives 12.
// Integers beyond 32 bits stick at the nearest limit, while the float reading keeps the magnitude.
TEST_F(Table, NumbersConvertLikeAtoiAndStrtod) {
  const NumberCase cases[] = {
      {"12abc", 12, 12.0f}, {"", 0, 0.0f},         {" -5", -5, -5.0f},
      {"0.25", 0, 0.25f},   {"abc", 0, 0.0f},      {"+7", 7, 7.0f},
      {"99999999999", INT32_MAX, 99999999999.0f}, {"-99999999999", INT32_MIN, -99999999999.0f},
  };
  for (const NumberCase& c : cases) {
    parse(c.text);
    EXPECT_EQ(GetTableInt(0, 0), c.integer) << c.text;
    EXPECT_FLOAT_EQ(GetTableFloat(0, 0), c.real) << c.text;
  }
}

TEST_F(Table, UnreachedCellsReadEmptyAfterALoad) {
  parse("a,b,c,d\n1,2,3,4\n");
  parse("q");
  EXPECT_STREQ(GetTableStr(1, 3), "");
  EXPECT_EQ(GetTableInt(1, 3), 0);
  EXPECT_FLOAT_EQ(GetTableFloat(511, 63), 0.0f);
}

TEST_F(Table, OutOfGridQueriesAreSafe) {
  parse("a");
  EXPECT_STREQ(GetTableStr(512, 0), "");
  EXPECT_STREQ(GetTableStr(0, 64), "");
  EXPECT_EQ(GetTableInt(-1, 0), 0);
  EXPECT_FLOAT_EQ(GetTableFloat(0, -1), 0.0f);
  EXPECT_TRUE(logged("outside the table"));
}

TEST_F(Table, TextPastTheGridIsDroppedAndTheCountsStayInside) {
  std::string text;
  for (int i = 0; i < 600; ++i) text += std::to_string(i) + "\n";
  text += std::string(70, ',') + "last";
  parse(text);
  EXPECT_EQ(GetTableCol(), kTableLines);
  EXPECT_EQ(GetTableRow(), kTableFields - 1);
  EXPECT_STREQ(GetTableStr(511, 0), "511");
  EXPECT_TRUE(logged("the rest is dropped"));

  // The field after the 64th comma has index 64, one too many, so the "b" is dropped and field 63
  // is the empty one before it.
  std::string wide(64, ',');
  parse("a" + wide + "b");
  EXPECT_STREQ(GetTableStr(0, 63), "");
  EXPECT_EQ(GetTableRow(), 63);
}

TEST_F(Table, PackagedScrambledTableLoads) {
  const auto csv = readBytes(testData("units.csv"));
  writeScrambledAsset("data/DB_Test.scs", std::string(csv.begin(), csv.end()));
  EXPECT_EQ(LoadTableSCRes("data/DB_Test.scs"), 1);
  EXPECT_TRUE(logged("LoadTableSCRes : Exist resource!"));
  EXPECT_EQ(GetTableCol(), 5);
  EXPECT_EQ(GetTableRow(), 3);
  EXPECT_STREQ(GetTableStr(1, 1), "Knight");
  EXPECT_STREQ(GetTableStr(2, 1), "Archer\nof the north");
  EXPECT_EQ(GetTableInt(3, 2), -7);
  EXPECT_FLOAT_EQ(GetTableFloat(2, 3), 2.25f);
}

TEST_F(Table, MissingPackagedTableLeavesTheGrid) {
  parse("kept");
  EXPECT_EQ(LoadTableSCRes("data/DB_None.scs"), 0);
  EXPECT_TRUE(logged(">> Fail! LoadTableSCRes : No resource!"));
  EXPECT_STREQ(GetTableStr(0, 0), "kept");
}

TEST_F(Table, SavedTableWinsOverThePackagedOne) {
  writeScrambledAsset("DB_Test.scs", "packaged");
  const int32_t handle = SCFileOpen("DB_Test.scs", 1);
  // The length 7 covers "saved,1" without a terminator.
  SCFileWrite(handle, "saved,1", 7);
  SCFileClose(handle);
  EXPECT_EQ(LoadTableSCFile("DB_Test.scs"), 1);
  EXPECT_STREQ(GetTableStr(0, 0), "saved");
}

TEST_F(Table, NoSavedTableFallsBackToThePackagedOne) {
  writeScrambledAsset("DB_Test.scs", "packaged");
  writeText(writablePath("DB_Empty.scs"), "");
  EXPECT_EQ(LoadTableSCFile("DB_Test.scs"), 1);
  EXPECT_TRUE(logged(">> Fail! LoadTableSCFile : No save file!"));
  EXPECT_STREQ(GetTableStr(0, 0), "packaged");
  EXPECT_EQ(LoadTableSCFile("DB_Empty.scs"), 0) << "empty save, no packaged table either";
}

TEST_F(Table, PlainLoadersIgnoreMissingAssets) {
  writeText(assetPath("plain.csv"), "p,q");
  writeText(assetPath("plain.tsv"), "p\tq,r");
  LoadTable("plain.csv");
  EXPECT_STREQ(GetTableStr(0, 1), "q");
  LoadTableText("plain.tsv");
  EXPECT_STREQ(GetTableStr(0, 1), "q,r");
  LoadTable("missing.csv");
  LoadTableText("missing.tsv");
  EXPECT_STREQ(GetTableStr(0, 1), "q,r");
  EXPECT_EQ(LoadPlainTable("missing.tsv", '\t'), 0);
  EXPECT_STREQ(GetTableStr(0, 1), "q,r");
  EXPECT_EQ(LoadPlainTable("plain.csv", ','), 1);
  EXPECT_STREQ(GetTableStr(0, 1), "q");
}

TEST_F(Table, ConvertResToSCFileScramblesTheStoredBytes) {
  writeText(assetPath("plain.csv"), "a,b\n");
  // No packaged copy.scs exists, so the load that follows can succeed only from the converted file
  // in the writable directory.
  EXPECT_EQ(ConvertResToSCFile("plain.csv", "copy.scs"), 1);
  EXPECT_EQ(LoadTableSCFile("copy.scs"), 1);
  EXPECT_STREQ(GetTableStr(0, 1), "b");
  EXPECT_EQ(ConvertResToSCFile("missing.csv", "copy.scs"), 0);
  EXPECT_TRUE(logged(">> Fail! ConvertResToSCFile : No resource!"));
  EXPECT_EQ(ConvertResToSCFile("plain.csv", "../outside.scs"), 0);
}

}  // namespace

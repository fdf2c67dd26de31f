// assetc's reading of the table text format: the game's split, with positions.

#include "tools/assetc/text_table.h"
#include "tests/tools/tools_fixture.h"

namespace {

// Returns the table even when the scan fails, so a test can look at the cells of faulty text.
// Callers that need the result pass a pointer for it.
assetc::TextTable scan(const std::string& text, char separator, assetc::Diagnostics& diag, bool* ok = nullptr) {
  assetc::TextTable table;
  const std::vector<uint8_t> bytes(text.begin(), text.end());
  const bool result = assetc::scanTextTable("t.csv", bytes, separator, diag, table);
  if (ok) *ok = result;
  return table;
}

TEST(TextTable, SplitsLikeTheGame) {
  assetc::Diagnostics diag;
  diag.setQuiet(true);
  const auto table = scan("a,b\nx,,y\\nz\n", ',', diag);
  ASSERT_EQ(table.lines.size(), 3u);
  EXPECT_TRUE(table.finalLineFeed);
  EXPECT_EQ(table.lines[1].cells.size(), 3u);
  EXPECT_EQ(table.lines[1].cells[2].text, "y\nz");
  EXPECT_EQ(table.lines[1].cells[2].column, 4);
  EXPECT_EQ(diag.errorCount(), 0);
}

TEST(TextTable, ColumnsCountCharactersNotBytes) {
  assetc::Diagnostics diag;
  diag.setQuiet(true);
  // The two Korean characters take six bytes but columns 1 and 2, so the comma is at 3, x at 4 and
  // the carriage return at 5.
  const auto table = scan("골드,x\r\n", ',', diag);
  EXPECT_EQ(table.lines[0].cells[1].column, 4);
  EXPECT_EQ(diag.last(), "t.csv:1:5: error: carriage return: the game keeps it in the cell; save the file with LF line ends");
}

struct FaultCase {
  const char* what;
  std::string text;
  const char* message;  // start of the expected diagnostic
};

TEST(TextTable, FaultsAreReportedAtTheirPosition) {
  std::string tooManyLines;
  for (int i = 0; i < 512; ++i) tooManyLines += "r\n";
  tooManyLines += "extra";
  // The explicit length keeps the text after the NUL, where a plain literal would end. Byte C3
  // needs a continuation byte and "(" is none, so the fault is placed at C3. One x and 64 commas
  // make 65 fields, the last of them empty at column 66.
  const FaultCase cases[] = {
      {"CR", "a,b\r\nc", "t.csv:1:4: error: carriage return"},
      {"NUL", std::string("a,\0b", 4), "t.csv:1:3: error: NUL byte"},
      {"bad UTF-8", "ok\n\xC3(", "t.csv:2:1: error: invalid UTF-8"},
      {"65 fields", "x" + std::string(64, ','), "t.csv:1:66: error: field 65"},
      {"513 lines", tooManyLines, "t.csv:513:1: error: more than 512 lines"},
  };
  for (const FaultCase& c : cases) {
    assetc::Diagnostics diag;
    diag.setQuiet(true);
    // Starts at the opposite of the expected result, so the scan has to set it.
    bool ok = true;
    scan(c.text, ',', diag, &ok);
    EXPECT_FALSE(ok) << c.what;
    // Searching backwards from position 0 can match only at the start, which makes this a prefix
    // test.
    EXPECT_EQ(diag.last().rfind(c.message, 0), 0u) << c.what << ": " << diag.last();
  }
}

TEST(TextTable, LineFeedAfterThe512thLineIsAllowed) {
  std::string text;
  for (int i = 0; i < 512; ++i) text += "r\n";
  assetc::Diagnostics diag;
  diag.setQuiet(true);
  bool ok = false;
  scan(text, ',', diag, &ok);
  EXPECT_TRUE(ok) << diag.all();
}

TEST(TextTable, SixtyFourFieldsAreAllowed) {
  assetc::Diagnostics diag;
  diag.setQuiet(true);
  bool ok = false;
  // 63 separators make 64 fields, the largest number accepted.
  scan("x" + std::string(63, ','), ',', diag, &ok);
  EXPECT_TRUE(ok);
}

}  // namespace

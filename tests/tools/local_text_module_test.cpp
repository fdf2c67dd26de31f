// Kind "localtext": the checks that keep every translation showable.

#include "tools/assetc/local_text_check.h"
#include "tests/tools/tools_fixture.h"

namespace {

using LocalTextKind = AssetcTest;

const char* const kHeader = "key\tKorean\tEnglish\tJapanese\tTraditional Chinese\tSimplified Chinese\n";

// Width, precision and length are skipped, and %i counts as "d". "%%" is consumed as a pair, so
// the d in "%%d" is plain text. The percent in "50% off" starts no placeholder, although printf
// would read "% o" as a conversion.
TEST(LocalTextPlaceholders, SequenceByTypeAndOrder) {
  const std::pair<const char*, const char*> cases[] = {
      {"레벨 %d", "d"},        {"%s 연구", "s"},      {"%d/%d", "dd"},     {"%5d%%", "d"},
      {"50% off", ""},         {"%02d:%s", "ds"},     {"%.2f", "f"},       {"%i %ld", "dd"},
      {"끝에 %", ""},          {"%%d", ""},
  };
  for (const auto& [text, sequence] : cases) EXPECT_EQ(assetc::placeholderSequence(text), sequence) << text;
}

TEST_F(LocalTextKind, GoodFileIsCopiedUnchanged) {
  const std::string text = std::string(kHeader) + "레벨 %d\t레벨 %d\tLevel %d\tレベル%d\t等級 %d\t等级 %d\n";
  writeSource("data/LocalText.tsv", text);
  ASSERT_EQ(build(), 0) << diag.all();
  const auto out = readOutput("data/LocalText.tsv");
  EXPECT_EQ(std::string(out.begin(), out.end()), text);
}

// The message is a part of the expected diagnostic, starting at its line and column.
struct RowFault {
  const char* what;
  std::string row;
  const char* message;
};

// Columns count characters, and a tab counts as one. In "k, 한, E, J, H" the cells start at 1, 3,
// 5, 7 and 9; a missing column is reported at the last cell present, hence 2:9. With seven columns
// the surplus X stands at 13. An empty cell is reported where its text would begin, as with the
// English one at 5.
TEST_F(LocalTextKind, FaultyRowsStopTheBuild) {
  const RowFault cases[] = {
      {"five columns", "k\t한\tE\tJ\tH\n", ":2:9: error: row lacks the Simplified Chinese column"},
      {"seven columns", "k\t한\tE\tJ\tH\tS\tX\n", ":2:13: error: 7 columns"},
      {"empty text", "k\t한\t\tJ\tH\tS\n", ":2:5: error: empty English text"},
      {"swapped placeholders", "k\t%d %s\t%s %d\tJ %d %s\t%d %s\t%d %s\n",
       ":2:9: error: English placeholders \"sd\" differ from Korean \"ds\""},
      {"missing placeholder", "k\t%d 분\t%d min\t分\t%d 分鐘\t%d 分钟\n", ":2:15: error: Japanese placeholders"},
      {"empty line", "\n", ":2:1: error: row lacks the Korean column"},
  };
  for (const RowFault& c : cases) {
    assetc::Diagnostics local;
    local.setQuiet(true);
    assetc::TextTable table;
    // A valid row follows the faulty one, so the check must return -1 even though the table ends
    // well.
    const std::string text = std::string(kHeader) + c.row + "ok\t한\tE\tJ\tH\tS\n";
    // Scanning and checking directly needs no files. The scan must come first, since it fills the
    // table that the check reads.
    assetc::scanTextTable("LocalText.tsv", std::vector<uint8_t>(text.begin(), text.end()), '\t', local, table);
    EXPECT_EQ(assetc::checkLocalText("LocalText.tsv", table, local), -1) << c.what;
    EXPECT_NE(local.all().find(c.message), std::string::npos) << c.what << ": " << local.all();
  }
}

TEST_F(LocalTextKind, RepeatedKeyIsAnError) {
  writeSource("data/LocalText.tsv", std::string(kHeader) + "예\t예\tYes\tはい\t是\t是\n예\t예\tOK\tはい\t是\t是\n");
  EXPECT_EQ(build(), 1);
  EXPECT_NE(diag.all().find(":3:1: error: key already matches line 2"), std::string::npos) << diag.all();
  EXPECT_FALSE(std::filesystem::exists(output() + "/data/LocalText.tsv"));
}

// The lookup tries the key and the Korean text of each row in turn, so a key
// that is an earlier row's Korean text never reaches its own row.
TEST(LocalTextKindRows, KeyAnsweredByAnEarlierRowIsAnError) {
  const std::pair<std::string, int> cases[] = {
      {"Login user\t로그인\tE\tJ\tH\tS\n로그인\t로그인 2\tE\tJ\tH\tS\n", -1},
      {"예\t예\tYes\tはい\t是\t是\n", 0},                                  // key equal to its own Korean
      {"ok\t확인\tOK\tOK\t確定\t确定\nconfirm\t확인\tConfirm\t確認\t確認\t确认\n", 0},  // shared Korean
  };
  for (const auto& [rows, result] : cases) {
    assetc::Diagnostics diag;
    diag.setQuiet(true);
    assetc::TextTable table;
    const std::string text = std::string(kHeader) + rows;
    assetc::scanTextTable("LocalText.tsv", std::vector<uint8_t>(text.begin(), text.end()), '\t', diag, table);
    EXPECT_EQ(assetc::checkLocalText("LocalText.tsv", table, diag), result) << rows << diag.all();
    if (result != 0) {
      EXPECT_NE(diag.all().find(":3:1: error: key already matches line 2"), std::string::npos) << diag.all();
    }
  }
}

TEST_F(LocalTextKind, MoreThan511RowsStopTheBuild) {
  std::string text = kHeader;
  for (int i = 0; i < 511; ++i) text += "k" + std::to_string(i) + "\t한\tE\tJ\tH\tS\n";
  writeSource("data/LocalText.tsv", text);
  EXPECT_EQ(build(), 0) << "511 rows fit" << diag.all();
  writeSource("data/LocalText.tsv", text + "k511\t한\tE\tJ\tH\tS\n");
  EXPECT_EQ(build(), 1);
  EXPECT_NE(diag.all().find(":513:1: error: more than 512 lines"), std::string::npos) << diag.all();
}

// The header is well formed here; what fails is a table without a single row.
TEST_F(LocalTextKind, HeaderAloneIsAnError) {
  writeSource("data/LocalText.tsv", kHeader);
  EXPECT_EQ(build(), 1);
  EXPECT_NE(diag.all().find("no entries"), std::string::npos);
}

// The game's own table passes the same checks the build applies.
TEST(LocalTextKindPackaged, GameTablePassesTheChecks) {
  const char* data = std::getenv("VARNHOLT_TEST_DATA");
  // Without the variable there is no path to the real table, so the test is skipped instead of
  // failing.
  if (!data) GTEST_SKIP() << "VARNHOLT_TEST_DATA is not set";
  const std::string path = std::string(data) + "/../../assets/data/LocalText.tsv";
  std::ifstream in(path, std::ios::binary);
  ASSERT_TRUE(in) << path;
  const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  assetc::Diagnostics diag;
  assetc::TextTable table;
  // Asserted because the check below is only meaningful on a completely scanned table.
  ASSERT_TRUE(assetc::scanTextTable(path, bytes, '\t', diag, table));
  EXPECT_EQ(assetc::checkLocalText(path, table, diag), 0);
}

}  // namespace

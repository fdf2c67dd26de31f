// Localized text: lookups by key and by Korean text in every language, the
// fallbacks, and the packaged table itself.

#include <cstdlib>

#include "framework/local_text.h"
#include "framework/platform/platform.h"
#include "framework/table.h"
#include "presentation/stage.h"
#include "tests/framework/storage_fixture.h"

namespace {

// The table lives in globals that outlast a test, so the loaded flag and the entry count are
// cleared before and after each one. The base SetUp runs first because it creates the asset root
// that openFixture writes into, and the base TearDown runs last.
class LocalText : public StorageTest {
 protected:
  void SetUp() override {
    StorageTest::SetUp();
    _isLocalText = 0;
    _localTextNum = 0;
    savedLanguage_ = mg.language;
  }
  void TearDown() override {
    _isLocalText = 0;
    _localTextNum = 0;
    mg.language = savedLanguage_;
    StorageTest::TearDown();
  }
  // Copies the test table into this test's own asset root, where M_OpenLocalText finds it under
  // its relative name. Loading also overwrites mg.language with the platform's code, so a test
  // must choose its language after this call.
  void openFixture() {
    const auto bytes = readBytes(testData("LocalText.tsv"));
    writeBytes(assetPath("data/LocalText.tsv"), bytes);
    M_OpenLocalText("data/LocalText.tsv");
  }

 private:
  int32_t savedLanguage_ = 0;
};

// One language code with the texts expected for two rows: login for the row with key "Login user",
// yes for the row whose Korean text is "예".
struct LanguageCase {
  int language;
  const char* login;
  const char* yes;
};

TEST_F(LocalText, KeyAndKoreanTextGiveTheCurrentLanguage) {
  openFixture();
  ASSERT_EQ(_isLocalText, 1);
  ASSERT_EQ(_localTextNum, 4) << "three rows and the empty line after the last line feed";
  // Codes 0 to 4 have a column each. The codes 7 and -1 lie outside that range and are expected to
  // give the English column.
  const LanguageCase cases[] = {
      {0, "로그인 사용자: %s", "예"},    {1, "Logged in as %s", "Yes"}, {2, "ログインユーザー：%s", "はい"},
      {3, "登入使用者：%s", "是"},       {4, "登录用户：%s", "是"},    {7, "Logged in as %s", "Yes"},
      {-1, "Logged in as %s", "Yes"},
  };
  for (const LanguageCase& c : cases) {
    mg.language = c.language;
    EXPECT_STREQ(M_GetLocalString("Login user"), c.login) << "language " << c.language;
    EXPECT_STREQ(M_GetLocalString("로그인 사용자: %s"), c.login) << "by Korean, language " << c.language;
    EXPECT_STREQ(M_GetLocalString("예"), c.yes) << "language " << c.language;
  }
}

TEST_F(LocalText, UnknownTextComesBackUnchangedInEveryLanguage) {
  openFixture();
  const char* text = "없는 문장";
  for (int language = 0; language <= 4; ++language) {
    mg.language = language;
    // Both sides are char pointers, so this compares addresses: the caller gets its own string
    // back, not a copy.
    EXPECT_EQ(M_GetLocalString(text), text);
  }
  mg.language = 2;
  EXPECT_STREQ(M_GetLocalString("login user"), "login user") << "matching is case-sensitive";
  EXPECT_STREQ(M_GetLocalString("예 "), "예 ") << "no trimming";
}

TEST_F(LocalText, NullEmptyAndSpaceGiveASpace) {
  // Null gives a space even before a table is loaded. An empty string gives a space once a table
  // is loaded, but comes back empty before that.
  EXPECT_STREQ(M_GetLocalString(nullptr), " ");
  openFixture();
  // The line feed at the end of the file leaves a fourth entry with an empty key, which an
  // ordinary search for "" would match.
  EXPECT_STREQ(M_GetLocalString(""), " ") << "not the empty last entry";
  EXPECT_STREQ(M_GetLocalString(" "), " ");
}

TEST_F(LocalText, BeforeLoadingTextIsReturnedAsWritten) {
  const char* text = "골드가 부족합니다.";
  EXPECT_EQ(M_GetLocalString(text), text);
  EXPECT_STREQ(M_GetLocalString(""), "");
}

TEST_F(LocalText, LoadingTakesThePlatformLanguage) {
  // Set beforehand so that a load which left the language alone would show up, unless the
  // platform's own code is 4.
  mg.language = 4;
  openFixture();
  EXPECT_EQ(mg.language, M_GetLanguageCode());
}

TEST_F(LocalText, MissingFileLoadsNothingEvenWithATableInTheGrid) {
  const std::string other = "id\tname\n1\tKnight\n";
  // Leaves an unrelated table in the grid that the loader also uses. A load that went on after
  // failing to read its file would take these rows as texts, and looking up "1" would no longer
  // give "1".
  ParseTable(reinterpret_cast<const uint8_t*>(other.data()), static_cast<int32_t>(other.size()), '\t', "other");
  M_OpenLocalText("data/LocalText.tsv");
  EXPECT_EQ(_isLocalText, 0);
  EXPECT_EQ(_localTextNum, 0);
  EXPECT_TRUE(logged(">> Fail! M_OpenLocalText"));
  EXPECT_STREQ(M_GetLocalString("1"), "1");
}

TEST_F(LocalText, HeaderOnlyFileLoadsNothing) {
  // There is no line feed after the header, so no further line exists. With one, the empty
  // remainder would count as an entry, as it does in the test table.
  writeText(assetPath("data/LocalText.tsv"), "key\tKorean\tEnglish\tJapanese\tTrad\tSimpl");
  M_OpenLocalText("data/LocalText.tsv");
  EXPECT_EQ(_isLocalText, 0);
}

TEST_F(LocalText, FontFollowsTheLanguage) {
  // Korean and English share one font, and the unlisted code 9 gets that font too.
  const std::pair<int, const char*> cases[] = {
      {0, "font/NanumGothicExtraBold.ttf"}, {1, "font/NanumGothicExtraBold.ttf"}, {2, "font/msgothic.ttf"},
      {3, "font/china_bun.ttf"},           {4, "font/china_gan.ttf"},           {9, "font/NanumGothicExtraBold.ttf"},
  };
  for (const auto& [language, font] : cases) {
    mg.language = language;
    EXPECT_STREQ(M_SetLocalFont(0), font) << language;
  }
}

// Every row of the game's own table answers by key and by Korean text in all
// five languages with its own column, so no row is hidden behind an earlier one.
TEST_F(LocalText, PackagedTableAnswersEveryRowInEveryLanguage) {
  const char* assets = std::getenv("VARNHOLT_ASSETS");
  if (!assets) GTEST_SKIP() << "VARNHOLT_ASSETS is not set";
  const auto bytes = readBytes(std::string(assets) + "/data/LocalText.tsv");
  ASSERT_FALSE(bytes.empty());
  writeBytes(assetPath("data/LocalText.tsv"), bytes);
  M_OpenLocalText("data/LocalText.tsv");
  ASSERT_EQ(_isLocalText, 1);
  // Keeps the loop below from passing on a table that is nearly empty.
  ASSERT_GT(_localTextNum, 50);
  // The order must match the language codes 0 to 4, because the language indexes this array.
  const std::string* columns[] = {_localTextKor, _localTextEn, _localTextJp, _localTextZh_Hant, _localTextZh};
  for (int32_t i = 0; i < _localTextNum; ++i) {
    if (_localText[i].empty()) continue;  // the line after the final line feed
    for (int language = 0; language <= 4; ++language) {
      mg.language = language;
      EXPECT_EQ(M_GetLocalString(_localText[i].c_str()), columns[language][i]) << _localText[i];
      EXPECT_EQ(M_GetLocalString(_localTextKor[i].c_str()), columns[language][i]) << _localTextKor[i];
    }
  }
}

}  // namespace

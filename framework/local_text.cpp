/*
 * Loads a tab-separated table into parallel arrays, where one index means the same row in each,
 * and finds a translation by searching the keys and Korean texts in order. mg.language chooses
 * both the array that answers and the font file. Until a load has succeeded, lookups hand their
 * text back unchanged.
 */
#include "framework/local_text.h"

#include <cstring>

#include "framework/log.h"
#include "framework/platform/platform.h"
#include "framework/table.h"
#include "presentation/stage.h"

std::string _localText[kLocalTextMax];
std::string _localTextKor[kLocalTextMax];
std::string _localTextEn[kLocalTextMax];
std::string _localTextJp[kLocalTextMax];
std::string _localTextZh_Hant[kLocalTextMax];
std::string _localTextZh[kLocalTextMax];
int32_t _localTextNum;
uint8_t _isLocalText;

namespace {

const std::string* tableOfLanguage(int language) {
  switch (language) {
    case LANGUAGE_KOREAN: return _localTextKor;
    case LANGUAGE_JAPANESE: return _localTextJp;
    case LANGUAGE_CHINESE_TRADITIONAL: return _localTextZh_Hant;
    case LANGUAGE_CHINESE_SIMPLIFIED: return _localTextZh;
    default: return _localTextEn;
  }
}

}  // namespace

void M_OpenLocalText(const char* fileName) {
  // Cleared before loading, so a failed reload leaves no rows to match.
  _localTextNum = 0;
  // Not LoadTableText: a missing file must not be mistaken for whatever table
  // the grid held before.
  if (!LoadPlainTable(fileName, '\t')) {
    MLog1(">> Fail! M_OpenLocalText : No resource! %s", fileName ? fileName : "");
    return;
  }
  const int32_t lines = GetTableCol();
  // A table with nothing but its header leaves the language and the loaded flag as they were.
  if (lines < 2) return;

  for (int32_t line = 1; line < lines && _localTextNum < kLocalTextMax; ++line) {
    // Row 0 is the header, so row 1 fills entry 0. Rows beyond kLocalTextMax are ignored.
    const int32_t entry = line - 1;
    _localText[entry] = GetTableStr(line, 0);
    _localTextKor[entry] = GetTableStr(line, 1);
    _localTextEn[entry] = GetTableStr(line, 2);
    _localTextJp[entry] = GetTableStr(line, 3);
    _localTextZh_Hant[entry] = GetTableStr(line, 4);
    _localTextZh[entry] = GetTableStr(line, 5);
    ++_localTextNum;
  }
  mg.language = M_GetLanguageCode();
  _isLocalText = 1;
}

const char* M_GetLocalString(const char* text) {
  if (!text) return " ";
  if (!_isLocalText) return text;
  // Once texts are loaded, an empty text becomes a single space, as null does at any time.
  if (text[0] == 0 || std::strcmp(text, " ") == 0) return " ";
  const std::string* shown = tableOfLanguage(mg.language);
  for (int32_t i = 0; i < _localTextNum; ++i) {
    // The first matching row wins, and its cell is returned even if it is empty.
    if (_localText[i] == text || _localTextKor[i] == text) return shown[i].c_str();
  }
  return text;
}

const char* M_SetLocalFont(int) {
  switch (mg.language) {
    case LANGUAGE_JAPANESE: return "font/msgothic.ttf";
    case LANGUAGE_CHINESE_TRADITIONAL: return "font/china_bun.ttf";
    case LANGUAGE_CHINESE_SIMPLIFIED: return "font/china_gan.ttf";
    default: return "font/NanumGothicExtraBold.ttf";
  }
}

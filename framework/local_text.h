#pragma once
// Localized text: the game's texts are written in Korean (or as short keys)
// and shown through M_GetLocalString, which gives the current language's
// translation from "data/LocalText.tsv" (key, Korean, English, Japanese,
// Traditional Chinese, Simplified Chinese; one row per text after a header).
// The current language is mg.language: 0 Korean, 1 English, 2 Japanese,
// 3 Traditional Chinese, 4 Simplified Chinese; any other value is English.

#include <cstdint>
#include <string>

constexpr int kLocalTextMax = 1024;

enum {
  LANGUAGE_KOREAN = 0,
  LANGUAGE_ENGLISH = 1,
  LANGUAGE_JAPANESE = 2,
  LANGUAGE_CHINESE_TRADITIONAL = 3,
  LANGUAGE_CHINESE_SIMPLIFIED = 4,
};

extern std::string _localText[kLocalTextMax];  // keys
extern std::string _localTextKor[kLocalTextMax];
extern std::string _localTextEn[kLocalTextMax];
extern std::string _localTextJp[kLocalTextMax];
extern std::string _localTextZh_Hant[kLocalTextMax];
extern std::string _localTextZh[kLocalTextMax];
extern int32_t _localTextNum;
extern uint8_t _isLocalText;

// Loads the texts (once, at start) and takes the platform's language.
void M_OpenLocalText(const char* fileName);
// The text to show for `text` in the current language; `text` itself when no
// row has it as key or Korean text. The result stays valid until the texts are
// loaded again.
const char* M_GetLocalString(const char* text);
// The font file for the current language.
const char* M_SetLocalFont(int unused);

#pragma once
// Which TrueType font a text is drawn in, and the fallbacks for characters
// it lacks. Korean and English texts use the Nanum fonts the framework names;
// Japanese and Chinese texts use their language's font (M_SetLocalFont), so
// kanji take that language's forms. Every label falls back, character by
// character, to the first packaged font that has the glyph, so a Korean name
// inside a Japanese text still shows and no character becomes a box.

namespace engine {
class Node;
}

extern const char* const kFontNormal;  // "font/NanumGothic.ttf"
extern const char* const kFontBold;    // "font/NanumGothicExtraBold.ttf"

// The font for a text of the current language (`bold` picks the heavy face
// where the language has two).
const char* M_GetTextFont(int bold);

// Points the engine's fallback list at the packaged fonts, the current
// language's first. Cheap when the language has not changed.
void M_UpdateTextFonts();

// Prepares a loaded scene for the current language: every TrueType label and
// button title shows M_GetLocalString of its text, and labels in a Nanum font
// switch to the language's font when the language has its own.
void M_LocalizeNodeTree(engine::Node* root);

// Sets the text of a label (TrueType or bitmap font) or a button's title.
// 0 when the node shows no text.
int M_SetNodeText(engine::Node* node, const char* text);

#pragma once
// Bitmap-font labels ("BDFont.fnt", glyphs drawn at size 52: a label of size
// n is scaled n / 52) and TrueType texts, placed in game coordinates.
// Ownership as in sprites.h: M_Make... hand the caller one reference, M_Add...
// give the label to the node they add it to.
//
// Alignment codes: 1 centre, 2 right, anything else left. For bitmap labels
// the code also picks the anchor: 1 the middle, 2 the top-right corner, else
// the top-left corner. For text views the tens digit is the vertical
// alignment: 1 top, 2 bottom, anything else centre.

namespace engine {
class LabelBMFont;
class LabelTTF;
class Node;
}  // namespace engine
class CCTextView;

extern int g_fontR, g_fontG, g_fontB;           // TrueType text colour
extern int _labelFontR, _labelFontG, _labelFontB;  // colour of M_MakeLabel labels

extern const char* const kLabelFont;  // "BDFont.fnt"
constexpr float kLabelFontSize = 52;

engine::LabelBMFont* M_MakeLabel(float x, float engineY, const char* text, int align, float size);
engine::LabelBMFont* M_MakeLabelXNum(float x, float engineY, int n, int align, float size);
engine::LabelBMFont* M_AddLabel(float x, float y, const char* text, int align, float size);
engine::LabelBMFont* M_AddLabelNum(float x, float y, int n, int align, float size);
engine::LabelBMFont* M_AddLabelToNode(engine::Node* node, float x, float y, const char* text, int align, float size);
void M_SetLabelColorRGB(int r, int g, int b);

// TrueType texts: the text goes through M_GetLocalString first; `bold`
// picks the heavy face (see text_fonts.h for other languages).
engine::LabelTTF* M_MakeText(float x, float engineY, float width, float height, const char* text, int align,
                             float size, int bold);
engine::LabelTTF* M_AddText(float x, float y, float width, float height, const char* text, int align, float size,
                            int bold);
engine::LabelTTF* M_MakeStr(float x, float engineY, const char* text, int align, float size, int bold);
engine::LabelTTF* M_AddStr(float x, float y, const char* text, int align, float size, int bold);
void M_SetFontColorRGB(int r, int g, int b);

// A text clipped to (x, y, width, height) that scrolls with a finger; size 0
// means 14.
CCTextView* M_AddTextView(float x, float y, float width, float height, const char* text, float size, int align);

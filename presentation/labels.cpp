/*
 * Builds bitmap-font labels and TrueType texts and places them on the scene. Two internal
 * builders, makeLabel and makeText, return a node carrying one reference for the caller. The Make
 * functions pass that reference on, while the Add functions flip y from game to engine coordinates
 * and let addTo trade it for the parent's. Colours sit in globals that are read when a node is
 * built, so a colour has to be set before the text it is meant for.
 */
#include "presentation/labels.h"

#include <cstdio>

#include "engine/label_bmfont.h"
#include "engine/label_ttf.h"
#include "framework/local_text.h"
#include "framework/log.h"
#include "presentation/stage.h"
#include "presentation/text_fonts.h"
#include "presentation/text_view.h"

// Ink on parchment until a screen chooses otherwise.
int g_fontR = 74, g_fontG = 46, g_fontB = 26;
int _labelFontR = 255, _labelFontG = 255, _labelFontB = 255;

const char* const kLabelFont = "BDFont.fnt";

namespace {

engine::TextHAlignment horizontalOf(int code) {
  if (code == 1) return engine::TextHAlignment::Center;
  if (code == 2) return engine::TextHAlignment::Right;
  return engine::TextHAlignment::Left;
}

engine::TextVAlignment verticalOf(int code) {
  if (code == 1) return engine::TextVAlignment::Top;
  if (code == 2) return engine::TextVAlignment::Bottom;
  return engine::TextVAlignment::Center;
}

engine::Vec2 labelAnchorOf(int code) {
  if (code == 1) return {0.5f, 0.5f};
  if (code == 2) return {1, 1};
  return {0, 1};
}

// The casts keep the low eight bits, so components belong in 0 to 255: 256 would become 0 and -1
// would become 255.
engine::Color3B color(int r, int g, int b) {
  return engine::Color3B{static_cast<uint8_t>(r), static_cast<uint8_t>(g), static_cast<uint8_t>(b)};
}

engine::LabelBMFont* makeLabel(float x, float engineY, const char* text, int align, float size) {
  engine::LabelBMFont* label = engine::LabelBMFont::create(text ? text : "", kLabelFont, 0, horizontalOf(align));
  if (!label) {
    MLog(">> !ERROR : M_MakeLabel - Fail create Label!");
    return nullptr;
  }
  label->retain();
  label->setPosition(x, engineY);
  label->setAnchorPoint(labelAnchorOf(align));
  // Size 26 with a content scale of 1 gives 26 * 1 / 52 = 0.5, half the size the glyphs are drawn
  // at.
  label->setScale(size * mg.contentScale / kLabelFontSize);
  label->setString(text ? text : "");
  return label;
}

// Uses up the builder's reference. addChild must come before release, so that the parent already
// holds the node when that reference goes; the returned pointer is then borrowed from the parent.
// Without a parent the node is released and the result is null.
template <class T>
T* addTo(engine::Node* parent, T* node) {
  if (!node) return nullptr;
  if (!parent) {
    node->release();
    return nullptr;
  }
  parent->addChild(node, M_GetZOrder());
  node->release();
  return node;
}

engine::LabelTTF* makeText(float x, float engineY, float width, float height, const char* text, int align, float size,
                           int bold) {
  M_UpdateTextFonts();
  engine::LabelTTF* label =
      engine::LabelTTF::create(M_GetLocalString(text), M_GetTextFont(bold), size, engine::Size{width, height},
                               horizontalOf(align), engine::TextVAlignment::Center);
  if (!label) {
    MLog(">> !ERROR : M_MakeText - Fail create Label!");
    return nullptr;
  }
  label->retain();
  label->setPosition(x, engineY);
  label->setColor(color(g_fontR, g_fontG, g_fontB));
  return label;
}

}  // namespace

// The label colour is applied only here; M_AddLabel and M_AddLabelToNode call makeLabel directly
// and leave the colour as created.
engine::LabelBMFont* M_MakeLabel(float x, float engineY, const char* text, int align, float size) {
  engine::LabelBMFont* label = makeLabel(x, engineY, text, align, size);
  if (label) label->setColor(color(_labelFontR, _labelFontG, _labelFontB));
  return label;
}

engine::LabelBMFont* M_MakeLabelXNum(float x, float engineY, int n, int align, float size) {
  // A 32-bit int needs at most 11 characters (-2147483648), so with the x and the terminator 13 of
  // the 32 bytes are used.
  char text[32];
  std::snprintf(text, sizeof text, "x%d", n);
  return M_MakeLabel(x, engineY, text, align, size);
}

engine::LabelBMFont* M_AddLabel(float x, float y, const char* text, int align, float size) {
  return addTo(__pDrawLayer, makeLabel(x, mg.screenHeight - y, text, align, size));
}

engine::LabelBMFont* M_AddLabelNum(float x, float y, int n, int align, float size) {
  char text[32];
  std::snprintf(text, sizeof text, "%d", n);
  return M_AddLabel(x, y, text, align, size);
}

// The flip uses the screen height, not the node's own, so (x, y) are game coordinates only for a
// node whose origin is the bottom-left corner of the screen.
engine::LabelBMFont* M_AddLabelToNode(engine::Node* node, float x, float y, const char* text, int align, float size) {
  if (!node) return nullptr;
  return addTo(node, makeLabel(x, mg.screenHeight - y, text, align, size));
}

void M_SetLabelColorRGB(int r, int g, int b) {
  _labelFontR = r;
  _labelFontG = g;
  _labelFontB = b;
}

engine::LabelTTF* M_MakeText(float x, float engineY, float width, float height, const char* text, int align,
                             float size, int bold) {
  return makeText(x, engineY, width, height, text, align, size, bold);
}

engine::LabelTTF* M_AddText(float x, float y, float width, float height, const char* text, int align, float size,
                            int bold) {
  return addTo(M_GetCurrentLayer(), makeText(x, mg.screenHeight - y, width, height, text, align, size, bold));
}

engine::LabelTTF* M_MakeStr(float x, float engineY, const char* text, int align, float size, int bold) {
  return makeText(x, engineY, 0, 0, text, align, size, bold);
}

engine::LabelTTF* M_AddStr(float x, float y, const char* text, int align, float size, int bold) {
  return addTo(M_GetCurrentLayer(), makeText(x, mg.screenHeight - y, 0, 0, text, align, size, bold));
}

void M_SetFontColorRGB(int r, int g, int b) {
  g_fontR = r;
  g_fontG = g;
  g_fontB = b;
}

CCTextView* M_AddTextView(float x, float y, float width, float height, const char* text, float size, int align) {
  M_UpdateTextFonts();
  const float fontSize = size == 0 ? 14 : size;
  const char* font = M_GetTextFont(0);
  // Align 12 splits into 12 % 10 = 2, right, and 12 / 10 % 10 = 1, top.
  CCTextView* view = CCTextView::create(M_GetLocalString(text), engine::Size{width, height},
                                        horizontalOf(align % 10), verticalOf(align / 10 % 10), font, fontSize);
  if (!view) {
    MLog(">> !ERROR : M_AddTextView - Fail create TextView!");
    return nullptr;
  }
  view->SetClipRect(engine::Rect{x, y, width, height});
  // The position is the middle of the box, while the clip rectangle above stays in game
  // coordinates. With a screen height of 480, a 100 by 40 box at (10, 20) is placed at (60, 440).
  view->setPosition(x + width / 2, mg.screenHeight - y - height / 2);
  view->setColor(color(g_fontR, g_fontG, g_fontB));
  // Without a current layer the view is still returned, attached to nothing, whereas addTo would
  // return null.
  if (engine::Node* layer = M_GetCurrentLayer()) layer->addChild(view, M_GetZOrder());
  return view;
}

/*
 * Chooses fonts by mg.language and applies them, with translated strings, to loaded node trees.
 * M_LocalizeNodeTree first refreshes the engine's fallback list, then walks the tree and rewrites
 * labels and button titles in place. The language last used for the fallback list is remembered,
 * so the list is rebuilt only after a change.
 */
#include "presentation/text_fonts.h"

#include <cstring>
#include <string>
#include <vector>

#include "engine/control_button.h"
#include "engine/font_fallback.h"
#include "engine/label_bmfont.h"
#include "engine/label_ttf.h"
#include "framework/local_text.h"
#include "presentation/stage.h"

const char* const kFontNormal = "font/NanumGothic.ttf";
const char* const kFontBold = "font/NanumGothicExtraBold.ttf";

namespace {

// Every packaged font, in the order they are tried after the language's own.
const char* const kPackagedFonts[] = {
    "font/NanumGothicExtraBold.ttf", "font/NanumGothic.ttf", "font/msgothic.ttf",
    "font/china_gan.ttf",            "font/china_bun.ttf",
};

// No language has the value -1, so the first call builds the list.
int s_fallbackLanguage = -1;

bool hasOwnFont(int language) {
  return language == LANGUAGE_JAPANESE || language == LANGUAGE_CHINESE_TRADITIONAL ||
         language == LANGUAGE_CHINESE_SIMPLIFIED;
}

bool isNanumFont(const std::string& font) { return font == kFontNormal || font == kFontBold; }

}  // namespace

const char* M_GetTextFont(int bold) {
  // For these languages the bold argument has no effect.
  if (hasOwnFont(mg.language)) return M_SetLocalFont(0);
  return bold ? kFontBold : kFontNormal;
}

void M_UpdateTextFonts() {
  if (s_fallbackLanguage == mg.language) return;
  s_fallbackLanguage = mg.language;
  std::vector<std::string> fonts;
  if (hasOwnFont(mg.language)) fonts.push_back(M_SetLocalFont(0));
  for (const char* font : kPackagedFonts) {
    // The packaged names differ from each other, so only the language's own font at the front
    // could be repeated.
    if (fonts.empty() || fonts.front() != font) fonts.push_back(font);
  }
  engine::FontFallback::setFallbacks(fonts);
}

namespace {

// Buttons are handled before labels and end the walk there, so a title is not translated a second
// time through its label. Labels go on to their children.
void localizeNode(engine::Node* node, bool swapFont) {
  if (auto* button = dynamic_cast<engine::ControlButton*>(node)) {
    auto* title = dynamic_cast<engine::LabelTTF*>(button->titleLabel());
    // Only Nanum fonts are replaced; any other font set in the scene is kept, and so is the size.
    if (swapFont && title && isNanumFont(title->fontName())) button->setTitleFont(M_SetLocalFont(0), title->fontSize());
    if (!button->title().empty()) button->setTitle(M_GetLocalString(button->title().c_str()));
    return;  // the title label is the button's own
  }
  if (auto* label = dynamic_cast<engine::LabelTTF*>(node)) {
    if (swapFont && isNanumFont(label->fontName())) label->setFontName(M_SetLocalFont(0));
    if (!label->string().empty()) label->setString(M_GetLocalString(label->string().c_str()));
  }
  for (engine::Node* child : node->children()) localizeNode(child, swapFont);
}

}  // namespace

void M_LocalizeNodeTree(engine::Node* root) {
  M_UpdateTextFonts();
  if (root) localizeNode(root, hasOwnFont(mg.language));
}

int M_SetNodeText(engine::Node* node, const char* text) {
  if (!node) return 0;
  // Null text clears the node. The text is shown as given, without a lookup through
  // M_GetLocalString.
  const char* shown = text ? text : "";
  if (auto* label = dynamic_cast<engine::LabelTTF*>(node)) {
    label->setString(shown);
    return 1;
  }
  if (auto* label = dynamic_cast<engine::LabelBMFont*>(node)) {
    label->setString(shown);
    return 1;
  }
  if (auto* button = dynamic_cast<engine::ControlButton*>(node)) {
    button->setTitle(shown);
    return 1;
  }
  return 0;
}

#pragma once
// Rendering a TrueType font into a bitmap font (BMFont text ".fnt" + one page
// picture): white fill, an outline and a drop shadow baked in, so labels can
// be tinted by colour and still read on any background.

#include <cstdint>
#include <string>
#include <vector>

#include "tools/assetc/atlas_image.h"

namespace assetc {

struct BitmapFontStyle {
  std::string face;           // name written to the ".fnt"
  std::string pageFileName;   // e.g. "BDFont.png"
  int size = 52;              // pixels per em
  uint8_t fill[4] = {255, 255, 255, 255};
  int outline = 0;            // pixels
  uint8_t outlineColor[4] = {0, 0, 0, 255};
  int shadowX = 0, shadowY = 0;
  uint8_t shadowColor[4] = {0, 0, 0, 255};
  int tracking = 0;           // extra advance per glyph, pixels
};

struct BitmapFont {
  std::string fnt;
  RgbaImage page;
};

// False with `error` set when the font cannot be read, lacks one of the
// characters, or the glyphs do not fit on a 4096 x 4096 page.
bool renderBitmapFont(const std::vector<uint8_t>& ttf, const BitmapFontStyle& style,
                      const std::vector<uint32_t>& characters, BitmapFont& out, std::string& error);

}  // namespace assetc

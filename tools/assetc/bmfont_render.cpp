/*
 * Turns a TrueType font held in memory into one page picture and the BMFont text that describes
 * it. For each character renderBitmapFont rasterizes the glyph, widens its coverage with dilate,
 * and stacks shadow, outline and fill with paintOver. The pictures are then packed on one page,
 * and only after that can the text be written, since it needs the packed positions and trims. The
 * output is assigned only once the font, glyph and packing checks have passed, so those failures
 * leave it unchanged.
 */
#include "tools/assetc/bmfont_render.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>

#define STBTT_STATIC
#define STB_TRUETYPE_IMPLEMENTATION
#if defined(__GNUC__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#endif
#include <stb/stb_truetype.h>
#if defined(__GNUC__)
#pragma GCC diagnostic pop
#endif

#include "tools/assetc/atlas_pack.h"

namespace assetc {

namespace {

// Metrics of one character, kept apart from its picture. One without pixels, such as a space, has
// no frame but still gets a char line with its advance.
struct GlyphBitmap {
  uint32_t id = 0;
  int advance = 0;
  int xOffset = 0, yOffset = 0;  // of the picture's top-left, from the pen and the line top
  bool empty = true;
  size_t frame = 0;               // index in the packed frames
};

// Coverage grown by `radius` pixels with a soft edge: the outline's alpha.
std::vector<float> dilate(const std::vector<float>& cover, int w, int h, int radius) {
  std::vector<float> out(cover.size(), 0.0f);
  // With no outline the ring equals the glyph's own coverage, and the shadow takes its shape from
  // that.
  if (radius <= 0) return cover;
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      float best = 0;
      for (int dy = -radius - 1; dy <= radius + 1 && best < 1; ++dy) {
        const int sy = y + dy;
        if (sy < 0 || sy >= h) continue;
        for (int dx = -radius - 1; dx <= radius + 1; ++dx) {
          const int sx = x + dx;
          if (sx < 0 || sx >= w) continue;
          const float c = cover[static_cast<size_t>(sy) * w + sx];
          // The weight is at most 1, so a source no stronger than best cannot raise it and the
          // square root is saved.
          if (c <= best) continue;
          // Full weight up to radius - 0.5 from the source pixel, fading to none at radius + 0.5.
          // With radius 2, a solid pixel counts 1 at distance 1, 0.5 at distance 2 and 0 at
          // distance 3.
          const float weight = std::clamp(radius + 0.5f - std::sqrt(static_cast<float>(dx * dx + dy * dy)), 0.0f, 1.0f);
          best = std::max(best, c * weight);
        }
      }
      out[static_cast<size_t>(y) * w + x] = best;
    }
  }
  return out;
}

// Straight-alpha "over": paints `color` with coverage `a` onto the pixel.
void paintOver(uint8_t* px, const uint8_t color[4], float a) {
  const float sa = a * color[3] / 255.0f;
  // Returning here also keeps oa above zero for the division below.
  if (sa <= 0) return;
  const float da = px[3] / 255.0f;
  // Opaque white at half coverage over opaque black: sa is 0.5, da 1 and oa 1, so each colour
  // channel becomes 127.5 and rounds to 128.
  const float oa = sa + da * (1 - sa);
  for (int c = 0; c < 3; ++c) {
    const float v = (color[c] * sa + px[c] * da * (1 - sa)) / oa;
    px[c] = static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 255.0f)));
  }
  px[3] = static_cast<uint8_t>(std::lround(oa * 255));
}

}  // namespace

bool renderBitmapFont(const std::vector<uint8_t>& ttf, const BitmapFontStyle& style,
                      const std::vector<uint32_t>& characters, BitmapFont& out, std::string& error) {
  // stb_truetype trusts the file's tables; at least the font's header must
  // lie inside the file, or a short file is read past its end.
  stbtt_fontinfo font;
  const int offset = ttf.size() < 12 ? -1 : stbtt_GetFontOffsetForIndex(ttf.data(), 0);
  if (offset < 0 || static_cast<size_t>(offset) + 12 > ttf.size() || !stbtt_InitFont(&font, ttf.data(), offset)) {
    error = "not a TrueType font";
    return false;
  }
  const float scale = stbtt_ScaleForMappingEmToPixels(&font, static_cast<float>(style.size));
  int ascent = 0, descent = 0, lineGap = 0;
  stbtt_GetFontVMetrics(&font, &ascent, &descent, &lineGap);
  // descent is negative below the baseline, so subtracting it adds height. With size 52 and 2048
  // units per em, ascent 1900, descent -500 and no gap give a base of 48 and a line height of 61.
  const int base = static_cast<int>(std::lround(ascent * scale));
  const int lineHeight = static_cast<int>(std::lround((ascent - descent + lineGap) * scale));
  const int pad = style.outline;

  std::vector<GlyphBitmap> glyphs;
  std::vector<AtlasFrame> frames;
  for (uint32_t id : characters) {
    const int index = stbtt_FindGlyphIndex(&font, static_cast<int>(id));
    // Index 0 means the font does not map the character. Only the space is let through in that
    // case.
    if (index == 0 && id != ' ') {
      char hex[16];
      std::snprintf(hex, sizeof hex, "U+%04X", id);
      error = std::string("the font has no glyph for ") + hex;
      return false;
    }
    GlyphBitmap g;
    g.id = id;
    int advance = 0, bearing = 0;
    stbtt_GetGlyphHMetrics(&font, index, &advance, &bearing);
    // Tracking is in whole pixels already, so it is added after the scaled advance is rounded.
    g.advance = static_cast<int>(std::lround(advance * scale)) + style.tracking;
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    stbtt_GetGlyphBitmapBox(&font, index, scale, scale, &x0, &y0, &x1, &y1);
    const int gw = x1 - x0, gh = y1 - y0;
    if (gw > 0 && gh > 0) {
      // The picture: glyph plus the outline on every side plus the shadow.
      const int w = gw + 2 * pad + std::abs(style.shadowX);
      const int h = gh + 2 * pad + std::abs(style.shadowY);
      // A shadow needs room on one side only. A negative shift puts it left of or above the glyph,
      // which then moves right or down by as much. Outline 2 with shadowX -3 gives gx 5; with
      // shadowX 3 it stays 2.
      const int gx = pad + std::max(0, -style.shadowX), gy = pad + std::max(0, -style.shadowY);
      std::vector<uint8_t> raw(static_cast<size_t>(gw) * gh);
      stbtt_MakeGlyphBitmap(&font, raw.data(), gw, gh, gw, scale, scale, index);
      std::vector<float> cover(static_cast<size_t>(w) * h, 0.0f);
      for (int y = 0; y < gh; ++y) {
        for (int x = 0; x < gw; ++x) cover[static_cast<size_t>(y + gy) * w + x + gx] = raw[static_cast<size_t>(y) * gw + x] / 255.0f;
      }
      const std::vector<float> ring = dilate(cover, w, h, pad);
      RgbaImage picture = makeImage(w, h);
      for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
          uint8_t* px = picture.at(x, y);
          const int sx = x - style.shadowX, sy = y - style.shadowY;
          // Layers go on back to front: shadow, outline, fill. The shadow at this pixel is the
          // ring value found by undoing the shift, and with no shift at all it is not drawn.
          if ((style.shadowX || style.shadowY) && sx >= 0 && sy >= 0 && sx < w && sy < h) {
            paintOver(px, style.shadowColor, ring[static_cast<size_t>(sy) * w + sx]);
          }
          if (pad > 0) paintOver(px, style.outlineColor, ring[static_cast<size_t>(y) * w + x]);
          paintOver(px, style.fill, cover[static_cast<size_t>(y) * w + x]);
        }
      }
      g.empty = false;
      g.xOffset = x0 - gx;
      // y0 is measured downwards from the baseline, so adding base measures from the line top.
      // Base 48, y0 -30 and gy 2 give 16.
      g.yOffset = base + y0 - gy;
      // Taken before the push, so it is the index this frame is about to get. The lookup after
      // packing relies on frames keeping its order.
      g.frame = frames.size();
      AtlasFrame frame;
      frame.name = std::to_string(id);
      frame.picture = std::move(picture);
      frames.push_back(std::move(frame));
    }
    glyphs.push_back(g);
  }

  AtlasLayout layout;
  // The page limit is repeated in the error text, so change both together.
  if (!packAtlas(frames, 4096, 2, layout)) {
    error = "the glyphs do not fit on a 4096 x 4096 page";
    return false;
  }
  out.page = composeAtlas(frames, layout);

  char line[256];
  std::string fnt;
  std::snprintf(line, sizeof line,
                "info face=\"%s\" size=%d bold=0 italic=0 charset=\"\" unicode=1 stretchH=100 smooth=1 aa=1 "
                "padding=0,0,0,0 spacing=2,2 outline=%d\n",
                style.face.c_str(), style.size, style.outline);
  fnt += line;
  std::snprintf(line, sizeof line, "common lineHeight=%d base=%d scaleW=%d scaleH=%d pages=1 packed=0\n", lineHeight,
                base, layout.width, layout.height);
  fnt += line;
  fnt += "page id=0 file=\"" + style.pageFileName + "\"\n";
  std::snprintf(line, sizeof line, "chars count=%zu\n", glyphs.size());
  fnt += line;
  for (const GlyphBitmap& g : glyphs) {
    int x = 0, y = 0, w = 0, h = 0, xo = 0, yo = 0;
    if (!g.empty) {
      const AtlasFrame& f = frames[g.frame];
      // The packer trimmed the transparent border: move the offsets with it.
      x = f.x;
      y = f.y;
      w = f.trim.width;
      h = f.trim.height;
      // If xOffset is -2 and one transparent column was trimmed at the left, the written offset is
      // -1.
      xo = g.xOffset + f.trim.x;
      yo = g.yOffset + f.trim.y;
    }
    std::snprintf(line, sizeof line,
                  "char id=%u x=%d y=%d width=%d height=%d xoffset=%d yoffset=%d xadvance=%d page=0 chnl=15\n", g.id,
                  x, y, w, h, xo, yo, g.advance);
    fnt += line;
  }
  std::vector<std::string> kernings;
  // Tries each ordered pair, since AV and VA may kern differently; 95 characters mean 9025
  // lookups. Pairs that round to 0 pixels are left out.
  for (uint32_t a : characters) {
    for (uint32_t b : characters) {
      const int k = static_cast<int>(
          std::lround(stbtt_GetCodepointKernAdvance(&font, static_cast<int>(a), static_cast<int>(b)) * scale));
      if (k == 0) continue;
      std::snprintf(line, sizeof line, "kerning first=%u second=%u amount=%d\n", a, b, k);
      kernings.push_back(line);
    }
  }
  // The count line stands before the pairs, which is why they are collected first. With no pairs
  // the whole section is omitted.
  if (!kernings.empty()) {
    std::snprintf(line, sizeof line, "kernings count=%zu\n", kernings.size());
    fnt += line;
    for (const std::string& k : kernings) fnt += k;
  }
  out.fnt = std::move(fnt);
  return true;
}

}  // namespace assetc

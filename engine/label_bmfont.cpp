/*
 * Breaks text into lines, places a glyph for each character and draws the result as textured
 * quads. layout() does the measuring: it turns the text into code points, finds line ranges,
 * places glyphs from the top down, and finally aligns and flips them into node space. The setters
 * rerun it, so draw() only transforms the finished placed_ list. Those entries point into the font
 * configuration, which must stay loaded as long as they are used.
 */
#include "engine/label_bmfont.h"

#include <algorithm>

#include "engine/log.h"
#include "engine/renderer.h"
#include "engine/utf8.h"

namespace engine {

namespace {

bool isSpace(uint32_t cp) { return cp == ' ' || cp == '\t'; }

}  // namespace

LabelBMFont::LabelBMFont() { setAnchorPoint({0.5f, 0.5f}); }

LabelBMFont* LabelBMFont::create(const std::string& text, const std::string& fntPath, float width,
                                 TextHAlignment alignment) {
  return createAutoreleased<LabelBMFont>(
      [&](LabelBMFont* l) { return l->initWithString(text, fntPath, width, alignment); });
}

bool LabelBMFont::initWithString(const std::string& text, const std::string& fntPath, float width,
                                 TextHAlignment alignment) {
  config_ = BMFontConfiguration::load(fntPath);
  if (!config_) return false;
  text_ = text;
  // Negative widths become 0, which turns wrapping off.
  width_ = width > 0 ? width : 0;
  alignment_ = alignment;
  layout();
  return true;
}

void LabelBMFont::setString(const std::string& text) {
  if (text == text_) return;
  text_ = text;
  layout();
}

void LabelBMFont::setAlignment(TextHAlignment alignment) {
  if (alignment == alignment_) return;
  alignment_ = alignment;
  layout();
}

void LabelBMFont::setWidth(float width) {
  width_ = width > 0 ? width : 0;
  layout();
}

bool LabelBMFont::setFntFile(const std::string& fntPath) {
  BMFontConfiguration* config = BMFontConfiguration::load(fntPath);
  // A font that fails to load leaves the label as it was.
  if (!config) return false;
  // placed_ still points to glyphs of the old font here, so layout() has to follow at once.
  config_ = config;
  layout();
  return true;
}

void LabelBMFont::layout() {
  placed_.clear();
  lineCount_ = 0;
  if (!config_) return;
  const BMFontConfiguration& font = *config_;
  std::vector<uint32_t> text;
  for (uint32_t cp : utf8ToCodePoints(text_)) {
    if (cp != '\r') text.push_back(cp);
  }

  // Width of text[s, e) without its trailing spaces.
  auto widthOf = [&](size_t s, size_t e) {
    while (e > s && isSpace(text[e - 1])) --e;
    float w = 0;
    for (size_t j = s; j < e; ++j) {
      if (const auto* g = font.glyph(text[j])) w += g->xAdvance;
      // Kerning belongs to a pair within the line; the first character has no left neighbour.
      if (j > s) w += font.kerning(text[j - 1], text[j]);
    }
    return w;
  };
  // Lines as index ranges of `text`: '\n' breaks, then wrapping at spaces or
  // between CJK characters; a word wider than the line is cut between letters.
  std::vector<std::pair<size_t, size_t>> lines;
  size_t begin = 0;
  // Runs one step past the end, so the last paragraph is closed like one ended by '\n'. Text
  // ending in '\n' thus gets an empty last line.
  for (size_t i = 0; i <= text.size(); ++i) {
    if (i < text.size() && text[i] != '\n') continue;
    if (width_ <= 0 || begin == i) {
      lines.push_back({begin, i});
      begin = i + 1;
      continue;
    }
    // [lineStart, lineEnd) is the part already known to fit, and pos is where the next piece
    // begins. A piece is a word or one CJK character, together with the spaces after it.
    size_t lineStart = begin, lineEnd = begin, pos = begin;
    while (pos < i) {
      size_t pieceEnd = pos;
      if (isCjkCodePoint(text[pieceEnd])) {
        ++pieceEnd;
      } else {
        while (pieceEnd < i && !isSpace(text[pieceEnd]) && !isCjkCodePoint(text[pieceEnd])) ++pieceEnd;
      }
      while (pieceEnd < i && isSpace(text[pieceEnd])) ++pieceEnd;
      pos = pieceEnd;
      // Trailing spaces are not measured, so they never push a word to the next line.
      if (widthOf(lineStart, pieceEnd) <= width_) {
        lineEnd = pieceEnd;
        continue;
      }
      if (lineEnd > lineStart) {
        lines.push_back({lineStart, lineEnd});
        lineStart = lineEnd;
        if (widthOf(lineStart, pieceEnd) <= width_) {
          lineEnd = pieceEnd;
          continue;
        }
      }
      // The piece is too wide even on a line of its own. With width 30 and 10 per character, "ab
      // cdefg" first gives "ab ", then "cde" is cut off here and "fg" stays open for the next
      // piece.
      size_t cutStart = lineStart;
      while (cutStart < pieceEnd) {
        // At least one character is taken, so the loop advances even if a single glyph is wider
        // than the line.
        size_t cut = cutStart + 1;
        while (cut < pieceEnd && widthOf(cutStart, cut + 1) <= width_) ++cut;
        if (cut == pieceEnd) break;
        lines.push_back({cutStart, cut});
        cutStart = cut;
      }
      lineStart = cutStart;
      lineEnd = pieceEnd;
    }
    lines.push_back({lineStart, lineEnd});
    begin = i + 1;
  }
  // The loop above makes one empty line for empty text; the label should count none.
  if (text_.empty()) lines.clear();

  // Place glyphs; y from the top of the block downwards first.
  std::vector<float> lineWidths;
  struct Pending {
    const BMFontConfiguration::Glyph* glyph;
    float x, top;
    size_t line;
  };
  std::vector<Pending> pending;
  for (size_t l = 0; l < lines.size(); ++l) {
    size_t s = lines[l].first, e = lines[l].second;
    while (e > s && isSpace(text[e - 1])) --e;
    float penX = 0;
    for (size_t j = s; j < e; ++j) {
      const auto* g = font.glyph(text[j]);
      if (!g) continue;
      if (j > s) penX += font.kerning(text[j - 1], text[j]);
      // Glyphs without an area, such as a space, move the pen but need no quad.
      if (g->rect.size.width > 0 && g->rect.size.height > 0) {
        pending.push_back({g, penX + g->xOffset, l * font.lineHeight() + g->yOffset, l});
      }
      penX += g->xAdvance;
    }
    lineWidths.push_back(penX);
  }
  float longest = lineWidths.empty() ? 0 : *std::max_element(lineWidths.begin(), lineWidths.end());
  // With a wrap width the box keeps that width even if the lines are shorter.
  float boxWidth = width_ > 0 ? width_ : longest;
  float height = static_cast<float>(lines.size()) * font.lineHeight();
  for (const Pending& p : pending) {
    // In a box of 100, a line of 60 moves by 20 when centred and by 40 when right-aligned.
    float shift = 0;
    if (alignment_ == TextHAlignment::Center) shift = (boxWidth - lineWidths[p.line]) / 2;
    if (alignment_ == TextHAlignment::Right) shift = boxWidth - lineWidths[p.line];
    const Size& size = p.glyph->rect.size;
    // Flips y from the top of the block to node space. With block height 40, top 23 and glyph
    // height 12, the quad's lower edge is at 5.
    placed_.push_back({p.glyph, Rect(p.x + shift, height - p.top - size.height, size.width, size.height)});
  }
  lineCount_ = static_cast<int>(lines.size());
  setContentSize({boxWidth, height});
}

void LabelBMFont::draw(Renderer& renderer, const AffineTransform& world, uint8_t opacity) {
  if (!config_ || opacity == 0) return;
  const Color4B color(drawColor(), opacity);
  const BlendMode mode = blend_.mode();
  for (const PlacedGlyph& p : placed_) {
    Texture* page = config_->pageTexture(p.glyph->page);
    // The page size is a divisor below, so a page without pixels is skipped.
    if (!page || page->pixelWidth() <= 0 || page->pixelHeight() <= 0) continue;
    const float tw = static_cast<float>(page->pixelWidth()), th = static_cast<float>(page->pixelHeight());
    const Rect& r = p.glyph->rect;
    // Ordered bottom-left, bottom-right, top-left, top-right, matching corners. Texture rows run
    // downwards, so the glyph's maxY() belongs to its lower edge.
    Vec2 uv[4] = {{r.minX() / tw, r.maxY() / th}, {r.maxX() / tw, r.maxY() / th},
                  {r.minX() / tw, r.minY() / th}, {r.maxX() / tw, r.minY() / th}};
    Vec2 corners[4] = {world.apply(Vec2(p.quad.minX(), p.quad.minY())), world.apply(Vec2(p.quad.maxX(), p.quad.minY())),
                       world.apply(Vec2(p.quad.minX(), p.quad.maxY())), world.apply(Vec2(p.quad.maxX(), p.quad.maxY()))};
    renderer.drawQuad(page, corners, uv, color, mode);
  }
}

}  // namespace engine

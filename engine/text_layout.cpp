/*
 * Turns a UTF-8 string into lines of single-font runs and blends them onto one SDL surface.
 * layoutText decodes the string, gives each glyph a font and cuts the glyph array at newlines;
 * wrapParagraph then fits each stretch to the box width by measuring ranges of it, and makeLine
 * builds the runs. Ranges are half-open index pairs into that one array. renderText calls
 * layoutText itself, then places each run by its x offset and the main font's ascent. The fonts
 * are borrowed from the TextStyle and are not closed here.
 */
#include "engine/text_layout.h"

#include <algorithm>

#include "engine/log.h"
#include "engine/utf8.h"

namespace engine {

namespace {

struct Glyph {
  uint32_t cp;
  TTF_Font* font;
};

bool isSpace(uint32_t cp) { return cp == ' ' || cp == '\t'; }

// Characters that must not begin a line: they stay with what precedes them.
bool isClosingPunctuation(uint32_t cp) {
  switch (cp) {
    case ',': case '.': case '!': case '?': case ';': case ':': case ')': case ']': case '}':
    case 0x3001: case 0x3002: case 0xFF0C: case 0xFF0E: case 0xFF01: case 0xFF1F: case 0xFF09:
    case 0x300D: case 0x300F: case 0x3009: case 0x300B: case 0x201D: case 0x2019: case 0x30FC:
      return true;
    default:
      return false;
  }
}

// A space takes the font of the glyph before it, so two fallback words with a space between them
// stay one run. A character that no font provides gets the main font.
TTF_Font* fontFor(uint32_t cp, TTF_Font* previous, const TextStyle& style) {
  if (isSpace(cp)) return previous ? previous : style.font;
  if (!TTF_GlyphIsProvided32(style.font, cp)) {
    for (TTF_Font* fallback : style.fallbacks) {
      if (fallback && TTF_GlyphIsProvided32(fallback, cp)) return fallback;
    }
  }
  return style.font;
}

int measure(TTF_Font* font, const std::string& text) {
  if (text.empty()) return 0;
  int w = 0, h = 0;
  // A failed measurement counts as zero width: the run is kept but takes no room on its line.
  if (TTF_SizeUTF8(font, text.c_str(), &w, &h) != 0) return 0;
  return w;
}

// Groups glyphs into runs of one font and measures them.
TextLine makeLine(const std::vector<Glyph>& glyphs, size_t begin, size_t end) {
  TextLine line;
  // Trailing spaces do not count for alignment.
  while (end > begin && isSpace(glyphs[end - 1].cp)) --end;
  size_t i = begin;
  while (i < end) {
    TextRun run;
    run.font = glyphs[i].font;
    while (i < end && glyphs[i].font == run.font) appendUtf8(run.text, glyphs[i++].cp);
    // Runs follow each other without gaps: widths of 30 and 20 give x 0 and 30, and a line width
    // of 50.
    run.x = line.width;
    run.width = measure(run.font, run.text);
    line.width += run.width;
    line.runs.push_back(std::move(run));
  }
  return line;
}

// Measures through makeLine, so trailing spaces are left out and the piece "word " fits a box
// exactly as wide as "word".
int widthOf(const std::vector<Glyph>& glyphs, size_t begin, size_t end) {
  TextLine line = makeLine(glyphs, begin, end);
  return line.width;
}

// Korean separates its words with spaces and keeps each word whole on a line.
bool isHangul(uint32_t cp) {
  return (cp >= 0x1100 && cp <= 0x11FF) || (cp >= 0x3130 && cp <= 0x318F) || (cp >= 0xA960 && cp <= 0xA97F) ||
         (cp >= 0xAC00 && cp <= 0xD7FF);
}

// A character a line may break after by itself (Chinese and Japanese).
bool breaksAlone(uint32_t cp) { return isCjkCodePoint(cp) && !isHangul(cp); }

// Ends of the pieces a line may break between: words with their trailing
// spaces, single CJK characters (with closing punctuation kept on).
std::vector<size_t> breakPoints(const std::vector<Glyph>& g, size_t begin, size_t end) {
  // For "ab cd" the ends are 3 and 5. Each pass moves i by at least one, since a leading space
  // skipped by the word loop is taken by the loop after it.
  std::vector<size_t> ends;
  size_t i = begin;
  while (i < end) {
    if (breaksAlone(g[i].cp)) {
      ++i;
    } else {
      while (i < end && !isSpace(g[i].cp) && !breaksAlone(g[i].cp)) ++i;
    }
    while (i < end && (isSpace(g[i].cp) || isClosingPunctuation(g[i].cp))) ++i;
    ends.push_back(i);
  }
  return ends;
}

void wrapParagraph(const std::vector<Glyph>& g, size_t begin, size_t end, int width, std::vector<TextLine>& out) {
  // No positive width means no wrapping. An empty paragraph still adds an empty line, which keeps
  // blank lines in the text's height.
  if (width <= 0 || begin == end) {
    out.push_back(makeLine(g, begin, end));
    return;
  }
  std::vector<size_t> ends = breakPoints(g, begin, end);
  size_t lineStart = begin;
  size_t lineEnd = begin;  // end of the last piece that fits
  // With glyphs 10 wide and a box of 50, "ab cd ef" has ends 3, 6 and 8. The first two fit (20,
  // then 50), the third makes 80, so "ab cd" is pushed and "ef" starts the next line.
  for (size_t pieceEnd : ends) {
    if (widthOf(g, lineStart, pieceEnd) <= width) {
      lineEnd = pieceEnd;
      continue;
    }
    if (lineEnd > lineStart) {
      out.push_back(makeLine(g, lineStart, lineEnd));
      lineStart = lineEnd;
      if (widthOf(g, lineStart, pieceEnd) <= width) {
        lineEnd = pieceEnd;
        continue;
      }
    }
    // One piece wider than the box: break it between characters.
    size_t pos = lineStart;
    // Each line takes at least one character, even one wider than the box, or the loop would not
    // advance. Seven glyphs 10 wide in a box of 30 give two lines of three; the seventh stays
    // open, so later pieces can join it.
    while (pos < pieceEnd) {
      size_t cut = pos + 1;
      while (cut < pieceEnd && widthOf(g, pos, cut + 1) <= width) ++cut;
      if (cut == pieceEnd) break;
      out.push_back(makeLine(g, pos, cut));
      pos = cut;
    }
    lineStart = pos;
    lineEnd = pieceEnd;
  }
  // A line is pushed only once a later piece does not fit, so the last one is still open here.
  if (lineEnd > lineStart || out.empty()) out.push_back(makeLine(g, lineStart, lineEnd));
}

}  // namespace

std::vector<TextLine> layoutText(const std::string& utf8, const TextStyle& style) {
  std::vector<TextLine> lines;
  if (!style.font) return lines;
  std::vector<Glyph> glyphs;
  TTF_Font* previous = nullptr;
  for (uint32_t cp : utf8ToCodePoints(utf8)) {
    if (cp == '\r') continue;
    // A newline gets no font because it only separates paragraphs and never reaches makeLine.
    TTF_Font* font = cp == '\n' ? nullptr : fontFor(cp, previous, style);
    glyphs.push_back({cp, font});
    if (font) previous = font;
  }
  size_t begin = 0;
  // The extra pass at i == size closes the last paragraph. So an empty string gives one empty
  // line, and "a\n" gives two lines.
  for (size_t i = 0; i <= glyphs.size(); ++i) {
    if (i == glyphs.size() || glyphs[i].cp == '\n') {
      wrapParagraph(glyphs, begin, i, style.boxWidth, lines);
      begin = i + 1;
    }
  }
  return lines;
}

SDL_Surface* renderText(const std::string& utf8, const TextStyle& style) {
  if (!style.font) return nullptr;
  std::vector<TextLine> lines = layoutText(utf8, style);
  const int lineSkip = std::max(1, TTF_FontLineSkip(style.font));
  const int ascent = TTF_FontAscent(style.font);
  int textWidth = 0;
  for (const TextLine& line : lines) textWidth = std::max(textWidth, line.width);
  // Text of spaces alone has zero width and counts as none: the result is a transparent surface if
  // both box sides are set, otherwise null.
  bool hasText = textWidth > 0;
  const int textHeight = hasText ? static_cast<int>(lines.size()) * lineSkip : 0;
  const int width = style.boxWidth > 0 ? style.boxWidth : textWidth;
  const int height = style.boxHeight > 0 ? style.boxHeight : textHeight;
  if (width <= 0 || height <= 0) return nullptr;
  if (width > kMaxTextPixels || height > kMaxTextPixels) {
    log(">> Fail! Text: a %dx%d text is larger than %d pixels a side; not drawn", width, height, kMaxTextPixels);
    return nullptr;
  }

  SDL_Surface* target = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
  if (!target) {
    log(">> Fail! Text: cannot make a %dx%d surface: %s", width, height, SDL_GetError());
    return nullptr;
  }
  // Transparent pixels of the glyph colour, so blended edges keep their colour.
  const SDL_Color color{style.color.r, style.color.g, style.color.b, 255};
  SDL_FillRect(target, nullptr, SDL_MapRGBA(target->format, color.r, color.g, color.b, 0));
  if (!hasText) return target;

  int y = 0;
  // Text higher than the box gives a negative y: 40 pixels centred in 30 start at -5, and the blit
  // clips what falls outside.
  if (style.vAlign == TextVAlignment::Center) y = (height - textHeight) / 2;
  if (style.vAlign == TextVAlignment::Bottom) y = height - textHeight;
  for (const TextLine& line : lines) {
    int x = 0;
    if (style.hAlign == TextHAlignment::Center) x = (width - line.width) / 2;
    if (style.hAlign == TextHAlignment::Right) x = width - line.width;
    for (const TextRun& run : line.runs) {
      SDL_Surface* glyphs = TTF_RenderUTF8_Blended(run.font, run.text.c_str(), color);
      if (!glyphs) continue;  // blank runs render nothing
      SDL_SetSurfaceBlendMode(glyphs, SDL_BLENDMODE_BLEND);
      // Runs of other fonts share the main font's baseline.
      SDL_Rect dst{x + run.x, y + ascent - TTF_FontAscent(run.font), glyphs->w, glyphs->h};
      SDL_BlitSurface(glyphs, nullptr, target, &dst);
      SDL_FreeSurface(glyphs);
    }
    y += lineSkip;
  }
  return target;
}

}  // namespace engine

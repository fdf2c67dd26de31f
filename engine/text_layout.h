#pragma once
// Lays out and renders UTF-8 text with SDL_ttf: '\n' breaks, word wrap to a
// width (CJK text may break between any two characters), runs of characters
// missing from the main font drawn with the fallback fonts, lines aligned in a
// box. Works in pixels.

#include <SDL.h>
#include <SDL_ttf.h>

#include <string>
#include <vector>

#include "engine/geometry.h"
#include "engine/text_alignment.h"

namespace engine {

// The largest text surface, in pixels per side: a text is one texture, and a
// box larger than any renderer holds (a damaged scene file's) is refused
// rather than allocated.
constexpr int kMaxTextPixels = 8192;

struct TextStyle {
  TTF_Font* font = nullptr;              // the main font
  std::vector<TTF_Font*> fallbacks;      // tried in order for missing characters
  Color3B color = Color3B::white();
  int boxWidth = 0;                      // 0: no wrapping, as wide as the longest line
  int boxHeight = 0;                     // 0: as high as the lines
  TextHAlignment hAlign = TextHAlignment::Left;
  TextVAlignment vAlign = TextVAlignment::Top;
};

struct TextRun {
  TTF_Font* font = nullptr;
  std::string text;
  int x = 0;      // from the line's left edge
  int width = 0;
};

struct TextLine {
  std::vector<TextRun> runs;
  int width = 0;
};

// Splits text into lines of runs. Each run uses one font.
std::vector<TextLine> layoutText(const std::string& utf8, const TextStyle& style);
// Renders the text into a new ARGB8888 surface (caller frees); null when the
// text is empty and there is no box, when a side would exceed kMaxTextPixels
// (with a log line), or on failure.
SDL_Surface* renderText(const std::string& utf8, const TextStyle& style);

}  // namespace engine

// Kind "bmfont": art/<name>.bmfont (a few "key value" lines naming a TrueType
// font, a glyph size, the characters and the colours) -> "<name>.fnt" +
// "<name>.png" at the root of the packaged tree, rendered at build time.
#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <sstream>

#include "tools/assetc/bmfont_render.h"
#include "tools/assetc/file_io.h"
#include "tools/assetc/module.h"

namespace assetc {

namespace {

// One parsed recipe. planFonts takes only the font path from it, while buildFont uses all of it.
struct FontRecipe {
  std::string fontPath;
  std::string package;  // the Debian package that brings the font, for the error
  std::vector<uint32_t> characters;
  BitmapFontStyle style;
};

// Checks the whole text before writing, so out is untouched on failure. "#ff8000" gives 255, 128,
// 0 and, having no alpha digits, an alpha of 255; "#ff800080" gives an alpha of 128.
bool parseColor(const std::string& text, uint8_t out[4]) {
  if ((text.size() != 7 && text.size() != 9) || text[0] != '#') return false;
  for (size_t i = 1; i < text.size(); ++i) {
    if (!std::isxdigit(static_cast<unsigned char>(text[i]))) return false;
  }
  for (int c = 0; c < 4; ++c) {
    out[c] = (c == 3 && text.size() == 7) ? 255
                                          : static_cast<uint8_t>(std::strtol(text.substr(1 + 2 * c, 2).c_str(), nullptr, 16));
  }
  return true;
}

// strtol stops at the first character it cannot use, so anything left at end rejects the text:
// "12px" fails. A number too large for long is clamped by strtol and then fails the range check.
// On failure out keeps the value it had.
bool parseInt(const std::string& text, int low, int high, int& out) {
  char* end = nullptr;
  const long v = std::strtol(text.c_str(), &end, 10);
  if (text.empty() || *end != '\0' || v < low || v > high) return false;
  out = static_cast<int>(v);
  return true;
}

// "32-126" or "65" or "0x41-0x5A".
bool parseRange(const std::string& text, std::vector<uint32_t>& out) {
  // The search starts at 1, so a leading minus is not taken for the range dash. "-5" then goes
  // whole to strtoul, which wraps it to a huge number that the limit below refuses.
  const size_t dash = text.find('-', 1);
  const std::string low = text.substr(0, dash);
  const std::string high = dash == std::string::npos ? low : text.substr(dash + 1);
  char* end = nullptr;
  // Base 0 accepts 0x for hexadecimal, and also reads a leading 0 as octal: 065 is 53.
  const unsigned long first = std::strtoul(low.c_str(), &end, 0);
  if (low.empty() || *end != '\0') return false;
  const unsigned long last = std::strtoul(high.c_str(), &end, 0);
  if (high.empty() || *end != '\0') return false;
  // Code 0 and anything past the last Unicode code point are refused. Both ends count, so one
  // range can hold at most 4097 characters.
  if (first == 0 || last < first || last > 0x10FFFF || last - first > 4096) return false;
  for (unsigned long c = first; c <= last; ++c) out.push_back(static_cast<uint32_t>(c));
  return true;
}

// Reads the font recipe; faults go to diag with their line.
bool readRecipe(const BuildContext& ctx, const std::string& source, FontRecipe& recipe) {
  const std::string path = ctx.sourcePath(source);
  const auto bytes = readWholeFile(path);
  if (!bytes) {
    ctx.diag->error(path, 0, 0, "cannot read the file");
    return false;
  }
  std::istringstream in(std::string(bytes->begin(), bytes->end()));
  std::string line;
  int number = 0;
  bool ok = true;
  // Records a fault and lets reading go on, so one pass reports all the bad lines. number is
  // captured by reference, so the message carries the line reached at the time of the call.
  auto fail = [&](const std::string& what) {
    ctx.diag->error(path, number, 1, what);
    ok = false;
  };
  while (std::getline(in, line)) {
    ++number;
    // Words are split at white space, which includes a carriage return, so this matters only for
    // the line quoted in the last error below.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    std::istringstream words(line);
    std::string key;
    // Skips blank lines and lines whose first word starts with #. Elsewhere in a line # has no
    // such meaning, which leaves it free for colours.
    if (!(words >> key) || key[0] == '#') continue;
    std::vector<std::string> v;
    for (std::string w; words >> w;) v.push_back(w);
    if (key == "face" && v.size() == 1) {
      recipe.style.face = v[0];
    } else if (key == "font" && (v.size() == 1 || v.size() == 2)) {
      recipe.fontPath = v[0];
      if (v.size() == 2) recipe.package = v[1];
    } else if (key == "size" && v.size() == 1) {
      if (!parseInt(v[0], 4, 256, recipe.style.size)) fail("size: a number of pixels from 4 to 256");
    } else if (key == "characters" && !v.empty()) {
      // Codes add up over several words and lines, while a repeated size or fill line replaces the
      // earlier value.
      for (const std::string& r : v) {
        if (!parseRange(r, recipe.characters)) fail("characters: \"" + r + "\" is not a code or a range like 32-126");
      }
    } else if (key == "fill" && v.size() == 1) {
      if (!parseColor(v[0], recipe.style.fill)) fail("fill: a colour #rrggbb or #rrggbbaa");
    } else if (key == "outline" && v.size() == 2) {
      if (!parseInt(v[0], 0, 16, recipe.style.outline) || !parseColor(v[1], recipe.style.outlineColor)) {
        fail("outline: <pixels 0..16> <colour>");
      }
    } else if (key == "shadow" && v.size() == 3) {
      if (!parseInt(v[0], -16, 16, recipe.style.shadowX) || !parseInt(v[1], -16, 16, recipe.style.shadowY) ||
          !parseColor(v[2], recipe.style.shadowColor)) {
        fail("shadow: <dx> <dy> <colour>");
      }
    } else if (key == "tracking" && v.size() == 1) {
      if (!parseInt(v[0], -16, 16, recipe.style.tracking)) fail("tracking: pixels from -16 to 16");
    } else {
      fail("unknown or malformed line \"" + line + "\"");
    }
  }
  if (recipe.fontPath.empty()) {
    number = 0;
    fail("no \"font <file> [package]\" line");
  }
  if (recipe.characters.empty()) {
    number = 0;
    fail("no \"characters\" line");
  }
  // Ranges may overlap; a character is drawn and listed once.
  std::sort(recipe.characters.begin(), recipe.characters.end());
  // unique drops only neighbours, so it depends on the sort. The sorted order is also the order of
  // the characters in the .fnt text.
  recipe.characters.erase(std::unique(recipe.characters.begin(), recipe.characters.end()), recipe.characters.end());
  return ok;
}

// "art/title.bmfont" gives "title".
std::string nameOf(const std::string& source) {
  const std::string base = baseNameOf(source);
  return base.substr(0, base.size() - extensionOf(base).size());
}

// Reads each recipe already at planning, because the font file it names has to be listed as an
// input of the job. A faulty recipe is reported by readRecipe and gets no job. buildFont picks the
// outputs by index, so their order here, .fnt then .png, must stay.
void planFonts(const BuildContext& ctx, const std::vector<std::string>& sources, std::vector<Job>& jobs) {
  for (const std::string& source : sources) {
    // Accepts only files directly in art/: a second slash after the prefix, as in
    // "art/ui/title.bmfont", rules one out.
    if (source.rfind("art/", 0) != 0 || source.find('/', 4) != std::string::npos) continue;
    if (extensionOf(source) != ".bmfont") continue;
    FontRecipe recipe;
    if (!readRecipe(ctx, source, recipe)) continue;
    const std::string name = nameOf(source);
    jobs.push_back(Job{{source, recipe.fontPath}, {name + ".fnt", name + ".png"}});
  }
}

// Reads the recipe again, since the job carries only paths, then renders the font and writes both
// outputs. A missing font or a failed rendering is reported against the recipe's path.
int buildFont(const BuildContext& ctx, const Job& job) {
  FontRecipe recipe;
  if (!readRecipe(ctx, job.inputs[0], recipe)) return -1;
  const std::string fontPath = ctx.sourcePath(recipe.fontPath);
  const auto ttf = readWholeFile(fontPath);
  if (!ttf) {
    std::string what = "cannot read the font " + fontPath;
    if (!recipe.package.empty()) what += "; install the Debian package " + recipe.package;
    ctx.diag->error(ctx.sourcePath(job.inputs[0]), 0, 0, what);
    return -1;
  }
  recipe.style.pageFileName = job.outputs[1];
  // Without a face line the font is named after the recipe file.
  if (recipe.style.face.empty()) recipe.style.face = nameOf(job.inputs[0]);
  BitmapFont font;
  std::string error;
  if (!renderBitmapFont(*ttf, recipe.style, recipe.characters, font, error)) {
    ctx.diag->error(ctx.sourcePath(job.inputs[0]), 0, 0, error);
    return -1;
  }
  const std::vector<uint8_t> png = encodePng(font.page);
  if (png.empty()) {
    ctx.diag->error(ctx.outputPath(job.outputs[1]), 0, 0, "cannot encode the page picture");
    return -1;
  }
  // The page goes first, so when writing it fails no .fnt naming it is written.
  if (writeOutput(ctx, job.outputs[1], png) != 0) return -1;
  return writeOutput(ctx, job.outputs[0], std::vector<uint8_t>(font.fnt.begin(), font.fnt.end()));
}

}  // namespace

// A const at namespace scope has internal linkage by default; this extern declaration lets other
// source files refer to the definition below.
extern const Module bmfontModule;
const Module bmfontModule = {"bmfont", "art/<name>.bmfont -> <name>.fnt + <name>.png (a TrueType font rendered to a bitmap font)",
                             planFonts, buildFont, nullptr, nullptr};

}  // namespace assetc

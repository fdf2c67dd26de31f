/*
 * Turns text bitmap-font descriptions into glyph boxes, kerning pairs and page textures, and
 * caches each font by its resolved path. load() reads the file and hands the text to parse(),
 * which has parseText() go through it line by line and then loads the page images. Glyph boxes are
 * checked last, since that needs the page sizes. A failed load is logged, returns null and is not
 * cached.
 */
#include "engine/bmfont_configuration.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <map>
#include <sstream>

#include "engine/file_utils.h"
#include "engine/log.h"
#include "engine/texture_cache.h"

namespace engine {

namespace {

// A page id is used as an index, so without a bound an id of 1000000000 would force a huge resize.
constexpr int kMaxPages = 64;

std::map<std::string, RefPtr<BMFontConfiguration>>& cache() {
  // Built on first use, so it works during static initialization too. The RefPtr keeps a font
  // alive beyond its autorelease.
  static std::map<std::string, RefPtr<BMFontConfiguration>> fonts;
  return fonts;
}

// key=value pairs of one line; values may be quoted (and hold spaces).
std::map<std::string, std::string> readPairs(const std::string& line, std::string& tag) {
  // The line: page id=0 file="my font.png" gives the tag page and the pairs id to 0 and file to my
  // font.png. A repeated key keeps its last value.
  std::map<std::string, std::string> pairs;
  size_t i = 0, n = line.size();
  auto skipSpaces = [&] {
    while (i < n && (line[i] == ' ' || line[i] == '\t' || line[i] == '\r')) ++i;
  };
  skipSpaces();
  size_t start = i;
  while (i < n && line[i] != ' ' && line[i] != '\t' && line[i] != '\r') ++i;
  tag = line.substr(start, i - start);
  while (i < n) {
    skipSpaces();
    size_t keyStart = i;
    while (i < n && line[i] != '=' && line[i] != ' ' && line[i] != '\t') ++i;
    std::string key = line.substr(keyStart, i - keyStart);
    if (i >= n || line[i] != '=') {
      // An empty word without '=' can occur only at the end of the line; a non-empty one is
      // skipped.
      if (key.empty()) break;
      continue;
    }
    ++i;
    std::string value;
    if (i < n && line[i] == '"') {
      size_t close = line.find('"', i + 1);
      // A missing closing quote takes the rest of the line. i then becomes n + 1, which the i < n
      // tests handle.
      if (close == std::string::npos) close = n;
      value = line.substr(i + 1, close - i - 1);
      i = close + 1;
    } else {
      size_t valueStart = i;
      while (i < n && line[i] != ' ' && line[i] != '\t' && line[i] != '\r') ++i;
      value = line.substr(valueStart, i - valueStart);
    }
    if (!key.empty()) pairs[key] = value;
  }
  return pairs;
}

// Held inside the int range, so a damaged file's huge numbers convert safely.
int number(const std::map<std::string, std::string>& pairs, const char* key, int fallback = 0) {
  auto it = pairs.find(key);
  if (it == pairs.end()) return fallback;
  char* end = nullptr;
  long value = std::strtol(it->second.c_str(), &end, 10);
  // No digits were read. Trailing text is ignored, so 12px gives 12.
  if (end == it->second.c_str()) return fallback;
  // The lower bound is -INT_MAX and not INT_MIN, so std::abs() of the result cannot overflow.
  return static_cast<int>(std::clamp<long>(value, -INT_MAX, INT_MAX));
}

std::string directoryOf(const std::string& path) {
  size_t slash = path.rfind('/');
  return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

}  // namespace

BMFontConfiguration* BMFontConfiguration::load(const std::string& fntPath) {
  std::string full = FileUtils::instance().fullPathForFilename(fntPath);
  if (full.empty()) {
    log(">> Fail! BMFont: font not found: %s", fntPath.c_str());
    return nullptr;
  }
  auto it = cache().find(full);
  if (it != cache().end()) return it->second.get();
  auto data = FileUtils::instance().getFileData(full);
  if (!data) {
    log(">> Fail! BMFont: cannot read %s", full.c_str());
    return nullptr;
  }
  BMFontConfiguration* config = parse(std::string(data->begin(), data->end()), directoryOf(full));
  if (!config) {
    log(">> Fail! BMFont: cannot use %s", full.c_str());
    return nullptr;
  }
  // The cache's reference lasts until clearCache(); a caller that needs the font longer must hold
  // its own.
  cache()[full] = config;
  return config;
}

BMFontConfiguration* BMFontConfiguration::parse(const std::string& text, const std::string& baseDir, bool loadPages) {
  return createAutoreleased<BMFontConfiguration>([&](BMFontConfiguration* c) {
    if (!c->parseText(text)) return false;
    // Without pages there are no sizes to check against, so all parsed glyphs stay and
    // pageTexture() returns null.
    if (!loadPages) return true;
    for (const std::string& file : c->pageFiles_) {
      if (file.empty()) {
        // Keeps positions equal to page ids: with only pages 0 and 2 described, slot 1 is null and
        // page 2 is still pages_[2].
        c->pages_.emplace_back();
        continue;
      }
      // The name comes from the font file, so it is checked before it is joined to baseDir. One
      // page that fails rejects the whole font.
      Texture* page = FileUtils::isSafeRelativeName(file) ? TextureCache::instance().addImage(baseDir + file) : nullptr;
      if (!page) {
        log(">> Fail! BMFont: page image %s cannot be loaded", file.c_str());
        return false;
      }
      c->pages_.emplace_back(page);
    }
    // Glyphs outside their page would read beyond the picture: drop them.
    int dropped = 0;
    for (auto it = c->glyphs_.begin(); it != c->glyphs_.end();) {
      const Glyph& g = it->second;
      Texture* page = c->pageTexture(g.page);
      // A glyph without area, such as a space, reads no pixels and is kept even if its page is
      // null. On a page 256 pixels wide, x 250 with width 6 fits, while width 7 is dropped.
      bool inside = g.rect.size.width == 0 || g.rect.size.height == 0 ||
                    (page && g.rect.maxX() <= page->pixelWidth() && g.rect.maxY() <= page->pixelHeight());
      if (inside) {
        ++it;
      } else {
        ++dropped;
        it = c->glyphs_.erase(it);
      }
    }
    if (dropped) log(">> Fail! BMFont: %d glyphs lie outside their page and were dropped", dropped);
    return true;
  });
}

bool BMFontConfiguration::parseText(const std::string& text) {
  std::istringstream in(text);
  std::string line;
  bool sawCommon = false;
  while (std::getline(in, line)) {
    std::string tag;
    auto pairs = readPairs(line, tag);
    if (tag == "info") {
      auto it = pairs.find("face");
      if (it != pairs.end()) face_ = it->second;
      // Only the magnitude is kept, so a size of -32 gives 32.
      fontSize_ = static_cast<float>(std::abs(number(pairs, "size")));
    } else if (tag == "common") {
      lineHeight_ = static_cast<float>(number(pairs, "lineHeight"));
      base_ = static_cast<float>(number(pairs, "base"));
      sawCommon = true;
    } else if (tag == "page") {
      int id = number(pairs, "id", -1);
      auto file = pairs.find("file");
      if (id < 0 || id >= kMaxPages || file == pairs.end()) {
        log(">> Fail! BMFont: bad page line: %s", line.c_str());
        return false;
      }
      // Ids may come in any order; gaps hold empty names, which parse() turns into null pages.
      if (static_cast<size_t>(id) >= pageFiles_.size()) pageFiles_.resize(id + 1);
      pageFiles_[id] = file->second;
    } else if (tag == "char") {
      Glyph g;
      int id = number(pairs, "id", -1);
      int w = number(pairs, "width"), h = number(pairs, "height");
      int x = number(pairs, "x"), y = number(pairs, "y");
      // Skips this glyph alone, whereas a bad page line rejects the font. A missing id reads as
      // -1, and 0x10FFFF is the last Unicode code point.
      if (id < 0 || id > 0x10FFFF || w < 0 || h < 0 || x < 0 || y < 0) continue;
      g.id = static_cast<uint32_t>(id);
      g.rect = {static_cast<float>(x), static_cast<float>(y), static_cast<float>(w), static_cast<float>(h)};
      g.xOffset = static_cast<float>(number(pairs, "xoffset"));
      g.yOffset = static_cast<float>(number(pairs, "yoffset"));
      g.xAdvance = static_cast<float>(number(pairs, "xadvance"));
      g.page = number(pairs, "page");
      glyphs_[g.id] = g;
    } else if (tag == "kerning") {
      int first = number(pairs, "first", -1), second = number(pairs, "second", -1);
      if (first < 0 || second < 0) continue;
      // Packs the ordered pair into one key, so 65 then 86 differs from 86 then 65. kerning() must
      // build its key the same way.
      kernings_[(static_cast<uint64_t>(first) << 32) | static_cast<uint64_t>(second)] =
          static_cast<float>(number(pairs, "amount"));
    }
  }
  // Tested after the loop because the common line may stand anywhere. A missing lineHeight reads
  // as 0 and fails here.
  if (!sawCommon || lineHeight_ <= 0) {
    log(">> Fail! BMFont: no common line with a line height");
    return false;
  }
  return true;
}

void BMFontConfiguration::clearCache() { cache().clear(); }

// The result points into glyphs_, so it must not be used after this object is gone.
const BMFontConfiguration::Glyph* BMFontConfiguration::glyph(uint32_t id) const {
  auto it = glyphs_.find(id);
  return it == glyphs_.end() ? nullptr : &it->second;
}

float BMFontConfiguration::kerning(uint32_t first, uint32_t second) const {
  auto it = kernings_.find((static_cast<uint64_t>(first) << 32) | second);
  return it == kernings_.end() ? 0 : it->second;
}

// Page numbers from char lines are stored unchecked, so out-of-range ones end here as null, and
// parse() then drops such glyphs if they have area.
Texture* BMFontConfiguration::pageTexture(int page) const {
  if (page < 0 || static_cast<size_t>(page) >= pages_.size()) return nullptr;
  return pages_[page].get();
}

}  // namespace engine

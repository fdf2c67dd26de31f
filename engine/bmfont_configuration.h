#pragma once
// A bitmap font in the BMFont text format (".fnt": info, common, page, chars,
// char, kerning lines) with its page images, shared per file.

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/geometry.h"
#include "engine/ref.h"
#include "engine/texture.h"

namespace engine {

class BMFontConfiguration : public Ref {
 public:
  struct Glyph {
    uint32_t id = 0;
    Rect rect;  // in the page image, pixels, y down
    float xOffset = 0, yOffset = 0, xAdvance = 0;
    int page = 0;
  };

  BMFontConfiguration() = default;
  // Cached per full path. Null (and a log line) when the file or a page cannot be read.
  static BMFontConfiguration* load(const std::string& fntPath);
  // Parses ".fnt" text; pages are loaded from `baseDir` unless `loadPages` is false.
  static BMFontConfiguration* parse(const std::string& text, const std::string& baseDir, bool loadPages = true);
  static void clearCache();

  const Glyph* glyph(uint32_t id) const;
  float kerning(uint32_t first, uint32_t second) const;
  float lineHeight() const { return lineHeight_; }
  float base() const { return base_; }
  float fontSize() const { return fontSize_; }
  const std::string& face() const { return face_; }
  size_t glyphCount() const { return glyphs_.size(); }
  size_t pageCount() const { return pageFiles_.size(); }
  const std::string& pageFile(size_t i) const { return pageFiles_[i]; }
  Texture* pageTexture(int page) const;

 private:
  bool parseText(const std::string& text);

  std::string face_;
  float fontSize_ = 0, lineHeight_ = 0, base_ = 0;
  std::vector<std::string> pageFiles_;
  std::vector<RefPtr<Texture>> pages_;
  std::unordered_map<uint32_t, Glyph> glyphs_;
  std::unordered_map<uint64_t, float> kernings_;
};

}  // namespace engine

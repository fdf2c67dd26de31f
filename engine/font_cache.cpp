/*
 * Opens TrueType fonts on demand and hands out one TTF_Font per resolved path and pixel size. The
 * cache keeps ownership, so callers must not close a font or use it after clear().
 */
#include "engine/font_cache.h"

#include "engine/file_utils.h"
#include "engine/log.h"

namespace engine {

FontCache& FontCache::instance() {
  static FontCache cache;
  return cache;
}

FontCache::~FontCache() { clear(); }

TTF_Font* FontCache::font(const std::string& path, int pixelSize) {
  // Zero and negative sizes share the entry for size 1.
  if (pixelSize < 1) pixelSize = 1;
  std::string full = FileUtils::instance().fullPathForFilename(path);
  if (full.empty()) {
    if (failed_.insert(path).second) log(">> Fail! FontCache: font not found: %s", path.c_str());
    return nullptr;
  }
  auto key = std::make_pair(full, pixelSize);
  auto it = fonts_.find(key);
  if (it != fonts_.end()) return it->second;
  // SDL_ttf is started on the first cache miss, and a failed start is tried again on the next
  // call.
  if (!TTF_WasInit() && TTF_Init() != 0) {
    log(">> Fail! FontCache: SDL_ttf does not start: %s", TTF_GetError());
    return nullptr;
  }
  TTF_Font* font = TTF_OpenFont(full.c_str(), pixelSize);
  if (!font) {
    if (failed_.insert(full).second) log(">> Fail! FontCache: cannot open %s: %s", full.c_str(), TTF_GetError());
    return nullptr;
  }
  fonts_[key] = font;
  return font;
}

void FontCache::clear() {
  // After SDL_ttf has shut down its fonts can't be closed any more, so the pointers are only
  // dropped.
  if (TTF_WasInit()) {
    for (auto& entry : fonts_) TTF_CloseFont(entry.second);
  }
  fonts_.clear();
  failed_.clear();
}

}  // namespace engine

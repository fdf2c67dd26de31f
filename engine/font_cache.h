#pragma once
// TrueType fonts opened once per (path, pixel size) and kept until cleared.

#include <SDL_ttf.h>

#include <map>
#include <set>
#include <string>
#include <utility>

namespace engine {

class FontCache {
 public:
  static FontCache& instance();

  // `path`: an asset name (through FileUtils) or an absolute path. Null when
  // the font cannot be opened (one log line per path).
  TTF_Font* font(const std::string& path, int pixelSize);
  void clear();
  size_t fontCount() const { return fonts_.size(); }

  ~FontCache();

 private:
  std::map<std::pair<std::string, int>, TTF_Font*> fonts_;
  std::set<std::string> failed_;
};

}  // namespace engine

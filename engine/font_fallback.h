#pragma once
// Process-wide fallback fonts: characters a label's own font lacks are drawn
// with the first fallback font that has them.

#include <string>
#include <vector>

namespace engine {

class FontFallback {
 public:
  // Asset names or absolute paths, in order of preference.
  static void setFallbacks(const std::vector<std::string>& fontPaths);
  static const std::vector<std::string>& fallbacks();
};

}  // namespace engine

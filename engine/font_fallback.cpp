/*
 * Keeps one list of font paths for the whole process, replaced as a whole and handed out by
 * reference.
 */
#include "engine/font_fallback.h"

namespace engine {

namespace {
std::vector<std::string>& fallbackList() {
  static std::vector<std::string> fonts;
  return fonts;
}
}  // namespace

void FontFallback::setFallbacks(const std::vector<std::string>& fontPaths) { fallbackList() = fontPaths; }

const std::vector<std::string>& FontFallback::fallbacks() { return fallbackList(); }

}  // namespace engine

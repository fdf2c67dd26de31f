/*
 * Renders text into a texture with SDL_ttf and shows it as a sprite. The setters store a value and
 * call refresh(), which picks fonts at the current pixel density, lays out and renders the text,
 * and replaces the texture. Each real change therefore costs a full rendering. draw() calls
 * refresh() too when the density has changed since the last one.
 */
#include "engine/label_ttf.h"

#include <cmath>

#include "engine/director.h"
#include "engine/font_cache.h"
#include "engine/font_fallback.h"
#include "engine/log.h"
#include "engine/text_layout.h"

namespace engine {

namespace {

// Pixels per design point of the frame, so text is rendered at screen resolution.
float currentDensity() {
  Director* director = Director::existing();
  // Before the renderer is ready the scale is taken as 1; draw() corrects this later.
  if (!director || !director->renderer().isReady()) return 1;
  return director->renderer().pixelScale();
}

// A box side in pixels; past the text limit it stays just past it (so the
// text is refused, not converted out of int range).
int boxPixels(float points, float density) {
  const float pixels = points * density;
  // Written as a negation so that NaN gives 0 as well.
  if (!(pixels > 0)) return 0;
  // The limit is tested before rounding, since lround() and the cast can't represent very large
  // floats. At density 2, 150.4 points become 301 pixels.
  return pixels > kMaxTextPixels ? kMaxTextPixels + 1 : static_cast<int>(std::lround(pixels));
}

}  // namespace

LabelTTF* LabelTTF::create(const std::string& text, const std::string& fontPath, float fontSize,
                           const Size& dimensions, TextHAlignment hAlignment, TextVAlignment vAlignment) {
  return createAutoreleased<LabelTTF>([&](LabelTTF* l) {
    return l->initWithString(text, fontPath, fontSize, dimensions, hAlignment, vAlignment);
  });
}

bool LabelTTF::initWithString(const std::string& text, const std::string& fontPath, float fontSize,
                              const Size& dimensions, TextHAlignment hAlignment, TextVAlignment vAlignment) {
  if (!Sprite::init()) return false;
  text_ = text;
  fontPath_ = fontPath;
  fontSize_ = fontSize > 0 ? fontSize : 12;
  dimensions_ = dimensions;
  hAlignment_ = hAlignment;
  vAlignment_ = vAlignment;
  // A missing font does not make initialisation fail; the label then has no texture but keeps its
  // settings for a later refresh.
  refresh();
  return true;
}

void LabelTTF::setString(const std::string& text) {
  if (text == text_) return;
  text_ = text;
  refresh();
}

void LabelTTF::setFontName(const std::string& fontPath) {
  if (fontPath == fontPath_) return;
  fontPath_ = fontPath;
  refresh();
}

void LabelTTF::setFontSize(float size) {
  // Sizes of zero or less are ignored here, while initWithString() replaces them with 12.
  if (size <= 0 || size == fontSize_) return;
  fontSize_ = size;
  refresh();
}

void LabelTTF::setDimensions(const Size& dimensions) {
  if (dimensions == dimensions_) return;
  dimensions_ = dimensions;
  refresh();
}

void LabelTTF::setHorizontalAlignment(TextHAlignment alignment) {
  if (alignment == hAlignment_) return;
  hAlignment_ = alignment;
  refresh();
}

void LabelTTF::setVerticalAlignment(TextVAlignment alignment) {
  if (alignment == vAlignment_) return;
  vAlignment_ = alignment;
  refresh();
}

void LabelTTF::setFontColor(const Color3B& color) {
  if (color == fontColor_) return;
  fontColor_ = color;
  refresh();
}

void LabelTTF::refresh() {
  const float density = currentDensity();
  // Recorded even if rendering fails below, so draw() does not try again on each frame at the same
  // density.
  renderedDensity_ = density;
  // A size of 16 at density 1.5 gives 24 pixels; very small sizes stay at 1.
  const int pixelSize = std::max(1, static_cast<int>(std::lround(fontSize_ * density)));

  TextStyle style;
  style.font = FontCache::instance().font(fontPath_, pixelSize);
  // The list is read anew each time, so a changed list reaches an existing label at its next
  // refresh. Fallbacks use the same pixel size as the main font.
  for (const std::string& path : FontFallback::fallbacks()) {
    if (TTF_Font* font = FontCache::instance().font(path, pixelSize)) style.fallbacks.push_back(font);
  }
  // Without its own font the label still shows its text in a fallback font.
  if (!style.font && !style.fallbacks.empty()) style.font = style.fallbacks.front();
  style.color = fontColor_;
  style.boxWidth = boxPixels(dimensions_.width, density);
  style.boxHeight = boxPixels(dimensions_.height, density);
  style.hAlign = hAlignment_;
  style.vAlign = vAlignment_;

  SDL_Surface* surface = style.font ? renderText(text_, style) : nullptr;
  lineCount_ = style.font ? static_cast<int>(layoutText(text_, style).size()) : 0;
  // Empty text counts as no lines, whatever the layout returns.
  if (text_.empty()) lineCount_ = 0;
  if (!surface) {
    // The old texture is removed so that outdated text does not stay visible, and the label keeps
    // its requested box as content size.
    setTextureWithDensity(nullptr, density);
    setContentSize(dimensions_);
    return;
  }
  // The texture's name holds at most the first 32 bytes of the text.
  Texture* texture = Texture::createFromSurface(surface, "label:" + text_.substr(0, 32));
  SDL_FreeSurface(surface);
  setTextureWithDensity(texture, density);
}

void LabelTTF::draw(Renderer& renderer, const AffineTransform& world, uint8_t opacity) {
  // The frame changed size: render again at the new density.
  if (renderer.pixelScale() != renderedDensity_ && renderer.isReady()) refresh();
  Sprite::draw(renderer, world, opacity);
}

}  // namespace engine

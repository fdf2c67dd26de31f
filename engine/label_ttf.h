#pragma once
// A TrueType text label: UTF-8 text rendered by SDL_ttf into a texture at the
// frame's pixel density (crisp at any screen size), with '\n' breaks, word
// wrap to the dimensions' width, alignment, and fallback fonts for characters
// the label's font lacks. The content size is in design points.

#include <string>

#include "engine/sprite.h"
#include "engine/text_alignment.h"

namespace engine {

class LabelTTF : public Sprite {
 public:
  // `fontPath`: an asset name or absolute path; `fontSize` in design points.
  // Dimensions (0, 0): as large as the text; width > 0 wraps; height > 0 fixes the box.
  static LabelTTF* create(const std::string& text, const std::string& fontPath, float fontSize,
                          const Size& dimensions = Size(0, 0),
                          TextHAlignment hAlignment = TextHAlignment::Center,
                          TextVAlignment vAlignment = TextVAlignment::Top);
  bool initWithString(const std::string& text, const std::string& fontPath, float fontSize,
                      const Size& dimensions, TextHAlignment hAlignment, TextVAlignment vAlignment);

  void setString(const std::string& text);
  const std::string& string() const { return text_; }
  void setFontName(const std::string& fontPath);
  const std::string& fontName() const { return fontPath_; }
  void setFontSize(float size);
  float fontSize() const { return fontSize_; }
  void setDimensions(const Size& dimensions);
  const Size& dimensions() const { return dimensions_; }
  void setHorizontalAlignment(TextHAlignment alignment);
  TextHAlignment horizontalAlignment() const { return hAlignment_; }
  void setVerticalAlignment(TextVAlignment alignment);
  TextVAlignment verticalAlignment() const { return vAlignment_; }
  // The colour glyphs are rendered in (the node colour tints on top of it).
  void setFontColor(const Color3B& color);
  const Color3B& fontColor() const { return fontColor_; }

  // Lines of the last layout.
  int lineCount() const { return lineCount_; }

  void draw(Renderer& renderer, const AffineTransform& world, uint8_t opacity) override;

 private:
  void refresh();

  std::string text_;
  std::string fontPath_;
  float fontSize_ = 12;
  Size dimensions_;
  TextHAlignment hAlignment_ = TextHAlignment::Center;
  TextVAlignment vAlignment_ = TextVAlignment::Top;
  Color3B fontColor_ = Color3B::white();
  float renderedDensity_ = 0;
  int lineCount_ = 0;
};

}  // namespace engine

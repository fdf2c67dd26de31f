#pragma once
// A bitmap-font label: UTF-8 text drawn with glyphs of a ".fnt" font, with
// '\n' breaks, optional wrap width and line alignment. Anchor in the middle by
// default; content size = text block (or the wrap width, when set).

#include <string>
#include <vector>

#include "engine/blend_func.h"
#include "engine/bmfont_configuration.h"
#include "engine/node.h"
#include "engine/text_alignment.h"

namespace engine {

class LabelBMFont : public Node {
 public:
  LabelBMFont();
  // width 0: no wrapping. Null (and a log line) when the font cannot be loaded.
  static LabelBMFont* create(const std::string& text, const std::string& fntPath, float width = 0,
                             TextHAlignment alignment = TextHAlignment::Left);
  bool initWithString(const std::string& text, const std::string& fntPath, float width, TextHAlignment alignment);

  void setString(const std::string& text);
  const std::string& string() const { return text_; }
  void setAlignment(TextHAlignment alignment);
  TextHAlignment alignment() const { return alignment_; }
  void setWidth(float width);
  float width() const { return width_; }
  bool setFntFile(const std::string& fntPath);
  BMFontConfiguration* configuration() const { return config_.get(); }
  void setBlendFunc(const BlendFunc& blend) { blend_ = blend; }
  const BlendFunc& blendFunc() const { return blend_; }

  int lineCount() const { return lineCount_; }
  // Glyph quads of the current text (node space, y up), for tests and hit tests.
  struct PlacedGlyph {
    const BMFontConfiguration::Glyph* glyph;
    Rect quad;
  };
  const std::vector<PlacedGlyph>& placedGlyphs() const { return placed_; }

  void draw(Renderer& renderer, const AffineTransform& world, uint8_t opacity) override;

 private:
  void layout();

  RefPtr<BMFontConfiguration> config_;
  std::string text_;
  float width_ = 0;
  TextHAlignment alignment_ = TextHAlignment::Left;
  BlendFunc blend_ = BlendFunc::alphaNonPremultiplied();
  std::vector<PlacedGlyph> placed_;
  int lineCount_ = 0;
};

}  // namespace engine

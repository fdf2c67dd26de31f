#pragma once
// A node showing a texture region (a sprite frame or a whole image) as a quad,
// with flip, tint (the displayed colour multiplies the texture), opacity and
// blending. The anchor is the middle by default; the content size is the
// frame's untrimmed size.

#include <string>

#include "engine/blend_func.h"
#include "engine/node.h"
#include "engine/sprite_frame.h"
#include "engine/texture.h"

namespace engine {

class Sprite : public Node {
 public:
  Sprite();
  // An empty sprite (no texture; draws nothing until given a frame).
  static Sprite* create();
  // An image file (asset name or absolute path); null and a log line on failure.
  static Sprite* create(const std::string& imagePath);
  static Sprite* create(const std::string& imagePath, const Rect& rect);
  static Sprite* createWithTexture(Texture* texture);
  static Sprite* createWithTexture(Texture* texture, const Rect& rect, bool rotated = false);
  static Sprite* createWithSpriteFrameName(const std::string& frameName);
  static Sprite* createWithSpriteFrame(SpriteFrame* frame);

  bool init() override;
  bool initWithFile(const std::string& imagePath);
  bool initWithTexture(Texture* texture, const Rect& rect, bool rotated);
  bool initWithSpriteFrame(SpriteFrame* frame);

  // Shows another frame; false (frame kept) when the name is unknown.
  bool setSpriteFrame(const std::string& frameName);
  void setSpriteFrame(SpriteFrame* frame);
  // The frame shown (made from the texture rect when none was given).
  SpriteFrame* spriteFrame() const;
  bool isFrameDisplayed(SpriteFrame* frame) const;

  void setTexture(Texture* texture);
  Texture* texture() const { return texture_.get(); }
  // Region in texture pixels; the content size becomes its size.
  void setTextureRect(const Rect& rect);
  void setTextureRect(const Rect& rect, bool rotated, const Size& untrimmedSize);
  const Rect& textureRect() const { return rect_; }
  bool isTextureRectRotated() const { return rectRotated_; }
  // The trimmed quad's offset from the middle of the content (points, y up).
  const Vec2& offsetPosition() const { return unflippedOffset_; }

  void setFlipX(bool flip);
  void setFlipY(bool flip);
  bool isFlipX() const { return flipX_; }
  bool isFlipY() const { return flipY_; }

  void setBlendFunc(const BlendFunc& blend) { blend_ = blend; }
  const BlendFunc& blendFunc() const { return blend_; }
  // Kept for callers that tint premultiplied pictures; with our straight-alpha
  // textures the drawn result is the same either way.
  void setOpacityModifyRGB(bool modify) { opacityModifyRGB_ = modify; }
  bool isOpacityModifyRGB() const { return opacityModifyRGB_; }

  void setContentSize(const Size& size) override;
  void draw(Renderer& renderer, const AffineTransform& world, uint8_t opacity) override;

  // The quad's corners in node space: bottom-left, bottom-right, top-left, top-right.
  void quadCorners(Vec2 out[4]) const;

 protected:
  // For textures rendered at a pixel density other than 1 (text): the texture
  // holds `pixelsPerPoint` pixels per design point.
  void setTextureWithDensity(Texture* texture, float pixelsPerPoint);

 private:
  void updateQuad();

  RefPtr<Texture> texture_;
  mutable RefPtr<SpriteFrame> frame_;
  Rect rect_;
  bool rectRotated_ = false;
  Vec2 unflippedOffset_;
  Vec2 quadOrigin_;  // bottom-left of the trimmed quad in node space
  Size quadSize_;
  Vec2 uv_[4];
  float density_ = 1;
  bool flipX_ = false, flipY_ = false;
  BlendFunc blend_ = BlendFunc::alphaNonPremultiplied();
  bool opacityModifyRGB_ = false;
};

}  // namespace engine

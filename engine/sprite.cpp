/*
 * Turns a region of a texture into a quad of four corners and four texture coordinates and submits
 * it to the renderer. Creation ends in initWithTexture or setSpriteFrame, which store density and
 * texture first and then call setTextureRect; that sets the content size and runs updateQuad.
 * updateQuad derives the stored quad from rect, rotation, density, offset, flips and content size,
 * so code that changes one of these has to run it afterwards. draw only reads the result.
 */
#include "engine/sprite.h"

#include <utility>

#include "engine/log.h"
#include "engine/renderer.h"
#include "engine/sprite_frame_cache.h"
#include "engine/texture_cache.h"

namespace engine {

Sprite::Sprite() { setAnchorPoint({0.5f, 0.5f}); }

Sprite* Sprite::create() {
  return createAutoreleased<Sprite>([](Sprite* s) { return s->init(); });
}

Sprite* Sprite::create(const std::string& imagePath) {
  return createAutoreleased<Sprite>([&](Sprite* s) { return s->initWithFile(imagePath); });
}

Sprite* Sprite::create(const std::string& imagePath, const Rect& rect) {
  return createAutoreleased<Sprite>([&](Sprite* s) {
    Texture* texture = TextureCache::instance().addImage(imagePath);
    if (!texture) {
      log(">> Fail! Sprite: cannot load image %s", imagePath.c_str());
      return false;
    }
    return s->initWithTexture(texture, rect, false);
  });
}

Sprite* Sprite::createWithTexture(Texture* texture) {
  if (!texture) {
    log(">> Fail! Sprite: null texture");
    return nullptr;
  }
  return createWithTexture(texture, Rect(Vec2(), texture->contentSize()));
}

Sprite* Sprite::createWithTexture(Texture* texture, const Rect& rect, bool rotated) {
  return createAutoreleased<Sprite>([&](Sprite* s) { return s->initWithTexture(texture, rect, rotated); });
}

Sprite* Sprite::createWithSpriteFrameName(const std::string& frameName) {
  SpriteFrame* frame = SpriteFrameCache::instance().spriteFrameByName(frameName);
  // The lookup has already logged the missing name, so nothing more is logged here.
  if (!frame) return nullptr;
  return createWithSpriteFrame(frame);
}

Sprite* Sprite::createWithSpriteFrame(SpriteFrame* frame) {
  return createAutoreleased<Sprite>([&](Sprite* s) { return s->initWithSpriteFrame(frame); });
}

bool Sprite::init() { return initWithTexture(nullptr, Rect(), false); }

bool Sprite::initWithFile(const std::string& imagePath) {
  Texture* texture = TextureCache::instance().addImage(imagePath);
  if (!texture) {
    log(">> Fail! Sprite: cannot load image %s", imagePath.c_str());
    return false;
  }
  return initWithTexture(texture, Rect(Vec2(), texture->contentSize()), false);
}

bool Sprite::initWithTexture(Texture* texture, const Rect& rect, bool rotated) {
  texture_ = texture;
  // Has to precede setTextureRect, which divides by it: a rect 200 pixels wide at density 2 gives
  // a content width of 100 points.
  density_ = texture ? texture->pixelsPerPoint() : 1;
  setTextureRect(rect, rotated, rect.size);
  return true;
}

bool Sprite::initWithSpriteFrame(SpriteFrame* frame) {
  if (!frame) {
    log(">> Fail! Sprite: null sprite frame");
    return false;
  }
  setSpriteFrame(frame);
  return true;
}

bool Sprite::setSpriteFrame(const std::string& frameName) {
  SpriteFrame* frame = SpriteFrameCache::instance().spriteFrameByName(frameName);
  if (!frame) return false;
  setSpriteFrame(frame);
  return true;
}

void Sprite::setSpriteFrame(SpriteFrame* frame) {
  if (!frame) return;
  // setTextureRect clears frame_, which may hold the last reference to this same frame, and
  // afterwards still reads the size passed by reference from it. For the same reason frame_ is
  // assigned last.
  RefPtr<SpriteFrame> keep(frame);
  density_ = frame->texture() ? frame->texture()->pixelsPerPoint() : 1;
  texture_ = frame->texture();
  unflippedOffset_ = frame->offset();
  setTextureRect(frame->rect(), frame->isRotated(), frame->originalSize());
  frame_ = frame;
}

SpriteFrame* Sprite::spriteFrame() const {
  if (!frame_) {
    frame_ = SpriteFrame::create(texture_.get(), rect_, rectRotated_, unflippedOffset_, rect_.size);
  }
  return frame_.get();
}

// Compares what is shown, not object identity: another frame object with equal texture, rect and
// rotation matches, whatever its offset or original size.
bool Sprite::isFrameDisplayed(SpriteFrame* frame) const {
  return frame && frame->texture() == texture_.get() && frame->rect() == rect_ && frame->isRotated() == rectRotated_;
}

void Sprite::setTexture(Texture* texture) {
  texture_ = texture;
  frame_ = nullptr;
  density_ = texture ? texture->pixelsPerPoint() : 1;
  // A sprite that had no region yet takes the whole texture; otherwise the region stays and only
  // the quad is recomputed, since the new texture may differ in size.
  if (texture && rect_.isEmpty()) {
    setTextureRect(Rect(Vec2(), texture->contentSize()));
  } else {
    updateQuad();
  }
}

void Sprite::setTextureRect(const Rect& rect) { setTextureRect(rect, false, rect.size); }

void Sprite::setTextureRect(const Rect& rect, bool rotated, const Size& untrimmedSize) {
  rect_ = rect;
  rectRotated_ = rotated;
  frame_ = nullptr;
  // Layout follows the untrimmed size, not the rect: a frame trimmed from 100x80 pixels at density
  // 2 still measures 50x40 points.
  setContentSize(Size(untrimmedSize.width / density_, untrimmedSize.height / density_));
  updateQuad();
}

void Sprite::setTextureWithDensity(Texture* texture, float pixelsPerPoint) {
  density_ = pixelsPerPoint > 0 ? pixelsPerPoint : 1;
  texture_ = texture;
  unflippedOffset_ = {};
  Size size = texture ? texture->contentSize() : Size();
  setTextureRect(Rect(Vec2(), size), false, size);
}

void Sprite::setContentSize(const Size& size) {
  Node::setContentSize(size);
  updateQuad();
}

void Sprite::setFlipX(bool flip) {
  if (flip == flipX_) return;
  flipX_ = flip;
  updateQuad();
}

void Sprite::setFlipY(bool flip) {
  if (flip == flipY_) return;
  flipY_ = flip;
  updateQuad();
}

void Sprite::updateQuad() {
  quadSize_ = {rect_.size.width / density_, rect_.size.height / density_};
  Vec2 offset = unflippedOffset_ / density_;
  if (flipX_) offset.x = -offset.x;
  if (flipY_) offset.y = -offset.y;
  const Size& content = contentSize();
  // Centres the quad in the content, then shifts it by the offset, which a flip mirrors. Content
  // 50 wide, quad 30, offset 5: x is 5 + 10 = 15, or -5 + 10 = 5 when flipped.
  quadOrigin_ = {offset.x + (content.width - quadSize_.width) / 2, offset.y + (content.height - quadSize_.height) / 2};

  // Avoids dividing by a zero texture size. Origin and size are already set, so quadCorners works
  // without a texture; uv_ keeps its previous values.
  if (!texture_ || texture_->pixelWidth() <= 0 || texture_->pixelHeight() <= 0) return;
  const float tw = static_cast<float>(texture_->pixelWidth());
  const float th = static_cast<float>(texture_->pixelHeight());
  // Texture coordinates run y down; uv_ is bottom-left, bottom-right, top-left, top-right.
  // A rotated frame is stored turned 90 degrees clockwise: it covers its height
  // across and its width down, and its left edge is the region's top.
  const float across = rectRotated_ ? rect_.size.height : rect_.size.width;
  const float down = rectRotated_ ? rect_.size.width : rect_.size.height;
  const float left = rect_.origin.x / tw, right = (rect_.origin.x + across) / tw;
  const float top = rect_.origin.y / th, bottom = (rect_.origin.y + down) / th;
  if (!rectRotated_) {
    uv_[0] = {left, bottom};
    uv_[1] = {right, bottom};
    uv_[2] = {left, top};
    uv_[3] = {right, top};
  } else {
    // The upright left edge is stored as the top edge. A 30x20 frame at (10, 40) in a 100x100
    // texture covers 20x30, so bottom-left reads (0.1, 0.4), bottom-right (0.1, 0.7) and top-left
    // (0.3, 0.4).
    uv_[0] = {left, top};
    uv_[1] = {left, bottom};
    uv_[2] = {right, top};
    uv_[3] = {right, bottom};
  }
  // uv_ is indexed by the corner on the quad, so these swaps mirror upright and rotated frames
  // alike; both flips together turn the picture by 180 degrees.
  if (flipX_) {
    std::swap(uv_[0], uv_[1]);
    std::swap(uv_[2], uv_[3]);
  }
  if (flipY_) {
    std::swap(uv_[0], uv_[2]);
    std::swap(uv_[1], uv_[3]);
  }
}

void Sprite::quadCorners(Vec2 out[4]) const {
  out[0] = quadOrigin_;
  out[1] = {quadOrigin_.x + quadSize_.width, quadOrigin_.y};
  out[2] = {quadOrigin_.x, quadOrigin_.y + quadSize_.height};
  out[3] = {quadOrigin_.x + quadSize_.width, quadOrigin_.y + quadSize_.height};
}

void Sprite::draw(Renderer& renderer, const AffineTransform& world, uint8_t opacity) {
  if (!texture_ || opacity == 0 || quadSize_.width <= 0 || quadSize_.height <= 0) return;
  Vec2 corners[4];
  quadCorners(corners);
  for (Vec2& c : corners) c = world.apply(c);
  renderer.drawQuad(texture_.get(), corners, uv_, Color4B(drawColor(), opacity), blend_.mode());
}

}  // namespace engine

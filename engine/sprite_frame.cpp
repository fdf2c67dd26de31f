/*
 * Builds sprite frames: the short create describes an upright, untrimmed region and passes it to
 * the full one, which fills the private fields, for which the class has no setters.
 */
#include "engine/sprite_frame.h"

namespace engine {

SpriteFrame* SpriteFrame::create(Texture* texture, const Rect& rect) {
  return create(texture, rect, false, Vec2(), rect.size);
}

SpriteFrame* SpriteFrame::create(Texture* texture, const Rect& rect, bool rotated, const Vec2& offset,
                                 const Size& originalSize) {
  return createAutoreleased<SpriteFrame>([&](SpriteFrame* f) {
    f->texture_ = texture;
    f->rect_ = rect;
    f->rotated_ = rotated;
    f->offset_ = offset;
    f->originalSize_ = originalSize;
    return true;
  });
}

}  // namespace engine

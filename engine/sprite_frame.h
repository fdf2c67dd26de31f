#pragma once
// A region of a texture shown by a sprite. `rect` is in texture pixels with
// the frame's upright size; a rotated frame is stored turned 90 degrees
// clockwise in the texture (it covers rect.height x rect.width there).
// A trimmed frame sits at `offset` (y up) from the middle of its untrimmed
// `originalSize`.

#include "engine/geometry.h"
#include "engine/ref.h"
#include "engine/texture.h"

namespace engine {

class SpriteFrame : public Ref {
 public:
  SpriteFrame() = default;
  static SpriteFrame* create(Texture* texture, const Rect& rect);
  static SpriteFrame* create(Texture* texture, const Rect& rect, bool rotated, const Vec2& offset,
                             const Size& originalSize);

  Texture* texture() const { return texture_.get(); }
  const Rect& rect() const { return rect_; }
  bool isRotated() const { return rotated_; }
  const Vec2& offset() const { return offset_; }
  const Size& originalSize() const { return originalSize_; }

 private:
  RefPtr<Texture> texture_;
  Rect rect_;
  bool rotated_ = false;
  Vec2 offset_;
  Size originalSize_;
};

}  // namespace engine

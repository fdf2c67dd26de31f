/*
 * Maps a pair of blend factors to a renderer mode by the first test that matches; SrcAlpha with
 * OneMinusSrcAlpha matches none and falls through to Alpha.
 */
#include "engine/blend_func.h"

namespace engine {

BlendMode BlendFunc::mode() const {
  if (src == BlendFactor::One && dst == BlendFactor::Zero) return BlendMode::None;
  if (dst == BlendFactor::One) return BlendMode::Additive;
  if (src == BlendFactor::DstColor && dst == BlendFactor::Zero) return BlendMode::Modulate;
  if (src == BlendFactor::Zero && dst == BlendFactor::SrcColor) return BlendMode::Modulate;
  if (src == BlendFactor::DstColor && dst == BlendFactor::OneMinusSrcAlpha) return BlendMode::Multiply;
  return BlendMode::Alpha;
}

}  // namespace engine

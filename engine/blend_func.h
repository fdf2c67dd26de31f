#pragma once
// How a drawn picture mixes with what is below. Factors follow the usual GL
// names. Our textures keep straight (not premultiplied) alpha, so both the
// straight and the premultiplied "normal" functions draw as normal alpha
// blending, and any function whose destination factor is One draws additively.

#include <cstdint>

namespace engine {

enum class BlendFactor : uint8_t {
  Zero,
  One,
  SrcColor,
  OneMinusSrcColor,
  SrcAlpha,
  OneMinusSrcAlpha,
  DstColor,
  OneMinusDstColor,
  DstAlpha,
  OneMinusDstAlpha,
};

// Which of the renderer's modes a function draws with.
enum class BlendMode : uint8_t { None, Alpha, Additive, Modulate, Multiply };

struct BlendFunc {
  BlendFactor src = BlendFactor::SrcAlpha;
  BlendFactor dst = BlendFactor::OneMinusSrcAlpha;

  static constexpr BlendFunc alphaNonPremultiplied() { return {BlendFactor::SrcAlpha, BlendFactor::OneMinusSrcAlpha}; }
  static constexpr BlendFunc alphaPremultiplied() { return {BlendFactor::One, BlendFactor::OneMinusSrcAlpha}; }
  static constexpr BlendFunc additive() { return {BlendFactor::SrcAlpha, BlendFactor::One}; }
  static constexpr BlendFunc disable() { return {BlendFactor::One, BlendFactor::Zero}; }

  constexpr bool operator==(const BlendFunc& o) const { return src == o.src && dst == o.dst; }
  constexpr bool operator!=(const BlendFunc& o) const { return !(*this == o); }

  BlendMode mode() const;
};

}  // namespace engine

#pragma once
// SVG to PNG with rsvg-convert (Debian's librsvg2-bin), several at a time.

#include <string>
#include <vector>

namespace assetc {

struct SvgRender {
  std::string svgPath;  // input
  std::string pngPath;  // output
  float zoom = 1;       // pixels per SVG unit
  std::string error;    // set when this one failed
};

// Runs every render, up to `parallel` processes at once. False when any
// failed (each failure's `error` says why).
bool renderSvgs(std::vector<SvgRender>& renders, int parallel);

}  // namespace assetc

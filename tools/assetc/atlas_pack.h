#pragma once
// Packing pictures into one atlas page and describing it as a ".plist" in the
// key/dict layout (format 2) the engine's frame cache reads.

#include <string>
#include <vector>

#include "tools/assetc/atlas_image.h"

namespace assetc {

struct AtlasFrame {
  std::string name;   // frame name, e.g. "gameui/rect.png"
  RgbaImage picture;  // the whole rendered picture
  PixelRect trim;     // the part that is not transparent
  int x = 0, y = 0;   // where the trimmed part lies in the page
};

struct AtlasLayout {
  int width = 0;
  int height = 0;
};

// Trims every frame to its opaque part and places the frames on the smallest
// page (up to maxSize on each side) that holds them with `padding` pixels
// around each. False when they do not fit.
bool packAtlas(std::vector<AtlasFrame>& frames, int maxSize, int padding, AtlasLayout& layout);

// The page's pixels, every frame's edges extruded by one pixel.
RgbaImage composeAtlas(const std::vector<AtlasFrame>& frames, const AtlasLayout& layout);

// The ".plist" text. Sizes and offsets are texture pixels; `pixelsPerPoint`
// tells the engine how many of them make one design point.
std::string atlasPlist(const std::vector<AtlasFrame>& frames, const AtlasLayout& layout,
                       const std::string& textureFileName, float pixelsPerPoint);

}  // namespace assetc

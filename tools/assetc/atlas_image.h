#pragma once
// RGBA pictures for the atlas and bitmap-font kinds: PNG in and out, and the
// copy of one picture's region into another.

#include <cstdint>
#include <string>
#include <vector>

namespace assetc {

struct RgbaImage {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> pixels;  // width * height * 4, rows top to bottom, straight alpha

  uint8_t* at(int x, int y) { return &pixels[(static_cast<size_t>(y) * width + x) * 4]; }
  const uint8_t* at(int x, int y) const { return &pixels[(static_cast<size_t>(y) * width + x) * 4]; }
};

RgbaImage makeImage(int width, int height);

// False when the file is not a readable PNG.
bool loadPng(const std::string& path, RgbaImage& out);
// The PNG file's bytes; empty on failure.
std::vector<uint8_t> encodePng(const RgbaImage& image);

// The smallest rectangle holding every pixel with alpha above 0; an empty
// picture gives a 1 x 1 rectangle at its middle (atlases cannot hold empty frames).
struct PixelRect {
  int x = 0, y = 0, width = 0, height = 0;
};
PixelRect opaqueBounds(const RgbaImage& image);

// Copies `from` of `source` to (x, y) of `target`; the region must fit.
void blit(const RgbaImage& source, const PixelRect& from, RgbaImage& target, int x, int y);
// Repeats the outermost rows and columns of the region at (x, y) one pixel
// outwards, so linear filtering at a frame's edge never samples a neighbour.
void extrudeEdges(RgbaImage& target, int x, int y, int width, int height);

}  // namespace assetc

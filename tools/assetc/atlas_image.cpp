/*
 * Does the pixel work for atlas pages: decodes PNG files to RGBA buffers, finds the visible part
 * of a picture, copies regions between pictures and encodes the result. Every step relies on four
 * bytes per pixel, with no gap between rows. Failure is reported by value, as false or an empty
 * vector, with no message. Edge repetition reads the target itself, so a region must be copied in
 * before its edges are extruded.
 */
#include "tools/assetc/atlas_image.h"

#include <cstring>

// The stb decoders and encoder stay private to this file.
#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#define STBI_NO_STDIO
#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STBI_WRITE_NO_STDIO
#if defined(__GNUC__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wsign-compare"
#endif
#include <stb/stb_image.h>
#include <stb/stb_image_write.h>
#if defined(__GNUC__)
#pragma GCC diagnostic pop
#endif

#include "tools/assetc/file_io.h"

namespace assetc {

RgbaImage makeImage(int width, int height) {
  RgbaImage image;
  image.width = width;
  image.height = height;
  // Zero in all four channels makes a new picture fully transparent. The cast comes first so the
  // product is computed in size_t, not int.
  image.pixels.assign(static_cast<size_t>(width) * height * 4, 0);
  return image;
}

bool loadPng(const std::string& path, RgbaImage& out) {
  auto bytes = readWholeFile(path);
  if (!bytes || bytes->empty()) return false;
  int width = 0, height = 0, channels = 0;
  // The final 4 makes stb deliver RGBA whatever the file stores; `channels` only receives the
  // file's own count. `out` is not touched until decoding has succeeded.
  stbi_uc* data = stbi_load_from_memory(bytes->data(), static_cast<int>(bytes->size()), &width, &height, &channels, 4);
  if (!data) return false;
  out.width = width;
  out.height = height;
  out.pixels.assign(data, data + static_cast<size_t>(width) * height * 4);
  stbi_image_free(data);
  return true;
}

namespace {
// stb may hand over the file in several pieces, so each call appends to the vector passed as
// context.
void appendBytes(void* context, void* data, int size) {
  auto* out = static_cast<std::vector<uint8_t>*>(context);
  const auto* bytes = static_cast<const uint8_t*>(data);
  out->insert(out->end(), bytes, bytes + size);
}
}  // namespace

std::vector<uint8_t> encodePng(const RgbaImage& image) {
  std::vector<uint8_t> out;
  if (image.width <= 0 || image.height <= 0) return out;
  if (!stbi_write_png_to_func(appendBytes, &out, image.width, image.height, 4, image.pixels.data(), image.width * 4)) {
    // Drops whatever was already appended, so that an empty result means failure.
    out.clear();
  }
  return out;
}

PixelRect opaqueBounds(const RgbaImage& image) {
  // The bounds start inside out, so the first visible pixel sets all four. If none is found, right
  // is still -1.
  int left = image.width, top = image.height, right = -1, bottom = -1;
  for (int y = 0; y < image.height; ++y) {
    for (int x = 0; x < image.width; ++x) {
      if (image.at(x, y)[3] == 0) continue;
      if (x < left) left = x;
      if (x > right) right = x;
      if (y < top) top = y;
      if (y > bottom) bottom = y;
    }
  }
  if (right < 0) return PixelRect{image.width / 2, image.height / 2, 1, 1};
  // Both ends are inclusive, hence the + 1: left 3 and right 7 give a width of 5.
  return PixelRect{left, top, right - left + 1, bottom - top + 1};
}

void blit(const RgbaImage& source, const PixelRect& from, RgbaImage& target, int x, int y) {
  for (int row = 0; row < from.height; ++row) {
    const int sy = from.y + row;
    // Pixels outside either picture are skipped one by one, so an overhanging region is clipped,
    // not shifted.
    if (sy < 0 || sy >= source.height || y + row < 0 || y + row >= target.height) continue;
    for (int col = 0; col < from.width; ++col) {
      const int sx = from.x + col;
      if (sx < 0 || sx >= source.width || x + col < 0 || x + col >= target.width) continue;
      std::memcpy(target.at(x + col, y + row), source.at(sx, sy), 4);
    }
  }
}

void extrudeEdges(RgbaImage& target, int x, int y, int width, int height) {
  if (width <= 0 || height <= 0) return;
  auto copy = [&](int fx, int fy, int tx, int ty) {
    // Only the destination is checked. Borders falling off the page are dropped, but the region
    // itself must lie inside the target.
    if (tx < 0 || ty < 0 || tx >= target.width || ty >= target.height) return;
    std::memcpy(target.at(tx, ty), target.at(fx, fy), 4);
  };
  for (int col = 0; col < width; ++col) {
    copy(x + col, y, x + col, y - 1);
    copy(x + col, y + height - 1, x + col, y + height);
  }
  // Runs from -1 to height to include the corners. There fy is clamped to the nearest region row,
  // so (x - 1, y - 1) receives the pixel at (x, y).
  for (int row = -1; row <= height; ++row) {
    const int fy = row < 0 ? y : (row >= height ? y + height - 1 : y + row);
    copy(x, fy, x - 1, y + row);
    copy(x + width - 1, fy, x + width, y + row);
  }
}

}  // namespace assetc

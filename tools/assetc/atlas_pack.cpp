/*
 * Places pictures on a single page and writes out the result as pixels and as a plist. packAtlas
 * must run first: it stores each frame's trimmed rectangle and page position in the frame, and
 * composeAtlas and atlasPlist only read them. It tries candidate pages in order of area and keeps
 * the first on which stb_rect_pack places every frame. The pixels and the text therefore agree
 * only when both are made from the same frames and layout.
 */
#include "tools/assetc/atlas_pack.h"

#include <algorithm>
#include <cstdio>

#define STBRP_STATIC
#define STB_RECT_PACK_IMPLEMENTATION
#if defined(__GNUC__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#endif
#include <stb/stb_rect_pack.h>
#if defined(__GNUC__)
#pragma GCC diagnostic pop
#endif

namespace assetc {

namespace {

// Expects `trim` to be set. Positions are written only when all rectangles fit, so a failed
// attempt leaves the frames as they were.
bool tryPack(std::vector<AtlasFrame>& frames, int padding, int width, int height) {
  std::vector<stbrp_rect> rects(frames.size());
  for (size_t i = 0; i < frames.size(); ++i) {
    rects[i].id = static_cast<int>(i);
    rects[i].w = frames[i].trim.width + padding;
    rects[i].h = frames[i].trim.height + padding;
  }
  // With at least one node per pixel of width, stb_rect_pack need not round widths up, which would
  // waste room.
  std::vector<stbrp_node> nodes(static_cast<size_t>(width));
  stbrp_context context;
  // The page keeps `padding` free along its left and top edges too.
  stbrp_init_target(&context, width - padding, height - padding, nodes.data(), static_cast<int>(nodes.size()));
  stbrp_setup_heuristic(&context, STBRP_HEURISTIC_Skyline_BL_sortHeight);
  if (!stbrp_pack_rects(&context, rects.data(), static_cast<int>(rects.size()))) return false;
  for (const stbrp_rect& r : rects) {
    // Each rectangle carries its padding on the right and bottom; this shift supplies the left and
    // top. With padding 2, a frame 10 wide packed at 0 covers columns 2 to 11, and one packed
    // beside it at 12 starts at 14, leaving 12 and 13 free.
    frames[static_cast<size_t>(r.id)].x = r.x + padding;
    frames[static_cast<size_t>(r.id)].y = r.y + padding;
  }
  return true;
}

std::string escapeXml(const std::string& text) {
  std::string out;
  // Escapes character by character in one pass, so the ampersands it adds are not escaped again.
  for (char c : text) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      default: out += c;
    }
  }
  return out;
}

std::string number(double v) {
  char buffer[32];
  // %g drops trailing zeros, so 2.0 is written as "2" and 1.5 as "1.5". It keeps six significant
  // digits, enough for half pixels on pages of a few thousand.
  std::snprintf(buffer, sizeof buffer, "%g", v);
  return buffer;
}

}  // namespace

bool packAtlas(std::vector<AtlasFrame>& frames, int maxSize, int padding, AtlasLayout& layout) {
  long long area = 0;
  for (AtlasFrame& frame : frames) {
    frame.trim = opaqueBounds(frame.picture);
    // Counts the padding with each frame, giving the least area that any page must offer.
    area += static_cast<long long>(frame.trim.width + padding) * (frame.trim.height + padding);
  }
  // Candidate pages from small to large: widths in powers of two, heights
  // in steps of 32 up to the width.
  std::vector<AtlasLayout> sizes;
  for (int w = 32; w <= maxSize; w *= 2) {
    // Pages are never taller than wide: width 64 gives 64 x 32 and 64 x 64.
    for (int h = 32; h <= w; h += 32) sizes.push_back(AtlasLayout{w, h});
  }
  // Stable, so pages of equal area keep their order of creation, narrower first: 64 x 64 is tried
  // before 128 x 32.
  std::stable_sort(sizes.begin(), sizes.end(), [](const AtlasLayout& a, const AtlasLayout& b) {
    return static_cast<long long>(a.width) * a.height < static_cast<long long>(b.width) * b.height;
  });
  for (const AtlasLayout& size : sizes) {
    // A page smaller than the sum of the frames cannot hold them, so the costlier packing attempt
    // is skipped.
    if (static_cast<long long>(size.width) * size.height < area) continue;
    if (tryPack(frames, padding, size.width, size.height)) {
      layout = size;
      return true;
    }
  }
  // `layout` is left unchanged here, while the trims have already been set.
  return false;
}

RgbaImage composeAtlas(const std::vector<AtlasFrame>& frames, const AtlasLayout& layout) {
  RgbaImage page = makeImage(layout.width, layout.height);
  for (const AtlasFrame& frame : frames) {
    blit(frame.picture, frame.trim, page, frame.x, frame.y);
    // Must follow the blit, as it repeats pixels already on the page. It writes one pixel outside
    // the frame, within the padding that packing left there.
    extrudeEdges(page, frame.x, frame.y, frame.trim.width, frame.trim.height);
  }
  return page;
}

std::string atlasPlist(const std::vector<AtlasFrame>& frames, const AtlasLayout& layout,
                       const std::string& textureFileName, float pixelsPerPoint) {
  // Sorting pointers leaves the caller's frames in place, and ordering by name keeps the text
  // independent of the input order.
  std::vector<const AtlasFrame*> sorted;
  for (const AtlasFrame& frame : frames) sorted.push_back(&frame);
  std::sort(sorted.begin(), sorted.end(), [](const AtlasFrame* a, const AtlasFrame* b) { return a->name < b->name; });

  std::string out =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
      "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" \"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
      "<plist version=\"1.0\">\n<dict>\n  <key>frames</key>\n  <dict>\n";
  for (const AtlasFrame* f : sorted) {
    const int sw = f->picture.width, sh = f->picture.height;
    // Offset of the trimmed part's centre from the picture's centre, y up.
    const double ox = (f->trim.x + f->trim.width / 2.0) - sw / 2.0;
    // Picture rows count downwards, so the subtraction is turned round. In a picture 50 high, a
    // trimmed part at y 0 and 20 high gives 25 - 10 = 15, that is, 15 above the centre.
    const double oy = sh / 2.0 - (f->trim.y + f->trim.height / 2.0);
    out += "    <key>" + escapeXml(f->name) + "</key>\n    <dict>\n";
    // Position and size on the page. sourceColorRect below has the same size, but its position is
    // inside the untrimmed picture.
    out += "      <key>frame</key><string>{{" + number(f->x) + "," + number(f->y) + "},{" + number(f->trim.width) + "," +
           number(f->trim.height) + "}}</string>\n";
    out += "      <key>offset</key><string>{" + number(ox) + "," + number(oy) + "}</string>\n";
    // Constant, because packing only moves rectangles and never turns them.
    out += "      <key>rotated</key><false/>\n";
    out += "      <key>sourceColorRect</key><string>{{" + number(f->trim.x) + "," + number(f->trim.y) + "},{" +
           number(f->trim.width) + "," + number(f->trim.height) + "}}</string>\n";
    out += "      <key>sourceSize</key><string>{" + number(sw) + "," + number(sh) + "}</string>\n";
    out += "    </dict>\n";
  }
  out += "  </dict>\n  <key>metadata</key>\n  <dict>\n";
  out += "    <key>format</key><integer>2</integer>\n";
  out += "    <key>pixelsPerPoint</key><real>" + number(pixelsPerPoint) + "</real>\n";
  out += "    <key>realTextureFileName</key><string>" + escapeXml(textureFileName) + "</string>\n";
  out += "    <key>size</key><string>{" + number(layout.width) + "," + number(layout.height) + "}</string>\n";
  out += "    <key>textureFileName</key><string>" + escapeXml(textureFileName) + "</string>\n";
  out += "  </dict>\n</dict>\n</plist>\n";
  return out;
}

}  // namespace assetc

#pragma once
// Cutting one face out of a TrueType collection, for the font kind and its tests.

#include <cstdint>
#include <vector>

namespace assetc {

// Face `face` of a collection (.ttc) as a standalone font; a plain font comes
// back unchanged for face 0. Empty on a damaged file or a face it lacks.
std::vector<uint8_t> extractFontFace(const std::vector<uint8_t>& font, int face);

}  // namespace assetc

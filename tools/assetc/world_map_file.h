#pragma once
// The world-map data file "worldmap.mdt" as the game reads it: a 16-byte
// version block, a 40-byte identifier block, the territory block (count, then
// per territory its length 2136 and the stored record) and the path block
// (count, then per path its length 1036 and the stored record). The packaged
// file is this byte stream scrambled from key position 0.

#include <cstdint>
#include <string>
#include <vector>

#include "world/castle_rule_state.h"
#include "world/map_path_state.h"

namespace assetc {

constexpr int kWorldMapVersionSize = 16;
constexpr int kWorldMapIdentifierSize = 40;

struct WorldMapFile {
  std::string version;     // at most 15 bytes
  std::string identifier;  // at most 39 bytes
  std::vector<_CASTLERULESTATE> territories;
  std::vector<_MAPPATHSTATE> paths;
};

std::vector<uint8_t> EncodeWorldMap(const WorldMapFile& file);

// Reads plain bytes; false with a reason for a short stream or a record longer
// than its layout.
bool DecodeWorldMap(const std::vector<uint8_t>& bytes, WorldMapFile& out, std::string& why);

}  // namespace assetc

/*
 * Turns a WorldMapFile into the flat byte stream of the world-map data file and back. Encoding
 * appends the two fixed-size text blocks, then the territory block and the path block, each a
 * count followed by length-prefixed records. Decoding walks the same order with one reader, so a
 * change to the order or size on one side must be made on the other. Scrambling is not done here;
 * both directions work on plain bytes.
 */
#include "tools/assetc/world_map_file.h"

#include <cstring>

#include "world/le_bytes.h"

namespace assetc {

namespace {

void PutInt(std::vector<uint8_t>& out, int32_t value) {
  uint8_t bytes[4];
  le::Writer w(bytes, 4);
  w.i32(value);
  out.insert(out.end(), bytes, bytes + 4);
}

void PutText(std::vector<uint8_t>& out, const std::string& text, size_t size) {
  std::vector<uint8_t> block(size, 0);
  // Copying at most size - 1 bytes leaves a zero at the end of the block, so a 20-byte version is
  // cut to 15 bytes plus the terminator.
  std::memcpy(block.data(), text.data(), std::min(text.size(), size - 1));
  out.insert(out.end(), block.begin(), block.end());
}

std::string GetText(le::Reader& r, size_t size) {
  // The extra zero byte ends the string even if the stored block has no terminator; the text stops
  // at the first zero.
  std::vector<char> block(size + 1, 0);
  r.bytes(block.data(), size);
  return std::string(block.data());
}

// One stored record: its length, then that many bytes (at most `layout`).
bool GetRecord(le::Reader& r, size_t layout, std::vector<uint8_t>& stored, const char* what, int index,
               std::string& why) {
  const int32_t length = r.i32();
  // The sign is tested before the cast, since a negative length would turn into a huge size_t. A
  // length below `layout` is accepted, and the record decoders are given the stored size.
  if (!r.ok() || length < 0 || static_cast<size_t>(length) > layout) {
    why = std::string(what) + " " + std::to_string(index) + ": bad length " + std::to_string(length);
    return false;
  }
  stored.assign(static_cast<size_t>(length), 0);
  r.bytes(stored.data(), stored.size());
  if (!r.ok()) {
    why = std::string(what) + " " + std::to_string(index) + " is cut short";
    return false;
  }
  return true;
}

}  // namespace

std::vector<uint8_t> EncodeWorldMap(const WorldMapFile& file) {
  std::vector<uint8_t> out;
  PutText(out, file.version, kWorldMapVersionSize);
  PutText(out, file.identifier, kWorldMapIdentifierSize);
  PutInt(out, static_cast<int32_t>(file.territories.size()));
  for (const _CASTLERULESTATE& state : file.territories) {
    uint8_t bytes[kCastleRuleStateSize];
    EncodeCastleRuleState(state, bytes);
    PutInt(out, static_cast<int32_t>(kCastleRuleStateSize));
    out.insert(out.end(), bytes, bytes + kCastleRuleStateSize);
  }
  PutInt(out, static_cast<int32_t>(file.paths.size()));
  for (const _MAPPATHSTATE& path : file.paths) {
    uint8_t bytes[kMapPathStateSize];
    EncodeMapPathState(path, bytes);
    PutInt(out, static_cast<int32_t>(kMapPathStateSize));
    out.insert(out.end(), bytes, bytes + kMapPathStateSize);
  }
  return out;
}

bool DecodeWorldMap(const std::vector<uint8_t>& bytes, WorldMapFile& out, std::string& why) {
  // Clears what the caller passed in; after a failure `out` still holds whatever was decoded up to
  // that point.
  out = WorldMapFile{};
  le::Reader r(bytes.data(), bytes.size());
  out.version = GetText(r, kWorldMapVersionSize);
  out.identifier = GetText(r, kWorldMapIdentifierSize);
  const int32_t territories = r.i32();
  if (!r.ok() || territories < 0) {
    why = "no territory count";
    return false;
  }
  std::vector<uint8_t> stored;
  for (int32_t i = 0; i < territories; i++) {
    if (!GetRecord(r, kCastleRuleStateSize, stored, "territory", i, why)) return false;
    _CASTLERULESTATE state{};
    DecodeCastleRuleState(stored.data(), stored.size(), &state);
    out.territories.push_back(state);
  }
  const int32_t paths = r.i32();
  if (!r.ok() || paths < 0) {
    why = "no path count";
    return false;
  }
  for (int32_t i = 0; i < paths; i++) {
    if (!GetRecord(r, kMapPathStateSize, stored, "path", i, why)) return false;
    _MAPPATHSTATE path{};
    DecodeMapPathState(stored.data(), stored.size(), &path);
    out.paths.push_back(path);
  }
  return true;
}

}  // namespace assetc

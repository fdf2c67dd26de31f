#pragma once
// Where things are in a JSON text, for messages an editor can jump to: the
// line and column of every value by its JSON pointer, and the keys that
// appear twice in one object (JSON parsers silently keep the last one).

#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

namespace assetc {

struct JsonLocation {
  int line = 0;    // 1-based; 0 when unknown
  int column = 0;  // 1-based, in bytes
};

struct JsonLocations {
  std::unordered_map<std::string, JsonLocation> values;  // JSON pointer -> start of the value
  std::vector<std::pair<std::string, JsonLocation>> duplicateKeys;  // pointer of each repeated key

  // The value's place, or that of its nearest enclosing value.
  JsonLocation locate(const std::string& pointer) const;
};

// Scans text that a JSON parser has accepted.
JsonLocations scanJsonLocations(const std::string& text);

// The line and column of a byte offset (0-based) in the text.
JsonLocation locationOfOffset(const std::string& text, size_t offset);

// One reference token of a JSON pointer, escaped ("~" -> "~0", "/" -> "~1").
std::string jsonPointerToken(const std::string& key);

}  // namespace assetc

// Kind "raw" (decode only): any scrambled file, unscrambled from position 0 and
// shown as a hex dump, for files no other kind reads yet.

#include <cstdio>
#include <ostream>

#include "framework/scramble.h"
#include "tools/assetc/module.h"

namespace assetc {

namespace {

int decodeRaw(const std::string&, const std::vector<uint8_t>& bytes, std::ostream& out, Diagnostics&) {
  std::vector<uint8_t> plain = bytes;
  ScrambleBytes(plain.data(), static_cast<int32_t>(plain.size()), 0);
  char text[32];
  for (size_t row = 0; row < plain.size(); row += 16) {
    std::snprintf(text, sizeof text, "%08zx ", row);
    out << text;
    std::string printable;
    for (size_t i = row; i < row + 16; ++i) {
      if (i < plain.size()) {
        std::snprintf(text, sizeof text, " %02x", plain[i]);
        out << text;
        printable += (plain[i] >= 32 && plain[i] < 127) ? static_cast<char>(plain[i]) : '.';
      } else {
        out << "   ";
      }
    }
    out << "  " << printable << "\n";
  }
  return 0;
}

}  // namespace

extern const Module rawModule;
const Module rawModule = {
    "raw", "any scrambled file as a hex dump (decode only)", nullptr, nullptr, nullptr, decodeRaw,
};

}  // namespace assetc

#pragma once
// The game's table text format as assetc checks it: the same split into lines
// (line feed), fields (comma or tab) and the backslash-n escape as the game's
// parser, but with positions, so a source the game would read badly is
// reported at its line and column instead.

#include <cstdint>
#include <string>
#include <vector>

#include "tools/assetc/diagnostics.h"

namespace assetc {

constexpr int kTableMaxLines = 512;
constexpr int kTableMaxFields = 64;

struct TextCell {
  std::string text;  // with backslash-n turned into a line feed, as the game reads it
  int column = 1;    // 1-based character column where the cell starts
};

struct TextLine {
  int number = 1;  // 1-based line number in the source
  std::vector<TextCell> cells;
};

struct TextTable {
  std::vector<TextLine> lines;  // as the game counts them; see finalLineFeed
  bool finalLineFeed = false;   // the source ends with a line feed: the last line is empty
};

// Splits `bytes` and reports, as errors: carriage returns, NUL bytes, invalid
// UTF-8, more than 512 lines or more than 64 fields on a line. The empty line
// after a final line feed is kept in `out` but does not count toward the limit
// (the game's reader drops what lies beyond it). False when errors were reported.
bool scanTextTable(const std::string& file, const std::vector<uint8_t>& bytes, char separator, Diagnostics& diag,
                   TextTable& out);

// Length of the UTF-8 sequence starting at bytes[i], or 0 when it is invalid.
int utf8SequenceLength(const uint8_t* bytes, size_t size, size_t i);

}  // namespace assetc

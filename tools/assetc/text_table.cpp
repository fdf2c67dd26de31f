/*
 * Splits raw table bytes into lines and cells in one forward pass and reports what the game would
 * misread, at the line and character column where it stands. The pass goes on after an error, so
 * one run can list several faults, and its result is whether the error count in the diagnostics
 * grew. utf8SequenceLength tells the pass how many bytes the next ordinary character takes.
 */
#include "tools/assetc/text_table.h"

namespace assetc {

int utf8SequenceLength(const uint8_t* bytes, size_t size, size_t i) {
  const uint8_t lead = bytes[i];
  int length = 0;
  uint32_t minimum = 0;
  uint32_t code = 0;
  if (lead < 0x80) return 1;
  if ((lead & 0xE0) == 0xC0) {
    length = 2, minimum = 0x80, code = lead & 0x1F;
  } else if ((lead & 0xF0) == 0xE0) {
    length = 3, minimum = 0x800, code = lead & 0x0F;
  } else if ((lead & 0xF8) == 0xF0) {
    length = 4, minimum = 0x10000, code = lead & 0x07;
  } else {
    return 0;
  }
  if (i + length > size) return 0;
  for (int k = 1; k < length; ++k) {
    const uint8_t next = bytes[i + k];
    if ((next & 0xC0) != 0x80) return 0;
    code = (code << 6) | (next & 0x3F);
  }
  // Overlong forms, surrogates and codes past U+10FFFF are refused here. Bytes C0 80 decode to 0,
  // below the two-byte minimum of 0x80, and give 0; E2 82 AC decode to 0x20AC, above 0x800, and
  // give 3.
  if (code < minimum || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return 0;
  return length;
}

bool scanTextTable(const std::string& file, const std::vector<uint8_t>& bytes, char separator, Diagnostics& diag,
                   TextTable& out) {
  const int errorsBefore = diag.errorCount();
  out = TextTable{};
  // Starting with one line that holds one empty cell keeps both back() calls below valid; empty
  // input therefore yields one line, not none.
  out.lines.push_back(TextLine{1, {TextCell{}}});
  int column = 1;
  bool lineLimitReported = false;
  bool fieldLimitReported = false;

  const size_t size = bytes.size();
  for (size_t i = 0; i < size; ++i) {
    const uint8_t b = bytes[i];
    TextLine& line = out.lines.back();
    if (b == '\n') {
      out.lines.push_back(TextLine{line.number + 1, {TextCell{}}});
      column = 1;
      fieldLimitReported = false;
      continue;
    }
    // Anything on a line past the limit is lost in the game.
    if (line.number > kTableMaxLines && !lineLimitReported) {
      diag.error(file, line.number, column,
                 "more than " + std::to_string(kTableMaxLines) + " lines; a table holds at most " +
                     std::to_string(kTableMaxLines) + " (header included)");
      lineLimitReported = true;
    }
    if (b == static_cast<uint8_t>(separator)) {
      // The column moves past the separator first: in "ab,c" the comma stands at 3 and the new
      // cell starts at 4.
      ++column;
      line.cells.push_back(TextCell{std::string(), column});
      if (static_cast<int>(line.cells.size()) > kTableMaxFields && !fieldLimitReported) {
        diag.error(file, line.number, column,
                   "field " + std::to_string(line.cells.size()) + ": a line holds at most " +
                       std::to_string(kTableMaxFields) + " fields");
        fieldLimitReported = true;
      }
      continue;
    }
    if (b == '\r') {
      diag.error(file, line.number, column,
                 "carriage return: the game keeps it in the cell; save the file with LF line ends");
      ++column;
      continue;
    }
    if (b == 0) {
      diag.error(file, line.number, column, "NUL byte: the game would cut the cell here");
      ++column;
      continue;
    }
    if (b == '\\' && i + 1 < size && bytes[i + 1] == 'n') {
      line.cells.back().text += '\n';
      ++i;
      column += 2;
      continue;
    }
    const int length = utf8SequenceLength(bytes.data(), size, i);
    if (length == 0) {
      diag.error(file, line.number, column, "invalid UTF-8 byte");
      // The bad byte is kept and only this one byte is passed, so the scan can pick up again at
      // the next valid character.
      line.cells.back().text += static_cast<char>(b);
      ++column;
      continue;
    }
    line.cells.back().text.append(reinterpret_cast<const char*>(bytes.data() + i), length);
    i += length - 1;
    ++column;
  }
  out.finalLineFeed = size > 0 && bytes[size - 1] == '\n';
  return diag.errorCount() == errorsBefore;
}

}  // namespace assetc

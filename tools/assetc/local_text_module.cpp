// Kind "localtext": data/LocalText.tsv is packaged as it is (plain), after the
// checks that keep every text on screen right: six columns on every row, no
// empty text, and the same printf placeholders in the same order in every
// language (a swapped %d and %s would print garbage or crash the formatter).

#include <map>
#include <ostream>

#include "tools/assetc/file_io.h"
#include "tools/assetc/local_text_check.h"
#include "tools/assetc/module.h"
#include "tools/assetc/text_table.h"

namespace assetc {

namespace {

const char* const kLocalTextSource = "data/LocalText.tsv";
const char* const kColumnNames[] = {"key", "Korean", "English", "Japanese", "Traditional Chinese",
                                    "Simplified Chinese"};
constexpr int kLocalTextColumns = 6;

void planLocalText(const BuildContext&, const std::vector<std::string>& sources, std::vector<Job>& jobs) {
  for (const std::string& source : sources) {
    if (source == kLocalTextSource) jobs.push_back(Job{{source}, {source}});
  }
}

}  // namespace

// The conversions of a printf format in order, each reduced to its argument
// type ("d" for %d, %5d and %i; "s" for %s). "%%" is a percent sign. A space is
// not taken as a flag, so "50% off" has no placeholder.
std::string placeholderSequence(const std::string& text) {
  std::string sequence;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '%') continue;
    size_t j = i + 1;
    if (j < text.size() && text[j] == '%') {
      i = j;
      continue;
    }
    while (j < text.size() && std::string("-+#0").find(text[j]) != std::string::npos) ++j;
    while (j < text.size() && text[j] >= '0' && text[j] <= '9') ++j;
    if (j < text.size() && text[j] == '.') {
      ++j;
      while (j < text.size() && text[j] >= '0' && text[j] <= '9') ++j;
    }
    while (j < text.size() && (text[j] == 'l' || text[j] == 'h')) ++j;
    if (j >= text.size()) continue;
    const char conversion = text[j];
    switch (conversion) {
      case 'd': case 'i': sequence += 'd'; break;
      case 'u': case 'x': case 'X': sequence += 'u'; break;
      case 'f': case 'F': case 'e': case 'E': case 'g': case 'G': sequence += 'f'; break;
      case 's': case 'c': case 'p': sequence += conversion; break;
      default: continue;
    }
    i = j;
  }
  return sequence;
}

// Checks the rows of a scanned LocalText.tsv. 0 when it may be packaged.
int checkLocalText(const std::string& path, const TextTable& table, Diagnostics& diag) {
  const int errorsBefore = diag.errorCount();
  // M_GetLocalString takes the first row whose key or Korean text matches, so
  // a key that an earlier row already answers never reaches its own row. (Two
  // rows may share a Korean text: the code asks for them by their keys.)
  std::map<std::string, int> matchedBy;
  size_t count = table.lines.size();
  if (table.finalLineFeed) --count;  // the empty line after the last line feed
  if (count < 2) {
    diag.error(path, 1, 0, "no entries: a header line and at least one row are needed");
    return -1;
  }
  for (size_t index = 1; index < count; ++index) {
    const TextLine& line = table.lines[index];
    const int columns = static_cast<int>(line.cells.size());
    if (columns < kLocalTextColumns) {
      const TextCell& last = line.cells.back();
      diag.error(path, line.number, last.column,
                 "row lacks the " + std::string(kColumnNames[columns]) + " column (" +
                     std::to_string(columns) + " of 6 columns)");
      continue;
    }
    if (columns > kLocalTextColumns) {
      diag.error(path, line.number, line.cells[kLocalTextColumns].column,
                 std::to_string(columns) + " columns; a row has exactly 6 (a stray tab?)");
      continue;
    }
    bool complete = true;
    for (int c = 0; c < kLocalTextColumns; ++c) {
      if (line.cells[c].text.empty()) {
        diag.error(path, line.number, line.cells[c].column, "empty " + std::string(kColumnNames[c]) + " text");
        complete = false;
      }
    }
    if (!complete) continue;
    const std::string korean = placeholderSequence(line.cells[1].text);
    for (int c = 2; c < kLocalTextColumns; ++c) {
      const std::string other = placeholderSequence(line.cells[c].text);
      if (other != korean) {
        diag.error(path, line.number, line.cells[c].column,
                   std::string(kColumnNames[c]) + " placeholders \"" + other + "\" differ from Korean \"" +
                       korean + "\" (same %d/%s in the same order)");
      }
    }
    const auto found = matchedBy.find(line.cells[0].text);
    if (found != matchedBy.end()) {
      diag.error(path, line.number, 1,
                 "key already matches line " + std::to_string(found->second) + "; the first row would always win");
    }
    matchedBy.emplace(line.cells[0].text, line.number);
    matchedBy.emplace(line.cells[1].text, line.number);
  }
  return diag.errorCount() == errorsBefore ? 0 : -1;
}

namespace {

int buildLocalText(const BuildContext& ctx, const Job& job) {
  const auto bytes = readSource(ctx, job.inputs[0]);
  if (!bytes) return -1;
  const std::string path = ctx.sourcePath(job.inputs[0]);
  TextTable table;
  const bool scanned = scanTextTable(path, *bytes, '\t', *ctx.diag, table);
  if (checkLocalText(path, table, *ctx.diag) != 0 || !scanned) return -1;
  return writeOutput(ctx, job.outputs[0], *bytes);
}

bool decodesLocalText(const std::string& name) { return extensionOf(name) == ".tsv"; }

int decodeLocalText(const std::string&, const std::vector<uint8_t>& bytes, std::ostream& out, Diagnostics&) {
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  return 0;
}

}  // namespace

extern const Module localTextModule;
const Module localTextModule = {
    "localtext",
    "data/LocalText.tsv, checked (6 columns, placeholders) and copied plain",
    planLocalText,
    buildLocalText,
    decodesLocalText,
    decodeLocalText,
};

}  // namespace assetc

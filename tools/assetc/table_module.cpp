// Kind "table": assets/data/<Name>.csv -> data/<Name>.scs, the game's database
// tables, scrambled with the resource key from position 0. The game's parser
// has no quoting, so a cell can never hold a comma; the check here refuses what
// that parser would read wrongly (see text_table.h).

#include <ostream>

#include "framework/scramble.h"
#include "tools/assetc/file_io.h"
#include "tools/assetc/module.h"
#include "tools/assetc/text_table.h"

namespace assetc {

namespace {

bool isTableSource(const std::string& name) {
  return name.rfind("data/", 0) == 0 && name.find('/', 5) == std::string::npos && extensionOf(name) == ".csv";
}

void planTables(const BuildContext&, const std::vector<std::string>& sources, std::vector<Job>& jobs) {
  for (const std::string& source : sources) {
    if (!isTableSource(source)) continue;
    jobs.push_back(Job{{source}, {source.substr(0, source.size() - 4) + ".scs"}});
  }
}

// Quotes are kept as they are by the game, which is rarely what a spreadsheet
// export meant.
void warnAboutQuotes(const std::string& file, const TextTable& table, Diagnostics& diag) {
  for (const TextLine& line : table.lines) {
    for (const TextCell& cell : line.cells) {
      if (!cell.text.empty() && cell.text[0] == '"') {
        diag.warning(file, line.number, cell.column, "cell starts with a quote; the game keeps quotes as text");
        return;
      }
    }
  }
}

int buildTable(const BuildContext& ctx, const Job& job) {
  auto bytes = readSource(ctx, job.inputs[0]);
  if (!bytes) return -1;
  const std::string path = ctx.sourcePath(job.inputs[0]);
  TextTable table;
  if (!scanTextTable(path, *bytes, ',', *ctx.diag, table)) return -1;
  warnAboutQuotes(path, table, *ctx.diag);
  ScrambleBytes(bytes->data(), static_cast<int32_t>(bytes->size()), 0);
  return writeOutput(ctx, job.outputs[0], *bytes);
}

bool decodesTable(const std::string& name) { return extensionOf(name) == ".scs"; }

// A packaged table and a table saved in the writable directory are both
// scrambled from position 0; unscrambled they are the CSV text itself.
int decodeTable(const std::string&, const std::vector<uint8_t>& bytes, std::ostream& out, Diagnostics&) {
  std::vector<uint8_t> plain = bytes;
  ScrambleBytes(plain.data(), static_cast<int32_t>(plain.size()), 0);
  out.write(reinterpret_cast<const char*>(plain.data()), static_cast<std::streamsize>(plain.size()));
  return 0;
}

}  // namespace

extern const Module tableModule;
const Module tableModule = {
    "table",
    "data/<Name>.csv -> data/<Name>.scs (scrambled table); decodes .scs to CSV",
    planTables,
    buildTable,
    decodesTable,
    decodeTable,
};

}  // namespace assetc

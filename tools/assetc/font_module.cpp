// Kind "font": the fonts come from Debian packages, listed in
// font/system_fonts.txt as "<packaged name> <system file> <face> <package>".
// A face of a TrueType collection (.ttc) is cut out into a standalone font, so
// the game opens the face it needs under a plain .ttf name.

#include <filesystem>
#include <sstream>
#include <system_error>

#include "tools/assetc/file_io.h"
#include "tools/assetc/font_face.h"
#include "tools/assetc/module.h"

namespace assetc {

namespace {

// Relative to the source root: planFonts looks for exactly this name in the listing, and errors
// about a row point into this file.
const char* const kFontList = "font/system_fonts.txt";

// One accepted row of the list. The line number is kept so that faults found later, such as a
// missing system file or face, can still point at the row.
struct FontEntry {
  int line = 0;
  std::string name;
  std::string systemFile;
  int face = 0;
  std::string package;
};

// Reports each bad row and goes on, so one run shows them all; the result holds only rows that
// passed. It runs once in planning and again in each font build.
std::vector<FontEntry> readFontList(const BuildContext& ctx) {
  std::vector<FontEntry> entries;
  const std::string path = ctx.sourcePath(kFontList);
  const auto bytes = readSource(ctx, kFontList);
  if (!bytes) return entries;
  std::istringstream text(std::string(bytes->begin(), bytes->end()));
  std::string row;
  for (int number = 1; std::getline(text, row); ++number) {
    // Skipped lines still advance number, so messages match the line an editor shows.
    if (row.empty() || row[0] == '#') continue;
    std::istringstream fields(row);
    FontEntry entry;
    entry.line = number;
    // Fields are split at white space, so none can contain a blank. A face that is not a number
    // fails the extraction, and the tests after it are then not evaluated.
    if (!(fields >> entry.name >> entry.systemFile >> entry.face >> entry.package) || entry.face < 0 ||
        entry.systemFile.empty() || entry.systemFile[0] != '/') {
      ctx.diag->error(path, number, 1, "expected: <packaged name> <absolute system file> <face> <package>");
      continue;
    }
    // The name lands under font/ of the packaged tree and nowhere else.
    if (entry.name[0] == '.' || entry.name.find('/') != std::string::npos) {
      ctx.diag->error(path, number, 1, "packaged name \"" + entry.name + "\" must be a plain file name");
      continue;
    }
    entries.push_back(entry);
  }
  return entries;
}

// Fonts are megabytes: planning only looks whether the file is there.
bool isFontFile(const std::string& path) {
  std::error_code ec;
  return std::filesystem::is_regular_file(path, ec);
}

void planFonts(const BuildContext& ctx, const std::vector<std::string>& sources, std::vector<Job>& jobs) {
  bool listed = false;
  for (const std::string& source : sources) listed = listed || source == kFontList;
  // A source tree without the list plans no fonts and reports nothing.
  if (!listed) return;
  for (const FontEntry& entry : readFontList(ctx)) {
    if (!isFontFile(entry.systemFile)) {
      ctx.diag->error(ctx.sourcePath(kFontList), entry.line, 1,
                      "font " + entry.systemFile + " is missing; install the Debian package " + entry.package +
                          " (scripts/install-deps.sh)");
      continue;
    }
    // The list is an input of every font job, so editing any row makes all packaged fonts stale.
    jobs.push_back(Job{{kFontList, entry.systemFile}, {"font/" + entry.name}});
  }
}

// Reads without a bounds check; callers make sure that at + 4 lies within the data. The casts come
// before the shifts because a byte would otherwise be promoted to a signed int, which 24 bits can
// overflow.
uint32_t readBig32(const std::vector<uint8_t>& b, size_t at) {
  return (uint32_t(b[at]) << 24) | (uint32_t(b[at + 1]) << 16) | (uint32_t(b[at + 2]) << 8) | b[at + 3];
}
uint16_t readBig16(const std::vector<uint8_t>& b, size_t at) { return uint16_t((b[at] << 8) | b[at + 1]); }
void putBig32(std::vector<uint8_t>& b, size_t at, uint32_t v) {
  b[at] = uint8_t(v >> 24), b[at + 1] = uint8_t(v >> 16), b[at + 2] = uint8_t(v >> 8), b[at + 3] = uint8_t(v);
}

}  // namespace

// The face's table directory with each table copied after it, 4-byte aligned.
std::vector<uint8_t> extractFontFace(const std::vector<uint8_t>& font, int face) {
  // Twelve bytes cover the reads at 0 and 8 below.
  if (font.size() < 12) return {};
  size_t header = 0;
  if (readBig32(font, 0) == 0x74746366) {  // "ttcf"
    const uint32_t faces = readBig32(font, 8);
    // The negative test must precede the cast, which would turn -1 into a huge index. The last
    // test makes sure the whole offset list is present before one is read from it.
    if (face < 0 || uint32_t(face) >= faces || 12 + 4 * size_t(faces) > font.size()) return {};
    header = readBig32(font, 12 + 4 * size_t(face));
  } else if (face != 0) {
    return {};
  } else {
    return font;
  }
  // The offset came from the file, so it is checked before the table count behind it is read.
  if (header + 12 > font.size()) return {};
  const uint16_t tables = readBig16(font, header + 4);
  // A 12-byte header and 16 bytes per table: with 10 tables the directory ends 172 bytes after
  // header.
  const size_t directoryEnd = header + 12 + 16 * size_t(tables);
  if (directoryEnd > font.size()) return {};

  std::vector<uint8_t> out(font.begin() + header, font.begin() + directoryEnd);
  for (uint16_t t = 0; t < tables; ++t) {
    const size_t record = 12 + 16 * size_t(t);
    const uint32_t offset = readBig32(out, record + 8);
    const uint32_t length = readBig32(out, record + 12);
    if (size_t(offset) + length > font.size()) return {};
    // Offsets count from the start of the file, so each is rewritten to where its table now lands;
    // this must happen before the insert makes out longer. After a 172-byte directory the first
    // table starts at 172; if it is 54 bytes long it ends at 226, and padding puts the next at
    // 228.
    putBig32(out, record + 8, uint32_t(out.size()));
    out.insert(out.end(), font.begin() + offset, font.begin() + offset + length);
    while (out.size() % 4) out.push_back(0);
  }
  return out;
}

namespace {

int buildFont(const BuildContext& ctx, const Job& job) {
  // Drops the "font/" that planFonts put in front: "font/a.ttf" looks for the row named "a.ttf".
  const std::string wanted = job.outputs[0].substr(5);
  // A job carries only paths, so the list is read again to find the face. Two rows with one name
  // do not get here, since the driver refuses outputs claimed twice.
  for (const FontEntry& entry : readFontList(ctx)) {
    if (entry.name != wanted) continue;
    const auto bytes = readWholeFile(entry.systemFile);
    if (!bytes) {
      ctx.diag->error(entry.systemFile, 0, 0, "cannot read the font");
      return -1;
    }
    const std::vector<uint8_t> font = extractFontFace(*bytes, entry.face);
    if (font.empty()) {
      ctx.diag->error(ctx.sourcePath(kFontList), entry.line, 1,
                      entry.systemFile + " has no face " + std::to_string(entry.face) + " or is damaged");
      return -1;
    }
    return writeOutput(ctx, job.outputs[0], font);
  }
  ctx.diag->error(ctx.sourcePath(kFontList), 0, 0, "no entry for " + wanted);
  return -1;
}

}  // namespace

// A const object at namespace scope is local to its file unless declared extern first; this line
// lets other files refer to it.
extern const Module fontModule;
const Module fontModule = {
    "font", "font/system_fonts.txt: fonts from Debian packages under the game's names",
    planFonts, buildFont, nullptr, nullptr,
};

}  // namespace assetc

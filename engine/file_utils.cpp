/*
 * Asset names are resolved to full paths by trying each search path in order and then the asset
 * root, and files are read whole into memory. Directories are stored with a trailing slash, so
 * paths are built by plain concatenation. The writable directory is chosen on first request unless
 * one was set, and is created when asked for.
 */
#include "engine/file_utils.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>

#include "engine/log.h"

namespace engine {

namespace {

// An empty string stays empty, because adding a slash would turn a relative location into the
// filesystem root.
std::string withSlash(std::string dir) {
  if (!dir.empty() && dir.back() != '/') dir += '/';
  return dir;
}

bool isRegularFile(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// mkdir -p; returns false when a component cannot be made.
bool makeDirectories(const std::string& dir) {
  std::string partial;
  for (size_t i = 0; i < dir.size(); ++i) {
    partial += dir[i];
    // Tries each prefix in turn: "a/b/" makes "a/" and then "a/b/". The second condition covers a
    // last component without a slash. Existing entries are accepted, so repeated calls succeed.
    if (dir[i] == '/' || i + 1 == dir.size()) {
      if (partial == "/") continue;
      if (::mkdir(partial.c_str(), 0755) != 0 && errno != EEXIST) return false;
    }
  }
  return true;
}

std::string defaultWritablePath() {
  const char* xdg = std::getenv("XDG_DATA_HOME");
  // A relative XDG_DATA_HOME is ignored, as if unset. Without a usable HOME either, the directory
  // is relative to the working directory.
  if (xdg && *xdg == '/') return withSlash(xdg) + "varnholt/";
  const char* home = std::getenv("HOME");
  if (home && *home) return withSlash(home) + ".local/share/varnholt/";
  return "./varnholt-data/";
}

}  // namespace

FileUtils& FileUtils::instance() {
  static FileUtils utils;
  return utils;
}

void FileUtils::setAssetRoot(const std::string& dir) { assetRoot_ = withSlash(dir); }

void FileUtils::setSearchPaths(const std::vector<std::string>& paths) {
  searchPaths_.clear();
  for (const auto& p : paths) {
    // An empty entry is kept and stands for the asset root itself. A refused entry is dropped
    // while the others keep their order.
    if (!p.empty() && !isSafeRelativeName(p)) {
      log(">> Fail! FileUtils: unsafe search path refused: %s", p.c_str());
      continue;
    }
    searchPaths_.push_back(p.empty() ? p : withSlash(p));
  }
}

bool FileUtils::isSafeRelativeName(const std::string& name) {
  if (name.empty() || name[0] == '/') return false;
  size_t start = 0;
  while (start <= name.size()) {
    size_t end = name.find('/', start);
    if (end == std::string::npos) end = name.size();
    // Compares whole components, so "a/../b" is refused but "a..b" passes.
    if (name.compare(start, end - start, "..") == 0 && end - start == 2) return false;
    start = end + 1;
  }
  // An embedded NUL would cut the path short at c_str(), so the file opened would differ from the
  // name checked.
  return name.find('\0') == std::string::npos;
}

std::string FileUtils::fullPathForFilename(const std::string& name) const {
  if (name.empty()) return "";
  // Absolute names skip the search paths and the component check; they only have to be existing
  // regular files.
  if (name[0] == '/') return isRegularFile(name) ? name : "";
  if (!isSafeRelativeName(name)) {
    log(">> Fail! FileUtils: unsafe asset name refused: %s", name.c_str());
    return "";
  }
  for (const auto& search : searchPaths_) {
    std::string path = assetRoot_ + search + name;
    if (isRegularFile(path)) return path;
  }
  std::string path = assetRoot_ + name;
  return isRegularFile(path) ? path : "";
}

bool FileUtils::isFileExist(const std::string& name) const { return !fullPathForFilename(name).empty(); }

std::optional<std::vector<uint8_t>> FileUtils::getFileData(const std::string& name) const {
  std::string path = fullPathForFilename(name);
  if (path.empty()) return std::nullopt;
  std::FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) return std::nullopt;
  // An empty file gives an empty vector, which differs from the nullopt returned on failure.
  std::vector<uint8_t> data;
  uint8_t chunk[65536];
  size_t n;
  while ((n = std::fread(chunk, 1, sizeof chunk, f)) > 0) data.insert(data.end(), chunk, chunk + n);
  // fread() returns 0 both at the end and on an error, so the error flag tells them apart. It must
  // be read before fclose().
  bool failed = std::ferror(f) != 0;
  std::fclose(f);
  if (failed) {
    log(">> Fail! FileUtils: read error in %s", path.c_str());
    return std::nullopt;
  }
  return data;
}

// Only stores the path; nothing is created until writablePath() is called. An empty string brings
// back the default.
void FileUtils::setWritablePath(const std::string& dir) { writablePath_ = withSlash(dir); }

std::string FileUtils::writablePath() const {
  if (writablePath_.empty()) writablePath_ = defaultWritablePath();
  // Runs on every call, so a directory deleted meanwhile is made again. On failure the path is
  // still returned, and callers notice when they open a file.
  if (!makeDirectories(writablePath_)) log(">> Fail! FileUtils: cannot create %s", writablePath_.c_str());
  return writablePath_;
}

}  // namespace engine

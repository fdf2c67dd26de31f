/*
 * Reads and writes whole files and lists the source tree. Failures come back as an empty optional
 * or -1; readSource and writeOutput also report them in the context's Diagnostics, while
 * readWholeFile leaves the message to its caller.
 */
#include "tools/assetc/file_io.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

namespace assetc {

// An empty file gives an empty vector, which is a success and differs from nullopt.
std::optional<std::vector<uint8_t>> readWholeFile(const std::string& path) {
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (!file) return std::nullopt;
  std::vector<uint8_t> bytes;
  uint8_t chunk[65536];
  size_t got = 0;
  while ((got = std::fread(chunk, 1, sizeof chunk, file)) > 0) bytes.insert(bytes.end(), chunk, chunk + got);
  // fread returns 0 both at the end and on an error; only ferror tells them apart, and it must be
  // asked before fclose.
  bool failed = std::ferror(file) != 0;
  std::fclose(file);
  if (failed) return std::nullopt;
  return bytes;
}

std::optional<std::vector<uint8_t>> readSource(const BuildContext& ctx, const std::string& input) {
  const std::string path = ctx.sourcePath(input);
  auto bytes = readWholeFile(path);
  if (!bytes) ctx.diag->error(path, 0, 0, "cannot read the file");
  return bytes;
}

int writeOutput(const BuildContext& ctx, const std::string& relative, const std::vector<uint8_t>& bytes) {
  const std::string path = ctx.outputPath(relative);
  // The temporary lies beside the output, so the rename stays in one folder and replaces the old
  // file in one step.
  const std::string temporary = path + ".tmp";
  std::error_code ec;
  fs::create_directories(fs::path(path).parent_path(), ec);
  if (ec) {
    ctx.diag->error(path, 0, 0, "cannot create the directory: " + ec.message());
    return -1;
  }
  std::FILE* file = std::fopen(temporary.c_str(), "wb");
  if (!file) {
    ctx.diag->error(temporary, 0, 0, "cannot open for writing");
    return -1;
  }
  bool ok = bytes.empty() || std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
  ok = std::fflush(file) == 0 && ok;
  // Buffered bytes may fail to reach the disk only at flush or close, so both results count. With
  // ok on the right, fclose runs even after an earlier failure.
  ok = std::fclose(file) == 0 && ok;
  if (!ok || std::rename(temporary.c_str(), path.c_str()) != 0) {
    std::remove(temporary.c_str());
    ctx.diag->error(path, 0, 0, "cannot write the output");
    return -1;
  }
  std::printf("assetc: wrote %s\n", relative.c_str());
  return 0;
}

namespace {

// Folders are entered, links to folders are not (as a recursive listing would).
void listFolder(const fs::path& root, const fs::path& folder, std::vector<std::string>& files, Diagnostics* diag) {
  std::error_code ec;
  // ec belongs to the walk and is reported after the loop; errors about a single entry go to kind
  // and do not end it.
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    if (name.empty() || name[0] == '.') continue;
    std::error_code kind;
    // is_directory follows links, so links need their own test; without it a link to a parent
    // folder would recurse.
    if (it->is_directory(kind) && !it->is_symlink(kind)) {
      listFolder(root, it->path(), files, diag);
    } else if (it->is_regular_file(kind)) {
      files.push_back(fs::relative(it->path(), root, kind).generic_string());
    }
  }
  if (ec && diag) diag->error(folder.string(), 0, 0, "cannot read the folder: " + ec.message());
}

}  // namespace

std::vector<std::string> listSourceFiles(const std::string& root, Diagnostics* diag) {
  std::vector<std::string> files;
  listFolder(root, root, files, diag);
  std::sort(files.begin(), files.end());
  return files;
}

std::string extensionOf(const std::string& name) {
  const std::string base = baseNameOf(name);
  const size_t dot = base.rfind('.');
  // "a.tar.gz" gives ".gz"; a leading dot as in ".name" is not an extension.
  return (dot == std::string::npos || dot == 0) ? "" : base.substr(dot);
}

std::string baseNameOf(const std::string& name) {
  const size_t slash = name.rfind('/');
  return slash == std::string::npos ? name : name.substr(slash + 1);
}

}  // namespace assetc

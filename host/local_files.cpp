/*
 * Reads, replaces and copies whole files in memory, and creates directory paths. Failure is
 * reported only through the return value.
 */
#include "host/local_files.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <fstream>
#include <sstream>

std::optional<std::string> ReadWholeFile(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  if (!file) return std::nullopt;
  std::stringstream bytes;
  // An empty file gives an empty string, not nullopt: only a failed open or a read error does
  // that.
  bytes << file.rdbuf();
  if (file.bad()) return std::nullopt;
  return bytes.str();
}

bool WriteFileAtomically(const std::string& path, const std::string& bytes) {
  std::string temporary = path + ".tmp";
  std::FILE* file = std::fopen(temporary.c_str(), "wb");
  if (!file) return false;
  bool ok = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
  // Each call stands before "&& ok" so that it runs even after a failure; the file is closed in
  // every case. The bytes are synced to disk before the rename.
  ok = std::fflush(file) == 0 && ok;
  ok = ::fsync(fileno(file)) == 0 && ok;
  ok = std::fclose(file) == 0 && ok;
  if (!ok || std::rename(temporary.c_str(), path.c_str()) != 0) {
    std::remove(temporary.c_str());
    return false;
  }
  return true;
}

bool CopyFileAtomically(const std::string& from, const std::string& to) {
  auto bytes = ReadWholeFile(from);
  return bytes && WriteFileAtomically(to, *bytes);
}

// For "/a/b/c" the loop makes "/a" and "/a/b", and the last line "/a/b/c".
bool MakeDirectory(const std::string& path) {
  // Every missing parent too, like mkdir -p.
  for (size_t slash = path.find('/', 1); slash != std::string::npos; slash = path.find('/', slash + 1)) {
    std::string parent = path.substr(0, slash);
    if (::mkdir(parent.c_str(), 0755) != 0 && errno != EEXIST) return false;
  }
  return ::mkdir(path.c_str(), 0755) == 0 || errno == EEXIST;
}

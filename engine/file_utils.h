#pragma once
// Where files live: the packaged asset tree (read-only, found through search
// paths) and the writable directory (saves, records, edited maps).

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace engine {

class FileUtils {
 public:
  static FileUtils& instance();

  // The root of the packaged asset tree. Search paths are relative to it.
  void setAssetRoot(const std::string& dir);
  const std::string& assetRoot() const { return assetRoot_; }

  // A name is tried under each search path in order, then under the root itself.
  void setSearchPaths(const std::vector<std::string>& paths);
  const std::vector<std::string>& searchPaths() const { return searchPaths_; }

  // Full path of an asset, or "" when it does not exist or the name is unsafe
  // (absolute, or with a ".." component). Absolute paths of existing files
  // pass through, for tools and tests.
  std::string fullPathForFilename(const std::string& name) const;
  bool isFileExist(const std::string& name) const;

  // The whole asset, or nothing when it cannot be read.
  std::optional<std::vector<uint8_t>> getFileData(const std::string& name) const;

  // The writable directory, always ending with '/'. Default: $XDG_DATA_HOME/varnholt/
  // or ~/.local/share/varnholt/. Created when first asked for.
  void setWritablePath(const std::string& dir);
  std::string writablePath() const;

  // True when a name may be used below the asset root or the writable directory.
  static bool isSafeRelativeName(const std::string& name);

 private:
  std::string assetRoot_ = "assets/";
  std::vector<std::string> searchPaths_;
  mutable std::string writablePath_;
};

}  // namespace engine

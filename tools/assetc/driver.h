#pragma once
// The two commands of assetc: build a packaged tree, decode one file.

#include <iosfwd>
#include <string>

#include "tools/assetc/diagnostics.h"

namespace assetc {

struct BuildOptions {
  std::string sourceRoot;
  std::string outputRoot;
  std::string compilerPath;  // its time stamp makes every output stale after a rebuild
  bool force = false;        // rebuild up-to-date outputs too
  bool verbose = false;      // also name the files no kind builds
};

// 0 when every job succeeded or was up to date, 1 after errors.
int runBuild(const BuildOptions& options, Diagnostics& diag);

// Prints `path` readably with the given kind, or the kind that claims its name
// when `kind` is empty. 0 or 1 after errors.
int runDecode(const std::string& path, const std::string& kind, std::ostream& out, Diagnostics& diag);

}  // namespace assetc

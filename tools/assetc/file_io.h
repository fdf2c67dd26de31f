#pragma once
// Files for assetc: whole-file reads, atomic output writes, the source listing.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "tools/assetc/module.h"

namespace assetc {

std::optional<std::vector<uint8_t>> readWholeFile(const std::string& path);

// The bytes of a job's input (ctx.sourcePath(input)), or nothing after
// "cannot read the file" in ctx.diag.
std::optional<std::vector<uint8_t>> readSource(const BuildContext& ctx, const std::string& input);

// Writes an output of the build through "<path>.tmp" and a rename, so a failed
// build never leaves a half-written file that looks up to date. Prints
// "assetc: wrote <relative>". 0 or -1 after an error in ctx.diag.
int writeOutput(const BuildContext& ctx, const std::string& relative, const std::vector<uint8_t>& bytes);

// Every regular file under `root`, relative and '/'-separated, sorted. Names
// starting with '.' (editor and VCS files) are left out. A folder that cannot
// be read is an error in `diag` (when given): its files would otherwise be
// left out of the build without a word.
std::vector<std::string> listSourceFiles(const std::string& root, Diagnostics* diag = nullptr);

// The file's extension with the dot (".csv"), or "" when it has none.
std::string extensionOf(const std::string& name);
// The name without its directories.
std::string baseNameOf(const std::string& name);

}  // namespace assetc

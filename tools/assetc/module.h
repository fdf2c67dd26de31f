#pragma once
// The interface of one kind of asset in assetc. Each kind is one source file
// (tools/assetc/<kind>_module.cpp) that defines one `Module` and is listed by a
// single line in kinds.def. The driver walks the source tree, asks every kind
// for its jobs, skips the jobs whose outputs are newer than their inputs and the
// compiler, and runs the rest. See tools/README.md.

#include <cstdint>
#include <iosfwd>
#include <string>
#include <vector>

#include "tools/assetc/diagnostics.h"

namespace assetc {

// One step of the build: the outputs are made from the inputs and nothing else.
struct Job {
  std::vector<std::string> inputs;   // relative to the source root ('/'-separated) or absolute
  std::vector<std::string> outputs;  // relative to the output root
};

struct BuildContext {
  std::string sourceRoot;  // ends with '/'
  std::string outputRoot;  // ends with '/'
  Diagnostics* diag = nullptr;

  // Inputs are relative to the source root; an absolute input (a system file
  // such as a font) is used as it is.
  std::string sourcePath(const std::string& relative) const {
    return (!relative.empty() && relative[0] == '/') ? relative : sourceRoot + relative;
  }
  std::string outputPath(const std::string& relative) const { return outputRoot + relative; }
};

struct Module {
  const char* kind;     // name for `decode --kind` and `assetc kinds`
  const char* summary;  // one line for `assetc kinds`

  // Adds a job for every source of this kind. `sources` holds every file under
  // the source root (relative, sorted). A kind may read a source here (a list
  // of files, say) and report faults through ctx.diag. May be null for a
  // decode-only kind.
  void (*plan)(const BuildContext& ctx, const std::vector<std::string>& sources, std::vector<Job>& jobs);

  // Writes every output of `job` (with writeOutput). 0 when done, -1 after
  // reporting what is wrong through ctx.diag. May be null when plan is.
  int (*build)(const BuildContext& ctx, const Job& job);

  // True when this kind reads a packaged or saved file of this name, for
  // `decode` without --kind. May be null.
  bool (*decodes)(const std::string& fileName);

  // Prints the file in readable form. 0 when done, -1 after reporting through
  // diag. May be null for a build-only kind.
  int (*decode)(const std::string& fileName, const std::vector<uint8_t>& bytes, std::ostream& out,
                Diagnostics& diag);
};

// Every kind, in the order of kinds.def.
const std::vector<const Module*>& allModules();
const Module* findModule(const std::string& kind);

}  // namespace assetc

/*
 * Builds a tree in stages: the modules plan jobs from one shared source listing, the plans are
 * checked for outputs claimed twice, and only then are the stale jobs built. Errors gather in the
 * caller's Diagnostics, whose count decides both whether building starts and whether the run
 * succeeds. Decoding is separate: it picks one module by kind or by file name, reads the file and
 * hands over its bytes.
 */
#include "tools/assetc/driver.h"

#include <cstdio>
#include <filesystem>
#include <map>
#include <ostream>
#include <set>
#include <system_error>

#include "tools/assetc/file_io.h"
#include "tools/assetc/module.h"

namespace fs = std::filesystem;

namespace assetc {

namespace {

std::string withSlash(std::string dir) {
  // "assets" becomes "assets/"; an empty name stays as it is, because a slash alone would mean the
  // file system's root.
  if (!dir.empty() && dir.back() != '/') dir += '/';
  return dir;
}

// A job is up to date when every output exists and is newer than every input
// and the compiler itself. Equal times count as stale: file times are coarse,
// and an edit in the same tick as the last build must not be missed.
bool isUpToDate(const BuildContext& ctx, const Job& job, const fs::file_time_type& compilerTime) {
  std::error_code ec;
  fs::file_time_type newestInput = compilerTime;
  for (const std::string& input : job.inputs) {
    const fs::file_time_type t = fs::last_write_time(ctx.sourcePath(input), ec);
    // A missing input counts as stale, so the job still reaches its module's build instead of
    // being skipped.
    if (ec) return false;
    if (t > newestInput) newestInput = t;
  }
  for (const std::string& output : job.outputs) {
    const fs::file_time_type t = fs::last_write_time(ctx.outputPath(output), ec);
    if (ec || t <= newestInput) return false;
  }
  return true;
}

}  // namespace

int runBuild(const BuildOptions& options, Diagnostics& diag) {
  std::error_code ec;
  if (!fs::is_directory(options.sourceRoot, ec)) {
    diag.error(options.sourceRoot, 0, 0, "the source directory does not exist");
    return 1;
  }
  BuildContext ctx;
  ctx.sourceRoot = withSlash(options.sourceRoot);
  ctx.outputRoot = withSlash(options.outputRoot);
  ctx.diag = &diag;

  const std::vector<std::string> sources = listSourceFiles(ctx.sourceRoot, &diag);
  std::vector<std::pair<const Module*, Job>> planned;
  for (const Module* module : allModules()) {
    // A module needs both functions to take part in a build; one that only decodes is passed over.
    if (!module->plan || !module->build) continue;
    std::vector<Job> jobs;
    module->plan(ctx, sources, jobs);
    for (Job& job : jobs) planned.emplace_back(module, std::move(job));
  }

  // Two kinds writing one output would overwrite each other in an order
  // nobody chose.
  std::map<std::string, const Module*> writers;
  std::set<std::string> claimed;
  for (const auto& [module, job] : planned) {
    for (const std::string& output : job.outputs) {
      // emplace keeps the first writer, so on a clash it->second still names the earlier module.
      // Two jobs of one module clash here as well.
      auto [it, fresh] = writers.emplace(output, module);
      if (!fresh) {
        diag.error(ctx.sourcePath(job.inputs.empty() ? output : job.inputs[0]), 0, 0,
                   "kinds \"" + std::string(it->second->kind) + "\" and \"" + module->kind +
                       "\" both write " + output);
      }
    }
    claimed.insert(job.inputs.begin(), job.inputs.end());
  }
  // No job has been built yet, so an error in listing or planning stops the run before any
  // module's build is called.
  if (diag.errorCount() > 0) return 1;
  if (options.verbose) {
    for (const std::string& source : sources) {
      if (!claimed.count(source)) std::printf("assetc: no kind builds %s; not packaged\n", source.c_str());
    }
  }

  // With min() the inputs alone decide what is stale; with max() no output can be newer, so every
  // job that has outputs is rebuilt.
  fs::file_time_type compilerTime = fs::file_time_type::min();
  if (!options.compilerPath.empty()) {
    compilerTime = fs::last_write_time(options.compilerPath, ec);
    if (ec) compilerTime = fs::file_time_type::max();  // unknown: rebuild everything
  }

  int built = 0, current = 0, failed = 0;
  for (const auto& [module, job] : planned) {
    if (!options.force && isUpToDate(ctx, job, compilerTime)) {
      ++current;
      continue;
    }
    // A failed job does not end the loop, so one run reports the faults of all stale jobs.
    if (module->build(ctx, job) == 0) {
      ++built;
    } else {
      ++failed;
    }
  }
  // The error count is tested too: a build that reported an error but returned 0 still fails the
  // run.
  if (failed > 0 || diag.errorCount() > 0) {
    std::fprintf(stderr, "assetc: %d error(s) in %d job(s); %s is not complete\n", diag.errorCount(), failed,
                 ctx.outputRoot.c_str());
    return 1;
  }
  std::printf("assetc: %d job(s) built, %d up to date\n", built, current);
  return 0;
}

int runDecode(const std::string& path, const std::string& kind, std::ostream& out, Diagnostics& diag) {
  const Module* module = nullptr;
  if (!kind.empty()) {
    module = findModule(kind);
    if (!module || !module->decode) {
      diag.error(path, 0, 0, "no kind \"" + kind + "\" that decodes (see `assetc kinds`)");
      return 1;
    }
  } else {
    for (const Module* candidate : allModules()) {
      if (candidate->decode && candidate->decodes && candidate->decodes(path)) {
        module = candidate;
        break;
      }
    }
    if (!module) {
      diag.error(path, 0, 0, "no kind decodes this name; give one with --kind (see `assetc kinds`)");
      return 1;
    }
  }
  const auto bytes = readWholeFile(path);
  if (!bytes) {
    diag.error(path, 0, 0, "cannot read the file");
    return 1;
  }
  return module->decode(path, *bytes, out, diag) == 0 ? 0 : 1;
}

}  // namespace assetc

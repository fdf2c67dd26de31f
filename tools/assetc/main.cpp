// assetc: turns the sources in assets/ into the packaged tree the game reads,
// and prints packaged or saved files readably.

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <string>
#include <system_error>

#include "tools/assetc/driver.h"
#include "tools/assetc/module.h"

namespace {

// Callers return 2 after this, which keeps a wrong command line apart from the 1 that a failed
// build or decode returns.
void printUsage() {
  std::fprintf(stderr,
               "usage:\n"
               "  assetc build <srcdir> <outdir> [--force] [--verbose]\n"
               "  assetc decode <file> [--kind KIND]\n"
               "  assetc kinds\n");
}

// The link names the running binary even when argv[0] is a bare name found through PATH. If
// neither leads to a readable file, runBuild treats every output as stale.
std::string ownPath(const char* argv0) {
  std::error_code ec;
  const auto self = std::filesystem::read_symlink("/proc/self/exe", ec);
  return ec ? std::string(argv0) : self.string();
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    printUsage();
    return 2;
  }
  const std::string command = argv[1];
  assetc::Diagnostics diag;

  if (command == "build") {
    assetc::BuildOptions options;
    options.compilerPath = ownPath(argv[0]);
    int positional = 0;
    // Flags may stand before, between or after the directories. The first two other words are the
    // source and output roots, and a third is refused.
    for (int i = 2; i < argc; ++i) {
      if (std::strcmp(argv[i], "--force") == 0) {
        options.force = true;
      } else if (std::strcmp(argv[i], "--verbose") == 0) {
        options.verbose = true;
      } else if (positional == 0) {
        options.sourceRoot = argv[i];
        ++positional;
      } else if (positional == 1) {
        options.outputRoot = argv[i];
        ++positional;
      } else {
        printUsage();
        return 2;
      }
    }
    if (positional != 2) {
      printUsage();
      return 2;
    }
    return assetc::runBuild(options, diag);
  }

  if (command == "decode") {
    std::string file, kind;
    for (int i = 2; i < argc; ++i) {
      if (std::strcmp(argv[i], "--kind") == 0) {
        // Checked before stepping on: argv[argc] is a null pointer, which must not be assigned to
        // a string. When --kind is repeated, the last one wins.
        if (i + 1 == argc) {
          printUsage();
          return 2;
        }
        kind = argv[++i];
      } else if (file.empty()) {
        file = argv[i];
      } else {
        printUsage();
        return 2;
      }
    }
    if (file.empty()) {
      printUsage();
      return 2;
    }
    return assetc::runDecode(file, kind, std::cout, diag);
  }

  if (command == "kinds") {
    for (const assetc::Module* module : assetc::allModules()) {
      // The tags follow the function pointers, so a kind without a decode function, such as font,
      // shows no [decode].
      std::printf("%-12s %s%s%s\n", module->kind, module->summary, module->build ? " [build]" : "",
                  module->decode ? " [decode]" : "");
    }
    return 0;
  }

  // Reached only by a command that none of the branches above knows.
  printUsage();
  return 2;
}

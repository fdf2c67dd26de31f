// Kind "copy": files that are already in the form the game reads (pictures,
// atlases, bitmap fonts, sounds, scene files) are packaged unchanged.

#include "tools/assetc/file_io.h"
#include "tools/assetc/module.h"

namespace assetc {

namespace {

bool isPackagedAsIs(const std::string& name) {
  static const char* const kExtensions[] = {".png", ".jpg",  ".plist", ".fnt", ".ogg",
                                            ".mp3", ".wav",  ".ccbi",  ".ttf", ".otf"};
  const std::string extension = extensionOf(name);
  for (const char* candidate : kExtensions) {
    if (extension == candidate) return true;
  }
  return false;
}

void planCopies(const BuildContext&, const std::vector<std::string>& sources, std::vector<Job>& jobs) {
  for (const std::string& source : sources) {
    if (isPackagedAsIs(source)) jobs.push_back(Job{{source}, {source}});
  }
}

int buildCopy(const BuildContext& ctx, const Job& job) {
  const auto bytes = readSource(ctx, job.inputs[0]);
  return bytes ? writeOutput(ctx, job.outputs[0], *bytes) : -1;
}

}  // namespace

extern const Module copyModule;
const Module copyModule = {
    "copy", "pictures, atlases, bitmap fonts, sounds and scene files, packaged unchanged",
    planCopies, buildCopy, nullptr, nullptr,
};

}  // namespace assetc

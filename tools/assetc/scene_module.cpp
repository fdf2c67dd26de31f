// Kind "scene": hand-written scene sources, assets/**/<name>.scene.json ->
// <name>.ccbi in the same folder (docs/SCENE_FORMAT.md). The compiled file is
// read back before it is written, so a file the game would refuse never
// reaches the packaged tree.

#include <ostream>
#include <set>
#include <string>

#include "engine/scene/scene_document.h"
#include "tools/assetc/file_io.h"
#include "tools/assetc/module.h"
#include "tools/assetc/scene_dump.h"
#include "tools/assetc/scene_source.h"

namespace assetc {

namespace {

// Every packaged scene file name, so nested files can be checked.
std::set<std::string>& knownSceneFiles() {
  // Shared between planning and building: planScenes fills the set and buildScene reads it, so
  // planning must come first for the nested-file check to work.
  static std::set<std::string> names;
  return names;
}

void planScenes(const BuildContext&, const std::vector<std::string>& sources, std::vector<Job>& jobs) {
  // Cleared first, so a second plan does not keep names of sources that are gone.
  knownSceneFiles().clear();
  for (const std::string& source : sources) {
    // A ready-made .ccbi in the source tree counts as known although no job makes it.
    if (extensionOf(source) == ".ccbi") knownSceneFiles().insert(source);
    const std::string output = sceneOutputName(source);
    if (output.empty()) continue;
    knownSceneFiles().insert(output);
    jobs.push_back(Job{{source}, {output}});
  }
}

int buildScene(const BuildContext& ctx, const Job& job) {
  const std::string path = ctx.sourcePath(job.inputs[0]);
  const auto bytes = readWholeFile(path);
  if (!bytes) {
    ctx.diag->error(path, 0, 0, "cannot read the file");
    return -1;
  }
  const std::string text(bytes->begin(), bytes->end());
  const std::set<std::string>& known = knownSceneFiles();
  // An empty set means nothing was planned, and then every name is accepted.
  SceneSourceResult result = compileSceneSource(text, job.outputs[0], [&known](const std::string& name) {
    return known.empty() || known.count(name) != 0;
  });
  // A message about the whole document has an empty pointer and gets no prefix.
  auto where = [](const SceneSourceMessage& m) { return m.pointer.empty() ? std::string() : m.pointer + ": "; };
  // Warnings are told but do not stop the build; only errors do.
  for (const SceneSourceMessage& m : result.warnings) ctx.diag->warning(path, m.line, m.column, where(m) + m.what);
  for (const SceneSourceMessage& m : result.errors) ctx.diag->error(path, m.line, m.column, where(m) + m.what);
  if (!result.ok()) return -1;

  // The bytes themselves are tested, not result.document, since the bytes are what the game will
  // read.
  const std::vector<uint8_t> binary = engine::writeSceneDocument(result.document);
  std::string error;
  if (!engine::readSceneDocument(binary.data(), binary.size(), error)) {
    ctx.diag->error(path, 0, 0, "the compiled file does not read back: " + error);
    return -1;
  }
  return writeOutput(ctx, job.outputs[0], binary);
}

bool decodesScene(const std::string& name) { return extensionOf(name) == ".ccbi"; }

// Prints nothing to out unless the whole file reads.
int decodeScene(const std::string& fileName, const std::vector<uint8_t>& bytes, std::ostream& out, Diagnostics& diag) {
  std::string error;
  auto document = engine::readSceneDocument(bytes.data(), bytes.size(), error);
  if (!document) {
    diag.error(fileName, 0, 0, "not a readable scene file: " + error);
    return -1;
  }
  dumpSceneDocument(*document, out);
  return 0;
}

}  // namespace

// Gives the const object external linkage, which modules.cpp needs to take its address.
extern const Module sceneModule;
// The functions are matched to Module's fields by position: plan, build, decodes, decode.
const Module sceneModule = {
    "scene", "scene sources <name>.scene.json -> <name>.ccbi (docs/SCENE_FORMAT.md)",
    planScenes, buildScene, decodesScene, decodeScene,
};

}  // namespace assetc

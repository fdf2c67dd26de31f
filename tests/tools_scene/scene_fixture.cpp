/*
 * Prepares a headless engine for scene tests. Each test gets a fresh asset folder, filled by
 * compiling the JSON scene sources to packaged documents and drawing two small pictures, and then
 * a running scene into which nodes can be loaded. Log lines go to a list that tests can search.
 * Director, document cache, file paths and log sink are shared by the process, so they are set up
 * again before each test, and teardown undoes most of it.
 */
#include "scene_fixture.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstdlib>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/director.h"
#include "engine/file_utils.h"
#include "engine/log.h"
#include "engine/scene.h"
#include "engine/scene/scene_document_cache.h"

namespace scenefixture {

namespace fs = std::filesystem;
using namespace engine;

namespace {

// The fallback is relative, so it works only when the tests start in the folder that holds
// tests/data.
std::string testDataDir() {
  const char* dir = std::getenv("VARNHOLT_TEST_DATA");
  return std::string(dir ? dir : "tests/data") + "/scene/";
}

void writeBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
  fs::create_directories(fs::path(path).parent_path());
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// Two pictures of different sizes for frame keyframes.
void writePicture(const std::string& path, int w, int h) {
  fs::create_directories(fs::path(path).parent_path());
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
  SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, 200, 100, 50, 255));
  IMG_SavePNG(s, path.c_str());
  SDL_FreeSurface(s);
}

}  // namespace

// A missing file is recorded as a failure but still returns an empty string, so the caller carries
// on with that.
std::string fixtureText(const std::string& name) {
  std::ifstream in(testDataDir() + name, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  EXPECT_FALSE(text.str().empty()) << "fixture " << name << " is missing";
  return text.str();
}

// Turns each compile error into a test failure with its position, and returns the result all the
// same; callers check ok() before using the document.
assetc::SceneSourceResult compileOrFail(const std::string& text, const std::string& selfName) {
  assetc::SceneSourceResult result = assetc::compileSceneSource(text, selfName, nullptr);
  for (const auto& e : result.errors) {
    ADD_FAILURE() << selfName << ":" << e.line << ":" << e.column << ": " << e.pointer << ": " << e.what;
  }
  return result;
}

void SceneFixtureTest::SetUp() {
  // The engine and the cache are emptied first, so no nodes or parsed scenes of an earlier test
  // reach this one.
  Director::reset();
  SceneDocumentCache::instance().clear();
  setLogToStderr(false);
  setLogSink([this](const std::string& line) { logLines_.push_back(line); });

  // The process id separates test programs running side by side, and the counter separates the
  // tests within one.
  static int counter = 0;
  assetRoot_ = (fs::temp_directory_path() /
                ("varnholt_scene_" + std::to_string(::getpid()) + "_" + std::to_string(counter++)))
                   .string() + "/";
  // A process id can come round again, so a folder left by an earlier run is cleared first.
  fs::remove_all(assetRoot_);
  fs::create_directories(assetRoot_);
  FileUtils::instance().setAssetRoot(assetRoot_);
  FileUtils::instance().setSearchPaths({});
  // "popup", for example, is read from popup.scene.json and packaged as ccbi/popup.ccbi.
  for (const char* name : {"popup", "nested_bar", "unit", "cycle_a", "cycle_b"}) {
    addScene(std::string("ccbi/") + name + ".ccbi", fixtureText(std::string(name) + ".scene.json"));
  }
  writePicture(assetRoot_ + "units/a.png", 8, 8);
  writePicture(assetRoot_ + "units/b.png", 16, 4);

  Director& director = Director::instance();
  ASSERT_TRUE(director.initHeadless(480, 320));
  director.setDesignResolutionSize(480, 320, ResolutionPolicy::ExactFit);
  scene_ = Scene::create();
  director.runWithScene(scene_);
}

void SceneFixtureTest::TearDown() {
  // The director lets go of its scene before the pool is drained, so objects waiting there are
  // released while the log sink still works. The sink captures this fixture and has to be gone
  // before the fixture is.
  Director::reset();
  AutoreleasePool::drain();
  SceneDocumentCache::instance().clear();
  setLogSink({});
  setLogToStderr(true);
  std::error_code ignored;
  fs::remove_all(assetRoot_, ignored);
}

void SceneFixtureTest::addScene(const std::string& packagedName, const std::string& sourceText) {
  assetc::SceneSourceResult result = compileOrFail(sourceText, packagedName);
  if (!result.ok()) return;
  writeBytes(assetRoot_ + packagedName, writeSceneDocument(result.document));
  // Drops a cached document of the same name, so the next load reads the bytes just written. A
  // source that failed to compile returns earlier and leaves file and cache as they were.
  SceneDocumentCache::instance().remove(packagedName);
}

bool SceneFixtureTest::logged(const std::string& part) const { return countLogged(part) > 0; }

int SceneFixtureTest::countLogged(const std::string& part) const {
  int n = 0;
  // Adds 1 for each line that contains the text, however often it occurs in that line.
  for (const std::string& line : logLines_) n += line.find(part) != std::string::npos;
  return n;
}

void SceneFixtureTest::step(int frames) { Director::instance().stepFrames(frames); }

}  // namespace scenefixture

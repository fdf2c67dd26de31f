/*
 * Builds a complete headless stage for each test and takes it down again, so that global game
 * state does not leak between tests. SetUp starts the engine, points it at the packaged assets,
 * fills twelve layers and resets the touch, camera and buttons; TearDown undoes this in an order
 * that frees game objects before the engine. Between the two, tests advance time in whole frames,
 * write touches straight into the shared touch state and search the captured log lines. A test may
 * also swap the asset root for a scratch copy or replace a touch handler, and TearDown puts both
 * back.
 */
#include "tests/presentation/presentation_fixture.h"

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "core/game_state.h"
#include "engine/director.h"
#include "engine/scene/scene_document.h"
#include "engine/scene/scene_document_cache.h"
#include "engine/file_utils.h"
#include "engine/layer.h"
#include "engine/log.h"
#include "engine/scene.h"
#include "presentation/camera.h"
#include "presentation/dialogs.h"
#include "presentation/fx.h"
#include "presentation/menu_button.h"
#include "presentation/shapes.h"
#include "presentation/stage.h"
#include "presentation/ui_layer.h"
#include "tools/assetc/scene_source.h"

namespace fs = std::filesystem;

void StageTest::SetUp() {
  // Leftovers of an earlier test are released before the log sink is set, so their messages do not
  // show up in this test's lines.
  engine::Director::reset();
  engine::AutoreleasePool::drain();
  logLines.clear();
  engine::setLogSink([this](const std::string& line) { logLines.push_back(line); });

  auto& director = engine::Director::instance();
  ASSERT_TRUE(director.initHeadless(960, 640));
  // A frame of 960 x 640 pixels over a design size of 480 x 320 gives 2 pixels per point.
  director.setDesignResolutionSize(480, 320, engine::ResolutionPolicy::NoBorder);
  const char* assets = std::getenv("VARNHOLT_ASSETS");
  ASSERT_TRUE(assets && *assets) << "VARNHOLT_ASSETS names the packaged asset tree";
  engine::FileUtils::instance().setAssetRoot(assets);

  InitLayerAll();
  scene = engine::Scene::create();
  // The index is also the z order, so higher layers cover lower ones. Only layer 0, the world, is
  // a plain layer; 1 to 11 are UI layers.
  for (int i = 0; i <= 11; ++i) {
    engine::Node* layer = i == 0 ? static_cast<engine::Node*>(engine::Layer::create()) : UILayer::create();
    scene->addChild(layer, i);
    CreateLayer(i, layer);
  }
  director.runWithScene(scene);
  SetZorvStageLayer(__pLayer[0], 480, 320);
  std::memset(&stTouch, 0, sizeof stTouch);
  mg.language = 0;
  mg.currentLayer = 0;
  InitGraphic();
  M_SetImageColor(0);
  SetColor(255);
  M_SetOrderZ(0);
  InitMenuButtonAll();
  InitLCam();
  g.statePhase = 1;
  g.pressKey = -1;
}

void StageTest::TearDown() {
  if (screenTouchRouted_) pTouchState[GAME_STATE_MAP] = savedScreenTouch_;
  ResetDialogs();
  M_RemoveFX();
  M_FillScreen(0, -1);
  FreeMenuButtonAll();
  InitLayerAll();
  __pDrawLayer = nullptr;
  engine::Director::reset();
  engine::AutoreleasePool::drain();
  // The sink captures this and must be removed before the fixture is destroyed. It stays until
  // after the drain so that messages from the clean-up are still caught.
  engine::setLogSink({});
  if (!scratchRoot_.empty()) {
    std::error_code ec;
    // Symbolic links are removed, not followed, so the packaged assets behind them stay untouched.
    fs::remove_all(scratchRoot_, ec);
    engine::FileUtils::instance().setAssetRoot(std::getenv("VARNHOLT_ASSETS"));
  }
}

void StageTest::routeScreenTouches(void (*handler)()) {
  g.gameState = GAME_STATE_MAP;
  // The handler is saved on the first call only. A second call would otherwise save the test's own
  // handler, and TearDown would restore that one.
  if (!screenTouchRouted_) savedScreenTouch_ = pTouchState[GAME_STATE_MAP];
  screenTouchRouted_ = true;
  pTouchState[GAME_STATE_MAP] = handler;
}

void StageTest::installTestScenes() {
  // A writable array, because mkdtemp replaces the X characters in place.
  char pattern[] = "/tmp/varnholt-present-XXXXXX";
  ASSERT_NE(mkdtemp(pattern), nullptr);
  scratchRoot_ = pattern;
  const fs::path packaged = std::getenv("VARNHOLT_ASSETS");
  for (const auto& entry : fs::directory_iterator(packaged)) {
    // Linking the top-level entries makes all packaged assets reachable under the scratch root,
    // while the compiled test scenes go into a real directory beside them.
    fs::create_symlink(entry.path(), fs::path(scratchRoot_) / entry.path().filename());
  }
  fs::create_directories(fs::path(scratchRoot_) / "ccbi_test");
  const fs::path sources = fs::path(std::getenv("VARNHOLT_TEST_DATA")) / "presentation";
  for (const auto& entry : fs::directory_iterator(sources)) {
    const std::string file = entry.path().filename().string();
    const std::string suffix = ".scene.json";
    // Takes only names that have something before the suffix: "menu.scene.json" would become
    // "ccbi_test/menu.ccbi", while a bare ".scene.json" is passed over.
    if (file.size() <= suffix.size() || file.compare(file.size() - suffix.size(), suffix.size(), suffix) != 0) continue;
    std::ifstream in(entry.path());
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const std::string name = "ccbi_test/" + file.substr(0, file.size() - suffix.size()) + ".ccbi";
    assetc::SceneSourceResult result = assetc::compileSceneSource(text, name, nullptr);
    ASSERT_TRUE(result.ok()) << file << ": " << (result.errors.empty() ? "" : result.errors[0].pointer + " " +
                                                                                  result.errors[0].what);
    const std::vector<uint8_t> bytes = engine::writeSceneDocument(result.document);
    // The temporary stream is closed at the end of this statement, so the file is complete before
    // anything loads it.
    std::ofstream(fs::path(scratchRoot_) / name, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  }
  engine::FileUtils::instance().setAssetRoot(scratchRoot_);
}

void StageTest::stepSeconds(float seconds) {
  // Converts to frames at 60 per second. Adding 0.5 rounds to the nearest frame, so a product just
  // below a whole number does not lose one.
  const int frames = static_cast<int>(seconds * 60 + 0.5f);
  engine::Director::instance().stepFrames(frames);
}

bool StageTest::logged(const std::string& part) const { return countLogged(part) > 0; }

// Counts lines that contain the text, so a line with it twice still counts once.
int StageTest::countLogged(const std::string& part) const {
  int n = 0;
  for (const std::string& line : logLines) {
    if (line.find(part) != std::string::npos) ++n;
  }
  return n;
}

// Only fills in the shared touch; nothing reacts until the test calls the code that reads it.
void StageTest::setTouch(int phase, int gesture, float x, float y) {
  stTouch.phase = phase;
  stTouch.gesture = gesture;
  stTouch.x = x;
  stTouch.y = y;
}

std::string StageTest::saveScreen(const std::string& name) {
  std::filesystem::create_directories("screens");
  const std::string path = "screens/" + name + ".png";
  // Draws first so that the file shows the current state. The path is relative to the working
  // directory, and it is returned even if saving failed.
  engine::Director::instance().drawScene();
  EXPECT_TRUE(engine::Director::instance().saveScreenshot(path));
  return path;
}

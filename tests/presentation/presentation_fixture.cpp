#include "tests/presentation/presentation_fixture.h"

#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "core/game_state.h"
#include "engine/director.h"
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

void StageTest::SetUp() {
  engine::Director::reset();
  engine::AutoreleasePool::drain();
  logLines.clear();
  engine::setLogSink([this](const std::string& line) { logLines.push_back(line); });

  auto& director = engine::Director::instance();
  ASSERT_TRUE(director.initHeadless(960, 640));
  director.setDesignResolutionSize(480, 320, engine::ResolutionPolicy::NoBorder);
  const char* assets = std::getenv("VARNHOLT_ASSETS");
  ASSERT_TRUE(assets && *assets) << "VARNHOLT_ASSETS names the packaged asset tree";
  engine::FileUtils::instance().setAssetRoot(assets);

  InitLayerAll();
  scene = engine::Scene::create();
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
  ResetDialogs();
  M_RemoveFX();
  M_FillScreen(0, -1);
  FreeMenuButtonAll();
  InitLayerAll();
  __pDrawLayer = nullptr;
  engine::Director::reset();
  engine::AutoreleasePool::drain();
  engine::setLogSink({});
}

void StageTest::stepSeconds(float seconds) {
  const int frames = static_cast<int>(seconds * 60 + 0.5f);
  engine::Director::instance().stepFrames(frames);
}

bool StageTest::logged(const std::string& part) const { return countLogged(part) > 0; }

int StageTest::countLogged(const std::string& part) const {
  int n = 0;
  for (const std::string& line : logLines) {
    if (line.find(part) != std::string::npos) ++n;
  }
  return n;
}

void StageTest::setTouch(int phase, int gesture, float x, float y) {
  stTouch.phase = phase;
  stTouch.gesture = gesture;
  stTouch.x = x;
  stTouch.y = y;
}

std::string StageTest::saveScreen(const std::string& name) {
  std::filesystem::create_directories("screens");
  const std::string path = "screens/" + name + ".png";
  engine::Director::instance().drawScene();
  EXPECT_TRUE(engine::Director::instance().saveScreenshot(path));
  return path;
}

// The whole loop on the headless renderer: the launch builds twelve layers, the
// clocks tick on the virtual clock, the camera scrolls layer 0 under UI layers
// that stay put, and the frame is written to a PNG.

#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "core/app_delegate.h"
#include "core/game_state.h"
#include "core/main_layer.h"
#include "engine/audio.h"
#include "engine/director.h"
#include "engine/draw_node.h"
#include "engine/file_utils.h"
#include "engine/label_ttf.h"
#include "engine/layer_color.h"
#include "engine/scene.h"
#include "presentation/camera.h"
#include "presentation/stage.h"

namespace {

const char* kFont = "/usr/share/fonts/truetype/nanum/NanumGothicExtraBold.ttf";

// Cell colours of the test world: a checkerboard of 80-point cells.
engine::Color4B CellColor(int col, int row) {
  return (col + row) % 2 ? engine::Color4B{70, 130, 80, 255} : engine::Color4B{200, 180, 120, 255};
}

void AddWorld(engine::Node* layer) {
  auto* world = engine::DrawNode::create();
  for (int row = 0; row < 8; ++row) {
    for (int col = 0; col < 12; ++col) {
      // Game y grows down from the screen's top edge, so the world below the
      // first screen lies at negative engine y.
      float x = col * 80.0f, top = scrHeight - row * 80.0f;
      world->drawSolidRect({x, top - 80}, {x + 80, top}, CellColor(col, row));
    }
  }
  layer->addChild(world);
  for (int row = 0; row < 8; ++row) {
    for (int col = 0; col < 12; ++col) {
      char name[8];
      std::snprintf(name, sizeof name, "%c%d", 'A' + col, row + 1);
      auto* label = engine::LabelTTF::create(name, kFont, 14);
      label->setPosition(col * 80.0f + 40, scrHeight - row * 80.0f - 40);
      layer->addChild(label);
    }
  }
}

void AddPanel(int layerIndex, float y, const char* text, engine::Color4B color) {
  auto* panel = engine::LayerColor::create(color, static_cast<float>(scrWidth), 32);
  panel->setPosition(0, y);
  auto* label = engine::LabelTTF::create(text, kFont, 16);
  label->setPosition(scrWidth / 2.0f, 16);
  panel->addChild(label);
  M_GetLayer(layerIndex)->addChild(panel);
}

engine::Color4B PixelAt(SDL_Surface* s, int x, int y) {
  Uint32 pixel = static_cast<Uint32*>(s->pixels)[y * (s->pitch / 4) + x];
  Uint8 r, g, b, a;
  SDL_GetRGBA(pixel, s->format, &r, &g, &b, &a);
  return {r, g, b, a};
}

TEST(FoundationFrame, TwelveLayersCameraAndClocksOnTheVirtualClock) {
  char pattern[] = "/tmp/varnholt-frame-XXXXXX";
  std::string data = mkdtemp(pattern);
  const char* assets = std::getenv("VARNHOLT_ASSETS");
  auto& files = engine::FileUtils::instance();
  files.setAssetRoot(assets ? assets : "assets");
  files.setWritablePath(data);
  SDL_Init(0);
  engine::Audio::instance().open(false);
  auto& director = engine::Director::instance();
  ASSERT_TRUE(director.initHeadless(960, 640));
  AppDelegate app;
  ASSERT_TRUE(app.applicationDidFinishLaunching());

  engine::Scene* scene = director.runningScene();
  ASSERT_NE(scene, nullptr);
  EXPECT_EQ(scene->childCount(), 12u);
  for (int i = 0; i < 12; ++i) EXPECT_NE(M_GetLayer(i), nullptr) << i;
  EXPECT_EQ(M_GetLayer(12), nullptr);
  EXPECT_EQ(scrWidth, 480);
  EXPECT_EQ(scrHeight, 320);

  // One second of frames: five logic ticks, one second tick, 60 frame updates.
  director.stepFrames(60);
  EXPECT_EQ(g.statePhase, 1);
  EXPECT_EQ(g.frameCount, 5);
  EXPECT_EQ(rec.playSeconds, 1);
  EXPECT_EQ(mg.frameCount, 60);

  AddWorld(M_GetLayer(0));
  InitLCamSize(0, 480, 320, 960, 640);
  SetLCamPos(600, 400);
  AddPanel(1, 288, "Layer 1: fixed top bar", {40, 60, 120, 230});
  AddPanel(11, 0, "Layer 11: fixed bottom bar", {120, 40, 60, 230});
  director.stepFrame();

  const char* out = std::getenv("VARNHOLT_SCREEN_DIR");
  std::string path = std::string(out ? out : ".") + "/foundation_frame.png";
  EXPECT_TRUE(director.saveScreenshot(path));

  SDL_Surface* frame = director.readFramePixels();
  ASSERT_NE(frame, nullptr);
  // The screen centre shows world point (600, 400): column 7, row 5 (0-based).
  engine::Color4B centre = PixelAt(frame, 480 + 60, 320 + 60);
  engine::Color4B expected = CellColor(7, 5);
  EXPECT_EQ(centre.g, expected.g) << "layer 0 is scrolled by the camera";
  // The top bar sits on the first 32 points (64 pixels) whatever the camera does.
  engine::Color4B bar = PixelAt(frame, 10, 10);
  EXPECT_LT(bar.r, 80);
  EXPECT_GT(bar.b, 100);
  SDL_FreeSurface(frame);

  // The layer table does not own its layers: forget them before they go.
  InitLayerAll();
  engine::Director::reset();
  engine::Audio::reset();
  std::system(("rm -rf " + data).c_str());
}

}  // namespace

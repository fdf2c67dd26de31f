/*
 * Builds the scene and connects the engine's timers, drawing and touch callbacks to the game.
 * Frames go to UpdateZorvStage, logic ticks to RunZorvStage and seconds to RunSec, while touches
 * are copied into plain samples and passed to the gesture functions together with this layer's
 * pinch state. The static scene() must run first, since it creates the layers and sets thisScene,
 * which AddLayerToScene needs.
 */
#include "core/main_layer.h"

#include <cstring>

#include "core/game_state.h"
#include "engine/scene.h"
#include "engine/touch.h"
#include "framework/log.h"
#include "presentation/camera.h"
#include "presentation/stage.h"
#include "presentation/ui_layer.h"

engine::Scene* thisScene;

namespace {

// Keeps the order of the touches, which matters because the gesture code follows the position of
// the first one.
std::vector<TouchSample> samplesOf(const std::vector<engine::Touch*>& touches) {
  std::vector<TouchSample> samples;
  samples.reserve(touches.size());
  for (const engine::Touch* touch : touches) {
    engine::Vec2 now = touch->locationInView();
    engine::Vec2 before = touch->previousLocationInView();
    samples.push_back(TouchSample{now.x, now.y, before.x, before.y});
  }
  return samples;
}

}  // namespace

engine::Scene* MainLayer::scene() {
  InitLayerAll();
  engine::Scene* scene = engine::Scene::create();
  MainLayer* layer = MainLayer::create();
  // Without a main layer the bare scene is returned. Without a scene the result is null, and the
  // launch then reports failure.
  if (!scene || !layer) return scene;
  scene->addChild(layer, 0);
  CreateLayer(0, layer);
  // The index serves as both layer number and z order, so layer 11 is added at the highest z and
  // the main layer at 0 at the lowest. A layer that can't be created leaves its number
  // unregistered and the rest still go in.
  for (int i = 1; i <= 11; ++i) {
    UILayer* ui = UILayer::create();
    if (!ui) continue;
    scene->addChild(ui, i);
    CreateLayer(i, ui);
  }
  thisScene = scene;
  return scene;
}

MainLayer* MainLayer::create() {
  auto* layer = new MainLayer();
  // Until init succeeds the object belongs to this function, so a failure deletes it here;
  // afterwards autorelease takes over.
  if (!layer->init()) {
    delete layer;
    return nullptr;
  }
  layer->autorelease();
  return layer;
}

bool MainLayer::init() {
  if (!engine::Layer::init()) return false;
  setTouchEnabled(true);
  schedule([this](float dt) { gameSec(dt); }, 1.0f, "gameSec");
  // Five logic ticks make one second. The double-tap window is counted in these ticks, so changing
  // the interval changes its length too.
  schedule([this](float dt) { gameLogic(dt); }, 0.2f, "gameLogic");
  scheduleUpdate();
  InitZorvStage(this);
  std::memset(&stTouch, 0, sizeof stTouch);
  tabFrame = 0;
  return true;
}

void MainLayer::update(float dt) { gameUpdate(dt); }

void MainLayer::visit(engine::Renderer& renderer, const engine::AffineTransform& parentWorld, uint8_t parentOpacity,
                      const engine::Color3B& parentColor) {
  // The game's draw step runs before the layer's children are drawn, so what
  // the render handlers change is seen in this very frame.
  if (isVisible()) DrawZorvStage();
  engine::Layer::visit(renderer, parentWorld, parentOpacity, parentColor);
}

void MainLayer::gameUpdate(float) { UpdateZorvStage(); }

void MainLayer::gameLogic(float) {
  RunZorvStage();
  // Counting down after the stage tick lets that tick still see stTouch.doubleTap on the tick
  // where the window closes.
  TickDoubleTapWindow();
}

void MainLayer::gameSec(float) { RunSec(); }

void MainLayer::onTouchesBegan(const std::vector<engine::Touch*>& touches) {
  auto samples = samplesOf(touches);
  TouchesBegan(pinch_, samples.data(), static_cast<int>(samples.size()));
}

void MainLayer::onTouchesMoved(const std::vector<engine::Touch*>& touches) {
  auto samples = samplesOf(touches);
  TouchesMoved(pinch_, samples.data(), static_cast<int>(samples.size()));
}

void MainLayer::onTouchesEnded(const std::vector<engine::Touch*>& touches) {
  auto samples = samplesOf(touches);
  TouchesEnded(pinch_, samples.data(), static_cast<int>(samples.size()));
}

// A cancelled touch (the window lost focus mid-gesture) ends like a release, so
// no button stays pressed and no drag stays open.
void MainLayer::onTouchesCancelled(const std::vector<engine::Touch*>& touches) { onTouchesEnded(touches); }

void MainLayer::finishAnimation() {
  mg.animationFinished = 1;
  MLog(">> finishAnimation");
}

void MainLayer::zoomByPinchPoints(float points) {
  if (_stLCam.scrollLock) return;
  // Uses the same factors as a finger pinch, so 10 points give 0.05 times the vertical scale.
  // Positive values act like spreading fingers, negative ones like closing them.
  SetLCamZoomRate(points * kPinchZoomPerPoint * g_scaleY_reverse);
}

void AddLayerToScene(engine::Node* node, int z) {
  // Does nothing before scene() has set thisScene, or for a null node.
  if (thisScene && node) thisScene->addChild(node, z);
}

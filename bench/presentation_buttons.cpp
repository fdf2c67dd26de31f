// Hit-testing code-made buttons: 500 buttons walked for one touch, the hit
// being the oldest button (the whole registry is walked) or none at all.

#include <benchmark/benchmark.h>

#include "engine/director.h"
#include "engine/node.h"
#include "engine/scene.h"
#include "presentation/menu_button.h"
#include "presentation/stage.h"

namespace {

// 500 buttons of 24 x 24 points on a 20 x 25 grid; the first one at the
// top-left corner, the rest over the screen so they do not overlap it.
engine::Node* makeButtons(int count) {
  engine::Director::reset();
  engine::Scene* scene = engine::Scene::create();
  engine::Director::instance().runWithScene(scene);
  engine::Node* layer = engine::Node::create();
  scene->addChild(layer);
  InitLayerAll();
  CreateLayer(0, layer);
  mg.currentLayer = 0;
  mg.screenHeight = 320;
  InitMenuButtonAll();
  for (int i = 0; i < count; ++i) {
    engine::Node* picture = engine::Node::create();
    picture->setContentSize(engine::Size{24, 24});
    picture->setAnchorPoint(engine::Vec2{0.5f, 0.5f});
    picture->setPosition(20.0f + (i % 20) * 22.0f, 300.0f - (i / 20) * 12.0f);
    layer->addChild(picture);
    M_MakeMenuButtonSprite(picture, 1000 + i, 1, 0, 0);
  }
  engine::AutoreleasePool::drain();
  return layer;
}

void touchAt(float x, float y) {
  stTouch.phase = 3;
  stTouch.gesture = GESTURE_TAP;
  stTouch.x = x;
  stTouch.y = y;
}

void BM_MenuButtonHitOldest(benchmark::State& state) {
  makeButtons(static_cast<int>(state.range(0)));
  touchAt(12, 12);  // only the first button's corner is there
  for (auto _ : state) benchmark::DoNotOptimize(M_TouchMenuButton());
  state.counters["buttons"] = static_cast<double>(state.range(0));
  FreeMenuButtonAll();
  InitLayerAll();
  engine::Director::reset();
}

void BM_MenuButtonMiss(benchmark::State& state) {
  makeButtons(static_cast<int>(state.range(0)));
  touchAt(470, 5);
  for (auto _ : state) benchmark::DoNotOptimize(M_TouchMenuButton());
  state.counters["buttons"] = static_cast<double>(state.range(0));
  FreeMenuButtonAll();
  InitLayerAll();
  engine::Director::reset();
}

}  // namespace

BENCHMARK(BM_MenuButtonHitOldest)->Arg(500)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MenuButtonMiss)->Arg(500)->Unit(benchmark::kMicrosecond);

// Stepping many running actions per frame.

#include <benchmark/benchmark.h>

#include "engine/actions.h"
#include "engine/director.h"
#include "engine/scene.h"

namespace {

// Times one update of the action manager while the given number of nodes each run their own
// endless sequence.
void BM_EngineStepActions(benchmark::State& state) {
  using namespace engine;
  const int count = static_cast<int>(state.range(0));
  Director::reset();
  Director& director = Director::instance();
  Scene* scene = Scene::create();
  director.runWithScene(scene);
  for (int i = 0; i < count; ++i) {
    // The two moves cancel out, so a node does not drift away over a long run.
    Node* node = Node::create();
    scene->addChild(node);
    // What a unit does: walk, pulse, fade, call back, forever.
    node->runAction(RepeatForever::create(Sequence::create(MoveBy::create(0.5f, {10, 0}), ScaleTo::create(0.2f, 1.2f),
                                                           FadeTo::create(0.3f, 100), MoveBy::create(0.5f, {-10, 0}),
                                                           CallFunc::create([] {}))));
  }
  // Empties the pool of setup objects before timing starts; the nodes stay alive as children of
  // the scene.
  AutoreleasePool::drain();
  // A cycle lasts 0.5 + 0.2 + 0.3 + 0.5 = 1.5 seconds, about 90 of these steps.
  for (auto _ : state) director.actionManager().update(1.0f / 60);
  state.counters["actions"] = count;
  Director::reset();
}

}  // namespace

BENCHMARK(BM_EngineStepActions)->Arg(10000)->Unit(benchmark::kMicrosecond);

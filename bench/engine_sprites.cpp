// Drawing cost of many sprites on the software renderer (the headless path).

#include <SDL.h>
#include <benchmark/benchmark.h>

#include "engine/director.h"
#include "engine/scene.h"
#include "engine/sprite.h"

namespace {

// Times drawing and presenting a scene of sprites that share one texture, with or without scaling
// from the design size.
void BM_EngineDrawSprites(benchmark::State& state) {
  using namespace engine;
  const int count = static_cast<int>(state.range(0));
  Director::reset();
  Director& director = Director::instance();
  director.initHeadless(960, 640);
  if (state.range(1)) director.setDesignResolutionSize(480, 320, ResolutionPolicy::NoBorder);
  Scene* scene = Scene::create();
  director.runWithScene(scene);

  SDL_Surface* picture = SDL_CreateRGBSurfaceWithFormat(0, 32, 32, 32, SDL_PIXELFORMAT_ARGB8888);
  SDL_FillRect(picture, nullptr, SDL_MapRGBA(picture->format, 200, 180, 90, 255));
  // The reference held here keeps the texture alive through the whole benchmark, and the surface
  // can be freed once the texture has been made from it.
  RefPtr<Texture> texture(Texture::createFromSurface(picture, "bench"));
  SDL_FreeSurface(picture);
  for (int i = 0; i < count; ++i) {
    Sprite* sprite = Sprite::createWithTexture(texture.get());
    // The multipliers scatter the sprites without random numbers, so runs are comparable: sprite
    // 10 lands at 370, 210.
    sprite->setPosition(static_cast<float>((i * 37) % 480), static_cast<float>((i * 53) % 320));
    // A quarter of the sprites take the rotated path, except where the angle comes out as 0.
    sprite->setRotation(static_cast<float>(i % 4 == 0 ? i % 360 : 0));
    sprite->setOpacity(static_cast<uint8_t>(128 + i % 128));
    if (i % 3 == 0) sprite->setColor({255, 128, 128});
    scene->addChild(sprite, i % 16);
  }
  for (auto _ : state) {
    director.drawScene();
    director.renderer().present();
  }
  state.counters["sprites"] = count;
  // Read before the reset below, while the renderer that did the drawing is still there.
  state.counters["drawCalls"] = director.renderer().drawCalls();
  Director::reset();
}

}  // namespace

// scaled 1: the game's 480 x 320 design drawn at twice its size; 0: one point per pixel.
BENCHMARK(BM_EngineDrawSprites)->ArgNames({"sprites", "scaled"})->Args({2000, 1})->Args({2000, 0})->Unit(benchmark::kMillisecond);

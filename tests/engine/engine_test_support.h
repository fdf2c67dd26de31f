#pragma once
// Shared helpers of the engine tests: a fresh Director per test, temporary
// directories, surfaces made at test time, pixel reads, captured log lines.

#include <SDL.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/director.h"
#include "engine/geometry.h"
#include "engine/ref.h"

namespace engine {
class Node;
class Scene;
}  // namespace engine

namespace enginetest {

// Starts every test with a new Director (and drained pool), and captures the log.
class EngineTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Headless renderer of the given size (design resolution = frame unless set).
  void startHeadless(int width = 480, int height = 320);
  bool logged(const std::string& part) const;

  std::vector<std::string> logLines_;
};

// A running scene with one plain node on it, for what runs on nodes (actions, timers).
class NodeOnSceneTest : public EngineTest {
 protected:
  void SetUp() override;

  engine::Scene* scene_ = nullptr;
  engine::Node* node_ = nullptr;
};

// A new empty directory under the system's temporary directory.
std::string makeTempDir();
void writeFile(const std::string& path, const std::string& contents);

// A surface of one colour (ARGB8888); the caller frees it.
SDL_Surface* makeSurface(int width, int height, engine::Color4B color);
void fillRect(SDL_Surface* surface, int x, int y, int w, int h, engine::Color4B color);
bool savePng(SDL_Surface* surface, const std::string& path);

// The colour of a pixel; (x, y) in pixels from the top-left.
engine::Color4B pixelAt(SDL_Surface* surface, int x, int y);
// Pixels whose alpha is at least `minAlpha`, in a rectangle (whole surface by default).
int countOpaque(SDL_Surface* surface, uint8_t minAlpha = 128, SDL_Rect area = {0, 0, -1, -1});
// Pixels brighter than black in a rectangle of an opaque frame.
int countLit(SDL_Surface* surface, SDL_Rect area = {0, 0, -1, -1});

// Draws one frame of the running scene and returns a copy of it (caller frees).
SDL_Surface* renderFrame();

bool near(const engine::Color4B& a, const engine::Color4B& b, int tolerance = 3);

}  // namespace enginetest

// Lets gtest print colours.
namespace engine {
void PrintTo(const Color4B& c, std::ostream* os);
}

#pragma once
// A headless stage for the presentation tests: a 960 x 640 frame showing
// 480 x 320 design points, the twelve layers of the game scene (0 plain, 1 to
// 11 UI layers), the packaged assets, the framework's drawing state reset,
// menu buttons ready, the log captured.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/geometry.h"

namespace engine {
class Node;
class Scene;
}  // namespace engine

class StageTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Advances the virtual clock by whole frames (1/60 s each).
  void stepSeconds(float seconds);
  bool logged(const std::string& part) const;
  int countLogged(const std::string& part) const;
  // A touch as the gesture code leaves it, in game coordinates.
  void setTouch(int phase, int gesture, float x, float y);
  // Writes the last drawn frame to build-dir/screens/<name>.png.
  std::string saveScreen(const std::string& name);
  // Puts the world map in front with `handler` as its touch handler: the
  // keys that reach the screen (past every popup) land there. Undone in
  // TearDown.
  void routeScreenTouches(void (*handler)());
  // Compiles tests/data/presentation/*.scene.json into "ccbi_test/<name>.ccbi"
  // of a scratch asset tree that also shows everything of the packaged one.
  void installTestScenes();

  engine::Scene* scene = nullptr;
  std::vector<std::string> logLines;

 private:
  std::string scratchRoot_;
  void (*savedScreenTouch_)() = nullptr;
  bool screenTouchRouted_ = false;
};

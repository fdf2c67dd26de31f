#pragma once
// Helpers of the scene tests: a headless Director with a running scene per
// test, captured log lines, and a small scene document built in code.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/scene/scene_document.h"

namespace engine {
class Scene;
}

namespace scenetest {

class SceneTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;
  bool logged(const std::string& part) const;
  engine::Scene* scene() const { return scene_; }

  std::vector<std::string> logLines_;
  engine::Scene* scene_ = nullptr;
};

// A layer (class "MNode") with a sprite (tag 1, placed 10 pt from the left
// and 20 pt below the top), a button (tag 2, "KEY_OK", 40 x 20) and one
// timeline "Default" (1 s): the sprite fades 0 -> 255, callback "remove" at 1 s.
engine::SceneDocument smallDocument();

// Appends a string and returns its index.
uint32_t addString(engine::SceneDocument& doc, const std::string& s);

}  // namespace scenetest

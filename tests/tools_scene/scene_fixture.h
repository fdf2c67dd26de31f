#pragma once
// The scene fixtures of tests/data/scene/ compiled by assetc's scene kind into
// a temporary asset tree that the engine reads, with a headless Director and
// a running scene, and the log captured.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tools/assetc/scene_source.h"

namespace engine {
class Scene;
}

namespace scenefixture {

// The text of tests/data/scene/<name>.
std::string fixtureText(const std::string& name);

// Compiles a source text; fails the test on any error.
assetc::SceneSourceResult compileOrFail(const std::string& text, const std::string& selfName);

class SceneFixtureTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Writes a compiled source (given as text) as <assetRoot>/<packagedName>.
  void addScene(const std::string& packagedName, const std::string& sourceText);
  bool logged(const std::string& part) const;
  int countLogged(const std::string& part) const;
  engine::Scene* scene() const { return scene_; }
  // Steps the Director `frames` frames of 1/60 s.
  void step(int frames);

  std::string assetRoot_;
  std::vector<std::string> logLines_;
  engine::Scene* scene_ = nullptr;
};

}  // namespace scenefixture

/*
 * Gives the engine tests a clean start and the tools to look at results: fixtures that reset the
 * director and collect log lines, temporary files, and helpers that fill, read and count pixels.
 * Setup and teardown empty the same global state, so no test inherits a scene, a pooled object or
 * a log sink from the one before. The counting helpers read through pixelAt(), which makes areas
 * reaching past the surface harmless.
 */
#include "engine_test_support.h"

#include <SDL_image.h>
#include <stdlib.h>

#include <cstdio>
#include <cstring>
#include <cstdlib>
#include <ostream>

#include "engine/audio.h"
#include "engine/file_utils.h"
#include "engine/log.h"
#include "engine/node.h"
#include "engine/scene.h"

namespace enginetest {

using engine::Color4B;

void EngineTest::SetUp() {
  engine::Director::reset();
  // Drained after the reset, so that objects the director let go into the pool die here as well.
  engine::AutoreleasePool::drain();
  logLines_.clear();
  // The sink captures this fixture, so teardown has to remove it before the fixture is destroyed.
  engine::setLogSink([this](const std::string& line) { logLines_.push_back(line); });
}

void EngineTest::TearDown() {
  engine::Director::reset();
  engine::AutoreleasePool::drain();
  engine::setLogSink({});
}

// The director holds the scene and the scene holds the node, so plain pointers do for tests. No
// frame size is set up, as stepping the clock needs none.
void NodeOnSceneTest::SetUp() {
  EngineTest::SetUp();
  scene_ = engine::Scene::create();
  engine::Director::instance().runWithScene(scene_);
  node_ = engine::Node::create();
  scene_->addChild(node_);
}

void EngineTest::startHeadless(int width, int height) {
  // ASSERT_TRUE needs a void function and leaves only this one; the calling test carries on.
  ASSERT_TRUE(engine::Director::instance().initHeadless(width, height));
}

bool EngineTest::logged(const std::string& part) const {
  for (const std::string& line : logLines_) {
    if (line.find(part) != std::string::npos) return true;
  }
  return false;
}

std::string makeTempDir() {
  const char* base = std::getenv("TMPDIR");
  std::string pattern = std::string(base && *base ? base : "/tmp") + "/engine-test-XXXXXX";
  // mkdtemp() writes the final name over the X's, so it needs a writable, null-terminated copy.
  std::vector<char> buffer(pattern.begin(), pattern.end());
  buffer.push_back('\0');
  const char* made = mkdtemp(buffer.data());
  // The result ends in a slash, so callers append file names directly; on failure it is empty.
  return made ? std::string(made) + "/" : std::string();
}

void writeFile(const std::string& path, const std::string& contents) {
  // Binary mode keeps every byte as given, which sounds and images depend on.
  std::FILE* f = std::fopen(path.c_str(), "wb");
  ASSERT_NE(f, nullptr) << path;
  std::fwrite(contents.data(), 1, contents.size(), f);
  std::fclose(f);
}

SDL_Surface* makeSurface(int width, int height, Color4B color) {
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
  // SDL_FillRect stores the colour without blending, so alpha ends up in the pixels as given. The
  // caller owns the surface.
  fillRect(s, 0, 0, width, height, color);
  return s;
}

void fillRect(SDL_Surface* surface, int x, int y, int w, int h, Color4B c) {
  SDL_Rect r{x, y, w, h};
  SDL_FillRect(surface, &r, SDL_MapRGBA(surface->format, c.r, c.g, c.b, c.a));
}

bool savePng(SDL_Surface* surface, const std::string& path) { return IMG_SavePNG(surface, path.c_str()) == 0; }

Color4B pixelAt(SDL_Surface* surface, int x, int y) {
  if (!surface || x < 0 || y < 0 || x >= surface->w || y >= surface->h) return {0, 0, 0, 0};
  SDL_LockSurface(surface);
  // Steps by pitch, not by width * 4, because rows may have padding at the end.
  const uint8_t* row = static_cast<const uint8_t*>(surface->pixels) + y * surface->pitch;
  Uint32 value = 0;
  // Copies 4 bytes, so the surface has to use 32 bits per pixel, as those from makeSurface() do.
  std::memcpy(&value, row + x * surface->format->BytesPerPixel, sizeof value);
  SDL_UnlockSurface(surface);
  Uint8 r, g, b, a;
  SDL_GetRGBA(value, surface->format, &r, &g, &b, &a);
  return {r, g, b, a};
}

namespace {
SDL_Rect wholeIfUnset(SDL_Surface* s, SDL_Rect area) {
  // A negative width stands for the whole surface.
  if (area.w < 0) area = {0, 0, s->w, s->h};
  return area;
}
}  // namespace

int countOpaque(SDL_Surface* surface, uint8_t minAlpha, SDL_Rect area) {
  area = wholeIfUnset(surface, area);
  int count = 0;
  for (int y = area.y; y < area.y + area.h; ++y) {
    // Each comparison adds 0 or 1. Points outside the surface have alpha 0 and count only when
    // minAlpha is 0.
    for (int x = area.x; x < area.x + area.w; ++x) count += pixelAt(surface, x, y).a >= minAlpha;
  }
  return count;
}

int countLit(SDL_Surface* surface, SDL_Rect area) {
  area = wholeIfUnset(surface, area);
  int count = 0;
  for (int y = area.y; y < area.y + area.h; ++y) {
    for (int x = area.x; x < area.x + area.w; ++x) {
      Color4B c = pixelAt(surface, x, y);
      // Looks at the sum of the channels and ignores alpha: (20, 20, 20) gives 60 and is still
      // dark, (21, 20, 20) is lit.
      count += (c.r + c.g + c.b) > 60;
    }
  }
  return count;
}

SDL_Surface* renderFrame() {
  // Draws first, so the pixels read back belong to the current state of the scene.
  engine::Director::instance().drawScene();
  return engine::Director::instance().readFramePixels();
}

bool near(const Color4B& a, const Color4B& b, int tolerance) {
  return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance && std::abs(a.b - b.b) <= tolerance &&
         std::abs(a.a - b.a) <= tolerance;
}

}  // namespace enginetest

namespace engine {
// Lets GoogleTest print colours in failure messages; it finds the function only in the namespace
// of Color4B. The int casts keep 8-bit channels from being printed as characters.
void PrintTo(const Color4B& c, std::ostream* os) {
  *os << "(" << int(c.r) << "," << int(c.g) << "," << int(c.b) << "," << int(c.a) << ")";
}
}  // namespace engine

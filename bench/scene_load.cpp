// Scene files: decoding and building a 200-node file, and stepping the
// timelines of several hundred unit pictures per frame.

#include <SDL.h>
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "engine/director.h"
#include "engine/file_utils.h"
#include "engine/log.h"
#include "engine/scene.h"
#include "engine/scene/scene_reader.h"
#include "engine/sprite_frame_cache.h"
#include "engine/texture.h"

namespace {

using namespace engine;

// Records refer to strings by index, so the index of the new entry is returned. Equal strings are
// not merged.
uint32_t addString(SceneDocument& doc, const std::string& s) {
  doc.strings.push_back(s);
  return static_cast<uint32_t>(doc.strings.size() - 1);
}

// Eight frames of one small texture, as an atlas would give them.
void addFrames() {
  // The surface is needed just long enough to make the texture, and the frames then cut their
  // areas out of that texture.
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 64, 64, 32, SDL_PIXELFORMAT_ARGB8888);
  SDL_FillRect(surface, nullptr, SDL_MapRGBA(surface->format, 90, 140, 200, 255));
  Texture* texture = Texture::createFromSurface(surface, "bench");
  SDL_FreeSurface(surface);
  for (int i = 0; i < 8; ++i) {
    // Four frames fit in a row of 64 pixels: frame 5 starts at x 16, y 16. The names have to match
    // those that the documents below put in their string lists.
    SpriteFrame* frame = SpriteFrame::create(texture, Rect(static_cast<float>(i % 4) * 16, static_cast<float>(i / 4) * 16, 16, 16));
    SpriteFrameCache::instance().addSpriteFrame(frame, "bench/f" + std::to_string(i) + ".png");
  }
}

// A screen of 200 nodes: a layer with 19 panels, each a sprite holding a
// button, a marker node and 7 sprites, and 9 plain nodes; one timeline
// animating every panel.
std::vector<uint8_t> screenWith200Nodes() {
  // The document is a set of flat arrays linked by index. Values are assigned first and then
  // marked with set() for the same property, so a value added here needs its mark as well.
  SceneDocument doc;
  const uint32_t frame = addString(doc, "bench/f0.png");
  const uint32_t key = addString(doc, "KEY_OK");
  SceneNodeRecord root;
  root.kind = SceneNodeKind::Layer;
  root.size = {SceneUnit::Percent, SceneUnit::Percent, 100, 100};
  root.set(SceneProperty::Size);
  doc.nodes.push_back(root);
  // Children are collected per node first, because a node's entries in childIndices must lie side
  // by side, while the nodes are created panel by panel.
  std::vector<std::vector<uint32_t>> children(1);
  // Appends a node and an empty child list together, so that children[i] always belongs to
  // doc.nodes[i]. The parent must already have been added, since its list is extended here.
  auto add = [&](SceneNodeRecord r, uint32_t parent) {
    r.parent = parent;
    doc.nodes.push_back(r);
    children.emplace_back();
    uint32_t index = static_cast<uint32_t>(doc.nodes.size() - 1);
    children[parent].push_back(index);
    return index;
  };
  std::vector<uint32_t> panels;
  for (int p = 0; p < 19; ++p) {
    SceneNodeRecord panel;
    panel.kind = SceneNodeKind::Sprite;
    panel.tag = p;
    panel.set(SceneProperty::Tag);
    panel.frame = frame;
    panel.set(SceneProperty::Frame);
    // Panels stand 5 percent apart, from 0 for the first to 90 for the last.
    panel.position = {SceneCorner::TopLeft, SceneUnit::Percent, SceneUnit::Points, 5.0f * p, 40};
    panel.set(SceneProperty::Position);
    // The index serves twice: as the parent of the nine nodes below and, through panels, as the
    // target of an animation track.
    uint32_t index = add(panel, 0);
    panels.push_back(index);
    SceneNodeRecord button;
    button.kind = SceneNodeKind::Button;
    button.size = {SceneUnit::Points, SceneUnit::Points, 30, 20};
    button.set(SceneProperty::Size);
    button.selector.name = key;
    button.set(SceneProperty::Selector);
    add(button, index);
    SceneNodeRecord marker;
    marker.position = {SceneCorner::Center, SceneUnit::Points, SceneUnit::Points, 2, 2};
    marker.set(SceneProperty::Position);
    add(marker, index);
    for (int i = 0; i < 7; ++i) {
      SceneNodeRecord icon;
      icon.kind = SceneNodeKind::Sprite;
      icon.tag = 100 + i;
      icon.set(SceneProperty::Tag);
      icon.frame = frame;
      icon.set(SceneProperty::Frame);
      icon.scale = {0.5f, 0.5f};
      icon.set(SceneProperty::Scale);
      add(icon, index);
    }
  }
  // These bring the total to 200: the root, 19 panels of 10 nodes each counting the panel itself,
  // and 9 more under the root.
  for (int i = 0; i < 9; ++i) add(SceneNodeRecord(), 0);
  // Flattens the lists in node order. The root's 19 + 9 = 28 children take entries 0 to 27, so the
  // first panel's nine start at 28.
  for (size_t i = 0; i < doc.nodes.size(); ++i) {
    doc.nodes[i].firstChild = static_cast<uint32_t>(doc.childIndices.size());
    doc.nodes[i].childCount = static_cast<uint32_t>(children[i].size());
    doc.childIndices.insert(doc.childIndices.end(), children[i].begin(), children[i].end());
  }
  SceneTimeline show;
  show.name = addString(doc, "Default");
  show.duration = 0.5f;
  for (uint32_t panel : panels) {
    SceneTrack track;
    track.node = panel;
    track.property = SceneProperty::Opacity;
    // Taken before the two keys are appended, so it points at the first of them: panel 0 starts at
    // key 0, panel 1 at key 2.
    track.firstKey = static_cast<uint32_t>(doc.keyframes.size());
    track.keyCount = 2;
    SceneKeyframe a, b;
    // The first key keeps its default time and the second sits at the end of the timeline, so the
    // fade from 0 to 255 fills the whole duration.
    a.value.byte = 0;
    b.time = 0.5f;
    b.value.byte = 255;
    doc.keyframes.push_back(a);
    doc.keyframes.push_back(b);
    doc.tracks.push_back(track);
  }
  // Counted after the loop, when all 19 tracks are in place.
  show.trackCount = static_cast<uint32_t>(doc.tracks.size());
  doc.timelines.push_back(show);
  doc.autoPlay = 0;
  return writeSceneDocument(doc);
}

// A unit's picture: body, shadow, weapon, two bars; a looping "walk" with
// five tracks and a callback.
std::vector<uint8_t> unitPicture() {
  SceneDocument doc;
  const uint32_t f0 = addString(doc, "bench/f1.png");
  const uint32_t f1 = addString(doc, "bench/f2.png");
  // Node 0 is the root and keeps its default kind; the loop turns nodes 1 to 5 into sprites.
  doc.nodes.resize(6);
  for (uint32_t i = 1; i < 6; ++i) {
    doc.nodes[i].kind = SceneNodeKind::Sprite;
    doc.nodes[i].parent = 0;
    doc.nodes[i].tag = static_cast<int32_t>(i);
    doc.nodes[i].set(SceneProperty::Tag);
    doc.nodes[i].frame = f0;
    doc.nodes[i].set(SceneProperty::Frame);
    // The root is the only parent, so its children can be listed directly as 1 to 5 without the
    // separate lists used for the screen.
    doc.childIndices.push_back(i);
  }
  doc.nodes[0].childCount = 5;
  SceneTimeline walk;
  walk.name = addString(doc, "walk");
  walk.duration = 0.4f;
  // Chains timeline 0 to itself, which makes the walk loop.
  walk.chained = 0;
  const SceneProperty properties[] = {SceneProperty::Position, SceneProperty::Rotation, SceneProperty::Scale,
                                      SceneProperty::Opacity, SceneProperty::Frame};
  for (uint32_t k = 0; k < 5; ++k) {
    SceneTrack track;
    // Alternates between two sprites: node 1 gets position, scale and frame, node 2 gets rotation
    // and opacity.
    track.node = 1 + k % 2;
    track.property = properties[k];
    track.firstKey = static_cast<uint32_t>(doc.keyframes.size());
    track.keyCount = 3;
    // The keys fall at 0, 0.2 and 0.4 seconds, so they span the walk's duration exactly.
    for (int n = 0; n < 3; ++n) {
      SceneKeyframe key;
      key.time = 0.2f * n;
      key.ease = n == 1 ? SceneEase::SineOut : SceneEase::Linear;
      // One loop body serves the five properties, so it writes a value of each kind whatever the
      // track animates.
      key.value.position.y = 4.0f * n;
      key.value.number = 10.0f * n;
      key.value.pair = {1.0f + 0.1f * n, 1.0f};
      key.value.byte = static_cast<uint8_t>(255 - 40 * n);
      // The middle key switches to the other picture and the last one returns to the first, so the
      // loop closes without a jump in the frame.
      key.value.string = n == 1 ? f1 : f0;
      doc.keyframes.push_back(key);
    }
    doc.tracks.push_back(track);
  }
  walk.trackCount = 5;
  SceneCallback hit;
  // Lies inside the 0.4 seconds of the walk, so the callback has its place in each round of the
  // loop.
  hit.time = 0.3f;
  hit.name = addString(doc, "check_attack");
  doc.callbacks.push_back(hit);
  walk.callbackCount = 1;
  doc.timelines.push_back(walk);
  doc.autoPlay = 0;
  return writeSceneDocument(doc);
}

// Gives a benchmark a fresh director with a running scene. Logging to stderr is turned off so that
// output does not add to the measured time.
void startEngine() {
  Director::reset();
  setLogToStderr(false);
  Director::instance().runWithScene(Scene::create());
  // The frames must be in the cache before a document that names them is built.
  addFrames();
}

// Needs no engine start, since bytes are turned into records without making nodes.
void BM_SceneDecode200Nodes(benchmark::State& state) {
  const std::vector<uint8_t> bytes = screenWith200Nodes();
  std::string error;
  // The decoded document is dropped at the end of the statement, so freeing it is part of the
  // measured time.
  for (auto _ : state) benchmark::DoNotOptimize(readSceneDocument(bytes.data(), bytes.size(), error));
  state.counters["bytes"] = static_cast<double>(bytes.size());
}

// Building from the decoded (cached) document: what every further popup or
// unit of the same file costs.
void BM_SceneInstantiate200Nodes(benchmark::State& state) {
  startEngine();
  const std::vector<uint8_t> bytes = screenWith200Nodes();
  std::string error;
  // Decoded once outside the loop, which leaves building the nodes as the work being timed.
  std::shared_ptr<const SceneDocument> doc = readSceneDocument(bytes.data(), bytes.size(), error);
  SceneReader reader;
  for (auto _ : state) {
    Node* root = reader.readNodeGraphFromDocument(doc, "bench/screen.ccbi");
    benchmark::DoNotOptimize(root);
    // The tree is attached to no parent, so draining inside the loop releases it; otherwise the
    // trees would pile up from round to round.
    AutoreleasePool::drain();
  }
  state.counters["nodes"] = static_cast<double>(doc->nodes.size());
  Director::reset();
}

// The first load: read the file, decode it, build it.
void BM_SceneLoadFile200Nodes(benchmark::State& state) {
  startEngine();
  // The process id keeps the directories of benchmarks running at the same time apart.
  const std::string dir = (std::filesystem::temp_directory_path() / ("varnholt_bench_" + std::to_string(::getpid()))).string();
  std::filesystem::create_directories(dir);
  const std::vector<uint8_t> bytes = screenWith200Nodes();
  // The stream is a temporary, so the file is flushed and closed at the end of this statement,
  // before the reader opens it.
  std::ofstream(dir + "/screen.ccbi", std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                               static_cast<std::streamsize>(bytes.size()));
  FileUtils::instance().setAssetRoot(dir);
  SceneReader reader;
  for (auto _ : state) {
    // Without this, later rounds would find the decoded document in the cache and no longer time
    // the reading and decoding.
    SceneDocumentCache::instance().clear();
    benchmark::DoNotOptimize(reader.readNodeGraphFromFile("screen.ccbi"));
    AutoreleasePool::drain();
  }
  SceneDocumentCache::instance().clear();
  // Runs after the last read, because the loop opens the file again in each round.
  std::filesystem::remove_all(dir);
  Director::reset();
}

// One frame of timelines for N unit pictures on the running scene.
void BM_SceneStepUnitTimelines(benchmark::State& state) {
  startEngine();
  const std::vector<uint8_t> bytes = unitPicture();
  std::string error;
  std::shared_ptr<const SceneDocument> doc = readSceneDocument(bytes.data(), bytes.size(), error);
  SceneReader reader;
  Scene* scene = Director::instance().runningScene();
  const int count = static_cast<int>(state.range(0));
  // All the pictures share one decoded document, and the scene keeps the built nodes alive after
  // the pool is drained.
  for (int i = 0; i < count; ++i) scene->addChild(reader.readNodeGraphFromDocument(doc, "bench/unit.ccbi"));
  AutoreleasePool::drain();
  Scheduler& scheduler = Director::instance().scheduler();
  // Advances by one sixtieth of a second, so a walk of 0.4 seconds starts over about every 24
  // updates and the load stays steady.
  for (auto _ : state) scheduler.update(kTicksPerSecond / 60);
  state.counters["units"] = count;
  Director::reset();
}

}  // namespace

BENCHMARK(BM_SceneDecode200Nodes)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SceneInstantiate200Nodes)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SceneLoadFile200Nodes)->Unit(benchmark::kMicrosecond);
// Two counts show how the cost of a frame grows with the number of units.
BENCHMARK(BM_SceneStepUnitTimelines)->Arg(300)->Arg(1000)->Unit(benchmark::kMicrosecond);

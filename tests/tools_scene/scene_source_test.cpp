// The scene compiler: hand-written JSON sources with defaults, faults named
// by line, column and JSON pointer, and the assetc kind that packages them.

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/scene/scene_document.h"
#include "scene_fixture.h"
#include "tools/assetc/file_io.h"
#include "tools/assetc/module.h"
#include "tools/assetc/scene_json_scan.h"
#include "tools/assetc/scene_source.h"

namespace assetc {
// A const object at namespace scope has internal linkage by default; `extern` makes this a
// declaration of the one defined elsewhere instead of a new object local to this file.
extern const Module sceneModule;
}

using namespace engine;
using assetc::compileSceneSource;
using scenefixture::compileOrFail;
using scenefixture::fixtureText;

namespace {

// Runs text through the compiler and the binary writer. The name matters as well as the text,
// since a nested file with the same name is rejected as including itself.
std::vector<uint8_t> compiled(const std::string& text, const std::string& name = "ccbi/test.ccbi") {
  assetc::SceneSourceResult r = compileOrFail(text, name);
  return writeSceneDocument(r.document);
}

}  // namespace

// Each fixture is compiled under its own packaged name, so the check for self-inclusion sees the
// real one. cycle_a and cycle_b pass here although they form a loop, because the compiler looks at
// one source at a time.
TEST(SceneSource, EveryFixtureCompilesAndReadsBack) {
  for (const char* name : {"popup", "nested_bar", "unit", "cycle_a", "cycle_b"}) {
    std::vector<uint8_t> bytes = compiled(fixtureText(std::string(name) + ".scene.json"), std::string("ccbi/") + name + ".ccbi");
    std::string error;
    EXPECT_TRUE(readSceneDocument(bytes.data(), bytes.size(), error)) << name << ": " << error;
  }
}

// Pins the defaults: the kind is a plain node, no property is marked as present, nothing plays by
// itself (kNoTimeline rather than index 0, which would be a real timeline), and the design width
// is 480.
TEST(SceneSource, AnEmptyRootNeedsNothingElse) {
  assetc::SceneSourceResult r = compileOrFail(R"({"root": {}})", "ccbi/empty.ccbi");
  ASSERT_EQ(r.document.nodes.size(), 1u);
  EXPECT_EQ(r.document.nodes[0].kind, SceneNodeKind::Node);
  EXPECT_EQ(r.document.nodes[0].present, 0u);
  EXPECT_TRUE(r.document.timelines.empty());
  EXPECT_EQ(r.document.autoPlay, kNoTimeline);
  EXPECT_EQ(r.document.designWidth, 480);
}

// The root gives no size and gets 100 by 100 percent. The child shows that units are kept per
// axis: 10 is stored as points for the width and "50%" as percent for the height.
TEST(SceneSource, LayersFillTheirParentUnlessSized) {
  assetc::SceneSourceResult r =
      compileOrFail(R"({"root": {"kind": "layer", "children": [{"kind": "color_layer", "size": [10, "50%"]}]}})",
                    "ccbi/layers.ccbi");
  ASSERT_EQ(r.document.nodes.size(), 2u);
  const SceneSize& root = r.document.nodes[0].size;
  EXPECT_EQ(root.widthUnit, SceneUnit::Percent);
  EXPECT_EQ(root.width, 100);
  EXPECT_EQ(root.height, 100);
  const SceneSize& child = r.document.nodes[1].size;
  EXPECT_EQ(child.widthUnit, SceneUnit::Points);
  EXPECT_EQ(child.width, 10);
  EXPECT_EQ(child.heightUnit, SceneUnit::Percent);
  EXPECT_EQ(child.height, 50);
}

// The short form [5, 6] has no room for a corner, so the first keyframe takes "tr" from the node's
// own position. The second names "bl" itself and keeps it, along with its ease and rate.
TEST(SceneSource, PositionKeyframesTakeTheNodesCorner) {
  assetc::SceneSourceResult r = compileOrFail(R"({
    "timelines": [{"name": "go", "duration": 1}],
    "root": {"position": {"x": 5, "y": 6, "corner": "tr"},
             "timelines": {"go": {"position": [[0, [5, 6]], {"t": 1, "value": {"x": 1, "y": 2, "corner": "bl"}, "ease": "inout", "rate": 3}]}}}
  })", "ccbi/corner.ccbi");
  ASSERT_EQ(r.document.keyframes.size(), 2u);
  EXPECT_EQ(r.document.keyframes[0].value.position.corner, SceneCorner::TopRight);
  EXPECT_EQ(r.document.keyframes[1].value.position.corner, SceneCorner::BottomLeft);
  EXPECT_EQ(r.document.keyframes[1].ease, SceneEase::InOut);
  EXPECT_EQ(r.document.keyframes[1].rate, 3);
}

// The source lists 0.8 before 0.1 and the document must hold them the other way round. Unlike
// keyframes, which are an error when out of order, callbacks are sorted. Names are stored as
// references into the document, hence the string() lookups.
TEST(SceneSource, CallbacksAreKeptInTimeOrder) {
  assetc::SceneSourceResult r = compileOrFail(R"({
    "timelines": [{"name": "a", "duration": 1, "callbacks": [{"t": 0.8, "name": "late"}, {"t": 0.1, "name": "early", "target": "owner"}]}],
    "root": {}
  })", "ccbi/order.ccbi");
  ASSERT_EQ(r.document.callbacks.size(), 2u);
  EXPECT_EQ(r.document.string(r.document.callbacks[0].name), "early");
  EXPECT_EQ(r.document.callbacks[0].target, SceneTarget::Owner);
  EXPECT_EQ(r.document.string(r.document.callbacks[1].name), "late");
}

// Each bad source gives an error that names the place.
struct BadSource {
  const char* source;
  // Part of the joined text "pointer: message", so a case can check the pointer, the message or
  // both.
  const char* expected;
  // Counted from 1, as is the column.
  int line;
  // Where the column points depends on the fault. An unknown key or bad value is placed at the
  // value (16 for "positon"), a repeated key at its second appearance (21 for "tag"), and a
  // missing key at the object that lacks it (10 for the label without a font).
  int column;
};

TEST(SceneSource, FaultsNameTheirLineColumnAndPointer) {
  // Most rows hold a single fault in a source that is otherwise valid, so that the position can
  // only mean that fault. Columns count characters of the unescaped text: the backslashes in these
  // literals do not count, and a \n starts a new line at column 1.
  const BadSource cases[] = {
      {"{\"root\": {,}}", "not valid JSON", 1, 11},
      {"{\n  \"root\": {\n    \"positon\": [1, 2]\n  }\n}", "/root/positon: unknown key \"positon\"", 3, 16},
      {"{\"root\": {\"children\": [\n  {\"position\": {\"x\": 1, \"corner\": \"tx\"}}]}}",
       "/root/children/0/position/corner: corner \"tx\" is not one of bl, tl, tr, br, center", 2, 35},
      {"{\"root\": {\"tag\": 1, \"tag\": 2}}", "/root/tag: this key appears twice", 1, 21},
      {"{\"root\": {\"timelines\": {\"walk\": {}}}}", "no timeline named \"walk\"", 1, 33},
      {"{\"timelines\": [{\"name\": \"a\", \"duration\": 1}],\n\"root\": {\"timelines\": {\"a\": {\"opacity\": [[0.5, 0], [0.2, 9]]}}}}",
       "/root/timelines/a/opacity/1: keyframes must be in time order", 2, 52},
      {"{\"timelines\": [{\"name\": \"a\", \"duration\": 1}], \"root\": {\"timelines\": {\"a\": {\"scale\": [[2, 1]]}}}}",
       "outside the timeline (0 to 1 s)", 1, 86},
      {"{\"root\": {\"color\": \"#12345\"}}", "\"#12345\" is not a colour", 1, 20},
      {"{\"timelines\": [{\"name\": \"a\", \"duration\": 1, \"next\": \"b\"}], \"root\": {}}",
       "/timelines/0/next: no timeline named \"b\"", 1, 53},
      {"{\"root\": {\"kind\": \"button\", \"callback\": {\"name\": \"KEY_OK\", \"target\": \"parent\"}}}",
       "target \"parent\" is not \"root\" or \"owner\"", 1, 70},
      {"{\"root\": {\"children\": [{\"kind\": \"file\", \"file\": \"ccbi/test.ccbi\"}]}}", "the file includes itself", 1, 49},
      {"{\"timelines\": [{\"name\": \"a\", \"duration\": 1}], \"root\": {\"kind\": \"node\", \"timelines\": {\"a\": {\"frame\": [[0, \"x.png\"]]}}}}",
       "only a sprite's frame can be animated", 1, 101},
      {"{\"root\": {\"kind\": \"file\", \"file\": \"ccbi/other.ccbi\"}}", "the root cannot be a nested file", 1, 19},
      {"{\"root\": {\"kind\": \"bmfont_label\", \"text\": \"12\"}}", "a bitmap-font label needs a \"font\"", 1, 10},
      {"{\"root\": {\"kind\": \"sprit\"}}", "kind \"sprit\" is not one of", 1, 19},
      {"{\"root\": {\"position\": [\"50 %\", 1]}}", "\"50 %\" is not a number", 1, 24},
      {"{\"root\": {\"opacity\": 300}}", "opacity is 0 to 255", 1, 22},
      {"{\"timelines\": [{\"name\": \"a\", \"duration\": 1}], \"root\": {\"timelines\": {\"a\": {\"rotation\": [[0, 1, \"wobble\"]]}}}}",
       "ease \"wobble\" is not one of", 1, 96},
      {"{\"root\": {\"children\": [{\"kind\": \"file\", \"file\": \"../secret.ccbi\"}]}}",
       "\"../secret.ccbi\" is not a packaged asset name", 1, 49},
      {"{\"root\": {\"kind\": \"sprite\", \"frame\": \"/etc/x.png\"}}", "\"/etc/x.png\" is not a packaged asset name", 1, 38},
      {"[1, 2]", "a scene source is a JSON object", 1, 1},
      {"{}", "the scene has no \"root\" node", 1, 1},
  };
  for (const BadSource& c : cases) {
    // The name passed here is what makes the row that nests "ccbi/test.ccbi" a self-inclusion. The
    // null third argument leaves out the question of whether a nested file has a source.
    assetc::SceneSourceResult r = compileSceneSource(c.source, "ccbi/test.ccbi", nullptr);
    ASSERT_FALSE(r.errors.empty()) << c.source;
    bool found = false;
    for (const auto& e : r.errors) {
      const std::string text = e.pointer + ": " + e.what;
      // A source may raise further errors; those that do not match are passed over. Each one that
      // does match must have the expected place, so a second match elsewhere fails the case.
      if (text.find(c.expected) == std::string::npos) continue;
      found = true;
      EXPECT_EQ(e.line, c.line) << c.source << "\n" << text;
      EXPECT_EQ(e.column, c.column) << c.source << "\n" << text;
    }
    // Without this a message that was reworded would go unnoticed, as the position checks run only
    // on a match. The full list of errors is printed to show what came instead.
    if (!found) {
      std::string all;
      for (const auto& e : r.errors) all += e.pointer + ": " + e.what + "\n";
      ADD_FAILURE() << c.source << "\nexpected: " << c.expected << "\ngot:\n" << all;
    }
  }
}

// The third argument answers whether some source makes a packaged name. Here it knows only the
// file itself, so the nested name is reported, but as a warning: the result stays ok.
TEST(SceneSource, ANestedFileNoSourceMakesIsAWarning) {
  assetc::SceneSourceResult r = compileSceneSource(
      R"({"root": {"children": [{"kind": "file", "file": "ccbi/missing.ccbi"}]}})", "ccbi/test.ccbi",
      [](const std::string& name) { return name == "ccbi/test.ccbi"; });
  EXPECT_TRUE(r.ok());
  ASSERT_EQ(r.warnings.size(), 1u);
  EXPECT_NE(r.warnings[0].what.find("no source makes \"ccbi/missing.ccbi\""), std::string::npos);
}

// Only the ending ".scene.json" is replaced, and the folder stays in front. An empty result means
// "not a scene source", which covers both another ending and a name with nothing before the
// ending.
TEST(SceneSource, OutputNamesKeepTheFolder) {
  EXPECT_EQ(assetc::sceneOutputName("ccbi/layer_alert.scene.json"), "ccbi/layer_alert.ccbi");
  EXPECT_EQ(assetc::sceneOutputName("ccbi_unit/knight.scene.json"), "ccbi_unit/knight.ccbi");
  EXPECT_EQ(assetc::sceneOutputName("spell_fire.scene.json"), "spell_fire.ccbi");
  EXPECT_EQ(assetc::sceneOutputName("ccbi/layer_alert.json"), "");
  EXPECT_EQ(assetc::sceneOutputName("ccbi/.scene.json"), "");
}

// Gives each test its own source and output folders on disk and drives the module the way a build
// does: write sources, plan, build, then look at the output or the diagnostics.
class SceneKind : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test processes that run at the same time apart. Leftovers under the
    // same name are removed first, since an old source would turn up as an extra job.
    root_ = std::filesystem::temp_directory_path() / ("varnholt_scene_kind_" + std::to_string(::getpid()));
    std::filesystem::remove_all(root_);
    std::filesystem::create_directories(root_ / "src/ccbi");
    std::filesystem::create_directories(root_ / "out");
    // The closing slash is needed because writeSource appends the name directly to this string.
    ctx_.sourceRoot = (root_ / "src").string() + "/";
    ctx_.outputRoot = (root_ / "out").string() + "/";
    // Points at a member of the fixture. diag_ is declared before ctx_, so it is destroyed after
    // it.
    ctx_.diag = &diag_;
    diag_.setQuiet(true);
  }
  void TearDown() override { std::filesystem::remove_all(root_); }
  // The temporary stream closes at the end of the statement, so the text is on disk before plan()
  // lists the folder. The stream creates no folders; SetUp makes "ccbi" for it.
  void writeSource(const std::string& name, const std::string& text) {
    std::ofstream(ctx_.sourceRoot + name) << text;
  }
  // Lists the source folder anew on each call, so sources have to be written before it.
  std::vector<assetc::Job> plan() {
    std::vector<assetc::Job> jobs;
    assetc::sceneModule.plan(ctx_, assetc::listSourceFiles(ctx_.sourceRoot), jobs);
    return jobs;
  }

  std::filesystem::path root_;
  assetc::Diagnostics diag_;
  assetc::BuildContext ctx_;
};

// notes.json is written to show that an ordinary JSON file makes no job. The jobs come out by
// name, nested_bar before popup, although popup was written first.
TEST_F(SceneKind, BuildsEachSourceIntoItsCcbi) {
  writeSource("ccbi/popup.scene.json", fixtureText("popup.scene.json"));
  writeSource("ccbi/nested_bar.scene.json", fixtureText("nested_bar.scene.json"));
  writeSource("ccbi/notes.json", "{}");
  std::vector<assetc::Job> jobs = plan();
  ASSERT_EQ(jobs.size(), 2u);
  EXPECT_EQ(jobs[0].outputs[0], "ccbi/nested_bar.ccbi");
  EXPECT_EQ(jobs[1].outputs[0], "ccbi/popup.ccbi");
  for (const assetc::Job& job : jobs) EXPECT_EQ(assetc::sceneModule.build(ctx_, job), 0) << diag_.all();
  EXPECT_EQ(diag_.warningCount(), 0) << diag_.all();  // the nested file is made by a source

  auto bytes = assetc::readWholeFile(ctx_.outputPath("ccbi/popup.ccbi"));
  ASSERT_TRUE(bytes);
  // Asks the module whether it handles this name before decoding. The text is searched for a few
  // telling pieces rather than compared whole, so additions to the listing do not break the test.
  ASSERT_TRUE(assetc::sceneModule.decodes("ccbi/popup.ccbi"));
  std::ostringstream text;
  EXPECT_EQ(assetc::sceneModule.decode("ccbi/popup.ccbi", *bytes, text, diag_), 0);
  EXPECT_NE(text.str().find("node 0 layer class=MNode"), std::string::npos) << text.str();
  EXPECT_NE(text.str().find("callback=\"KEY_VOK\"@root"), std::string::npos) << text.str();
  EXPECT_NE(text.str().find("timeline 1 \"remove\" 0.25s"), std::string::npos) << text.str();
}

// The second line has two spaces, "root" in columns 3 to 8, the brace at 11 and "opacity" from 12
// to 20, which puts the faulty value "full" at column 23.
TEST_F(SceneKind, AFaultStopsTheJobWithFileLineAndColumn) {
  writeSource("ccbi/bad.scene.json", "{\n  \"root\": {\"opacity\": \"full\"}\n}\n");
  std::vector<assetc::Job> jobs = plan();
  ASSERT_EQ(jobs.size(), 1u);
  EXPECT_EQ(assetc::sceneModule.build(ctx_, jobs[0]), -1);
  EXPECT_EQ(diag_.errorCount(), 1);
  EXPECT_NE(diag_.last().find("bad.scene.json:2:23: error: /root/opacity: expected a whole number"), std::string::npos)
      << diag_.last();
  // A failed job must leave nothing at the output path that could be taken for a finished scene.
  EXPECT_FALSE(std::filesystem::exists(ctx_.outputPath("ccbi/bad.ccbi")));
}

// Calls decode directly on bytes in memory, with no plan or build before it. The failure shows
// twice: in the return value and as a diagnostic.
TEST_F(SceneKind, DecodeRefusesADamagedFile) {
  std::vector<uint8_t> bytes = {'V', 'S', 'C', 'N', 1, 0, 0, 0};
  std::ostringstream text;
  EXPECT_EQ(assetc::sceneModule.decode("x.ccbi", bytes, text, diag_), -1);
  EXPECT_NE(diag_.last().find("not a readable scene file"), std::string::npos) << diag_.last();
}

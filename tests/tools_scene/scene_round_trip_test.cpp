// Source -> binary -> nodes: the fixtures compiled by the real compiler and
// built by the engine's reader, with the game's kind of root class.

#include <unistd.h>

#include "engine/control_button.h"
#include "engine/director.h"
#include "engine/label_ttf.h"
#include "engine/layer.h"
#include "engine/scene.h"
#include "engine/scene/scene_reader.h"
#include "engine/sprite.h"
#include "scene_fixture.h"

using namespace engine;
using scenefixture::SceneFixtureTest;

namespace {

// Like the game's MNode: resolves key buttons only when bound to itself.
class KeyRoot : public Node,
                public MemberVariableAssigner,
                public NodeLoaderListener,
                public SelectorResolver,
                public AnimationManagerDelegate {
 public:
  // The lambda's result is what init() returns, so createAutoreleased learns whether the new root
  // could be initialised. No reference is kept here; a test that needs the root beyond its own
  // body must hold one.
  static KeyRoot* create() { return createAutoreleased<KeyRoot>([](KeyRoot* r) { return r->init(); }); }
  bool assignMemberVariable(Ref*, const std::string&, Node*) override { return false; }
  void onNodeLoaded(Node*, NodeLoader*) override { ++loaded; }
  // The name is recorded before the check, so refused names are in `asked` too. rfind with
  // position 0 matches only at the start of the name, which makes it a prefix test. The returned
  // handler holds a bare `this`, so it must not be run after the root is gone.
  SceneHandler resolveControlSelector(Ref* target, const std::string& name) override {
    asked.push_back(name);
    if (target != this || name.rfind("KEY_", 0) != 0) return nullptr;
    return [this, name](Node*) { keys.push_back(name); };
  }
  // Timeline callbacks accept the single name "KEY_BACK" and write to the same `keys` list as the
  // buttons, so a test reads both kinds of delivery from one place.
  SceneHandler resolveCallFuncSelector(Ref* target, const std::string& name) override {
    if (target != this || name != "KEY_BACK") return nullptr;
    return [this, name](Node*) { keys.push_back(name); };
  }
  void completedAnimationSequenceNamed(const std::string& name) override { completed.push_back(name); }

  int loaded = 0;
  std::vector<std::string> asked, keys, completed;
};

// The target is a bare pointer that the tests compare for identity; it keeps nothing alive.
struct Question {
  Ref* target;
  std::string name;
};

// Stands in as the reader's own resolver and refuses each control selector after noting it. A
// refusal leaves the button without a handler and makes the reader log the selector, and both
// effects are checked below.
class Recorder : public SelectorResolver {
 public:
  SceneHandler resolveControlSelector(Ref* target, const std::string& name) override {
    questions.push_back({target, name});
    return nullptr;
  }
  std::vector<Question> questions;
};

class SceneRoundTrip : public SceneFixtureTest {
 protected:
  // Starts from the default loaders and adds one for the class name "MNode", so a file whose root
  // names that class is built as a KeyRoot. A new library is made per call, which keeps the
  // registration out of tests that use a plain SceneReader.
  std::shared_ptr<NodeLoaderLibrary> libraryWithKeyRoot() {
    auto library = NodeLoaderLibrary::newDefaultLibrary();
    library->registerLoader("MNode", std::make_shared<ClassNodeLoader<KeyRoot>>());
    return library;
  }
};

}  // namespace

// Follows the tree down by tags. A tag is looked up among the direct children of one node, so tag
// 1 can mean the frame under the root and the label under the frame.
TEST_F(SceneRoundTrip, ThePopupIsBuiltWithItsTagsAndProperties) {
  SceneReader reader(libraryWithKeyRoot());
  Node* root = reader.readNodeGraphFromFile("ccbi/popup.ccbi");
  ASSERT_NE(root, nullptr);
  auto* key = dynamic_cast<KeyRoot*>(root);
  ASSERT_NE(key, nullptr);
  EXPECT_EQ(key->loaded, 1);

  // The root class is not a layer, so it takes its content size from the file: the win size.
  EXPECT_EQ(root->contentSize(), Size(480, 320));
  Node* frame = root->getChildByTag(1);
  ASSERT_NE(dynamic_cast<Sprite*>(frame), nullptr);
  EXPECT_FLOAT_EQ(frame->x(), 240);
  EXPECT_FLOAT_EQ(frame->y(), 160);
  EXPECT_EQ(frame->contentSize(), Size(200, 100));
  // Nothing has been stepped yet, so this also shows that reading the file already applies the
  // first keyframe.
  EXPECT_EQ(frame->opacity(), 0);  // the auto-play timeline starts at 0

  auto* label = dynamic_cast<LabelTTF*>(frame->getChildByTag(1));
  ASSERT_NE(label, nullptr);
  EXPECT_EQ(label->string(), "골드가 부족합니다.");
  EXPECT_EQ(label->dimensions(), Size(180, 60));  // 90% of the frame's width
  EXPECT_EQ(label->horizontalAlignment(), TextHAlignment::Center);
  EXPECT_EQ(label->verticalAlignment(), TextVAlignment::Center);
  EXPECT_EQ(label->fontColor(), Color3B(0x30, 0x20, 0x10));
  EXPECT_FLOAT_EQ(label->fontSize(), 14);

  // Casts are checked before use because a wrong loader would still give a Node with the right
  // tag, and the cast is what tells the classes apart.
  auto* vok = dynamic_cast<ControlButton*>(root->getChildByTag(10));
  ASSERT_NE(vok, nullptr);
  EXPECT_EQ(vok->title(), "VOK");
  EXPECT_FLOAT_EQ(vok->x(), 440);  // 40 from the right edge
  EXPECT_FLOAT_EQ(vok->y(), 290);  // 30 below the top
  auto* ok = dynamic_cast<ControlButton*>(root->getChildByTag(11));
  ASSERT_NE(ok, nullptr);
  EXPECT_FALSE(ok->isEnabled());

  Node* bar = root->getChildByTag(20);
  ASSERT_NE(bar, nullptr);
  EXPECT_EQ(bar->localZOrder(), 5);
  EXPECT_FLOAT_EQ(bar->x(), 10);
  EXPECT_EQ(bar->contentSize(), Size(100, 20));
  ASSERT_NE(AnimationManager::of(bar), nullptr);  // the nested file keeps its own timelines
  EXPECT_EQ(AnimationManager::of(bar)->runningSequenceName(), "Default");
  EXPECT_NE(AnimationManager::of(bar), AnimationManager::of(root));
}

// The root must be in the running scene for the Director's touches to reach it. Touch points count
// y from the top while nodes count from the bottom, so the button at y 290 is touched at 320 - 290
// = 30. Using id 1 for both calls makes them one finger going down and up.
TEST_F(SceneRoundTrip, AKeyButtonOfTheRootDeliversItsKeyName) {
  SceneReader reader(libraryWithKeyRoot());
  auto* root = dynamic_cast<KeyRoot*>(reader.readNodeGraphFromFile("ccbi/popup.ccbi"));
  ASSERT_NE(root, nullptr);
  scene()->addChild(root);
  // A tap on the "KEY_VOK" button (centred at 440, 290 in engine coordinates).
  Director& director = Director::instance();
  director.handleTouchesBegan({{1, 440, 320 - 290}});
  director.handleTouchesEnded({{1, 440, 320 - 290}});
  EXPECT_EQ(root->keys, std::vector<std::string>{"KEY_VOK"});
}

// Three buttons ask for a handler, but two questions reach the recorder: the root is asked first
// about selectors bound to itself, and its "KEY_VOK" answer ends the search.
TEST_F(SceneRoundTrip, SelectorsBoundElsewhereThanTheRootAreNotResolvedByIt) {
  Recorder recorder;
  Node* owner = Node::create();
  SceneReader reader(libraryWithKeyRoot());
  reader.setOwner(owner);
  reader.setSelectorResolver(&recorder);
  auto* root = dynamic_cast<KeyRoot*>(reader.readNodeGraphFromFile("ccbi/popup.ccbi"));
  ASSERT_NE(root, nullptr);

  // The root answered its own "KEY_VOK"; the owner's "KEY_OK" and the nested
  // file's "KEY_NEXT" reached the reader's resolver with their own targets.
  Node* nestedRoot = root->getChildByTag(20);
  // A fatal check, because the lines after it index the vector. The order of the two entries is
  // the order in which the reader meets the buttons.
  ASSERT_EQ(recorder.questions.size(), 2u);
  EXPECT_EQ(recorder.questions[0].target, owner);
  EXPECT_EQ(recorder.questions[0].name, "KEY_OK");
  EXPECT_EQ(recorder.questions[1].target, nestedRoot);
  EXPECT_EQ(recorder.questions[1].name, "KEY_NEXT");
  EXPECT_FALSE(dynamic_cast<ControlButton*>(root->getChildByTag(11))->hasHandler());
  EXPECT_FALSE(dynamic_cast<ControlButton*>(nestedRoot->getChildByTag(2))->hasHandler());
  EXPECT_TRUE(logged("scene file ccbi/popup.ccbi: control selector \"KEY_OK\" bound to the owner is not resolved"));
  EXPECT_TRUE(logged("scene file ccbi/nested_bar.ccbi: control selector \"KEY_NEXT\" bound to the root of this nested "
                     "file (not the outer root) is not resolved"));
}

// The delegate is set before the first step so that the end of the auto-played timeline is
// reported to it. 29 frames reach 29/60 = 0.483 s, just short of the callback at 0.5 s, and the
// thirtieth frame reaches it.
TEST_F(SceneRoundTrip, ATimelineCallbackOfTheRootIsResolvedByName) {
  SceneReader reader(libraryWithKeyRoot());
  auto* root = dynamic_cast<KeyRoot*>(reader.readNodeGraphFromFile("ccbi/popup.ccbi"));
  ASSERT_NE(root, nullptr);
  AnimationManager::of(root)->setDelegate(root);
  scene()->addChild(root);
  step(29);
  EXPECT_TRUE(root->keys.empty());
  step(1);  // 0.5 s: the callback, then the end
  EXPECT_EQ(root->keys, std::vector<std::string>{"KEY_BACK"});
  EXPECT_EQ(root->completed, std::vector<std::string>{"Default"});
}

// Each of the two files is valid alone, so the loop shows up only while nested files are being
// read. The second visit to cycle_a still yields a node with its tag, which keeps lookups by tag
// working.
TEST_F(SceneRoundTrip, AFileThatIncludesItselfIsCutWithALogLine) {
  SceneReader reader;
  Node* root = reader.readNodeGraphFromFile("ccbi/cycle_a.ccbi");
  ASSERT_NE(root, nullptr);
  Node* b = root->getChildByTag(1);  // cycle_b's root
  ASSERT_NE(b, nullptr);
  Node* again = b->getChildByTag(1);  // would be cycle_a again: an empty node
  ASSERT_NE(again, nullptr);
  EXPECT_EQ(again->childCount(), 0u);
  EXPECT_TRUE(logged("scene file ccbi/cycle_b.ccbi: nested file \"ccbi/cycle_a.ccbi\" includes itself; left empty"));
}

TEST_F(SceneRoundTrip, NestingDeeperThanTheLimitIsCut) {
  // deep0 includes deep1 includes ... deep11.
  for (int i = 0; i < 12; ++i) {
    // Each root carries its own number as tag, yet the loop below finds it under tag 1: the tag of
    // the including "file" node wins over the one inside the nested file. The last file names
    // deep12, which is not written, but reading is cut long before it.
    addScene("ccbi/deep" + std::to_string(i) + ".ccbi",
             "{\"root\": {\"tag\": " + std::to_string(i) + ", \"children\": [{\"kind\": \"file\", \"tag\": 1, \"file\": \"ccbi/deep" +
                 std::to_string(i + 1) + ".ccbi\"}]}}");
  }
  SceneReader reader;
  Node* node = reader.readNodeGraphFromFile("ccbi/deep0.ccbi");
  ASSERT_NE(node, nullptr);
  int depth = 0;
  while (node->getChildByTag(1)) {
    node = node->getChildByTag(1);
    ++depth;
  }
  // deep0 and seven nested files, then an empty node where deep8 would be.
  EXPECT_EQ(depth, kSceneMaxNesting);
  EXPECT_EQ(node->childCount(), 0u);
  EXPECT_TRUE(logged("nested files deeper than 8"));
}

// The failure of a nested file does not fail the outer one. The placeholder still takes the tag
// and position written on the "file" node, here tag 4 and x 3.
TEST_F(SceneRoundTrip, AMissingNestedFileLeavesAnEmptyNode) {
  addScene("ccbi/holder.ccbi", R"({"root": {"children": [{"kind": "file", "tag": 4, "file": "ccbi/gone.ccbi", "position": [3, 4]}]}})");
  SceneReader reader;
  Node* root = reader.readNodeGraphFromFile("ccbi/holder.ccbi");
  ASSERT_NE(root, nullptr);
  Node* gone = root->getChildByTag(4);
  ASSERT_NE(gone, nullptr);
  EXPECT_FLOAT_EQ(gone->x(), 3);
  EXPECT_TRUE(logged(">> Fail! scene file ccbi/gone.ccbi: cannot be read"));
}

TEST_F(SceneRoundTrip, ManyInstancesShareOneDocument) {
  addScene("ccbi_unit/odd.ccbi", R"({"root": {"class": "Unknown", "children": [{"kind": "sprite", "tag": 1}]}})");
  SceneReader reader;
  // The references keep all fifty trees alive until the comparisons, so different addresses really
  // mean different nodes.
  std::vector<RefPtr<Node>> units;
  for (int i = 0; i < 50; ++i) {
    RefPtr<Node> unit(reader.readNodeGraphFromFile("ccbi_unit/odd.ccbi"));
    ASSERT_TRUE(unit);
    units.push_back(unit);
  }
  // Expects the cache to hold this file's document and nothing else, so an earlier read of another
  // file in this test would break the count.
  EXPECT_EQ(SceneDocumentCache::instance().size(), 1u);
  // Compares addresses, not contents: the first and the last unit must point at the very same
  // document, while the next check shows that their nodes are separate.
  EXPECT_EQ(&AnimationManager::of(units[0].get())->document(), &AnimationManager::of(units[49].get())->document());
  EXPECT_NE(units[0]->getChildByTag(1), units[1]->getChildByTag(1));
  // A fault of the shared file is told once, not once per unit.
  EXPECT_EQ(countLogged("no loader for class \"Unknown\""), 1);
}

TEST_F(SceneRoundTrip, OwnerCallbacksOfAUnitReachTheOwner) {
  // One object plays owner, resolver and parent of the built body. It accepts any callback name,
  // and its handler notes both the name and the node passed in, which is expected to be the root
  // of the file and not the unit.
  class UnitLike : public Node, public SelectorResolver {
   public:
    SceneHandler resolveCallFuncSelector(Ref*, const std::string& name) override {
      return [this, name](Node* body) {
        hits.push_back(name);
        lastBody = body;
      };
    }
    std::vector<std::string> hits;
    Node* lastBody = nullptr;
  };
  RefPtr<UnitLike> unit(createAutoreleased<UnitLike>([](UnitLike* u) { return u->init(); }));
  SceneReader reader;
  reader.setOwner(unit.get());
  reader.setSelectorResolver(unit.get());
  Node* body = reader.readNodeGraphFromFile("ccbi/unit.ccbi");
  ASSERT_NE(body, nullptr);
  unit->addChild(body);
  scene()->addChild(unit.get());
  // Started after the body has joined the scene, so the 36 steps that follow (36/60 = 0.6 s) all
  // count towards "attack". The exact vector below also fails if a callback fires twice or out of
  // order.
  AnimationManager::of(body)->runAnimations("attack");
  step(36);  // 0.6 s
  EXPECT_EQ(unit->hits, (std::vector<std::string>{"check_attack", "attack_diract"}));
  EXPECT_EQ(unit->lastBody, body);
}

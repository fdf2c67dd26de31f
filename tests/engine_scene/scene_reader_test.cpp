// The reader builds nodes from a document and asks for the game's classes
// and handlers by name, with the object each name is bound to.

#include <gtest/gtest.h>

#include "engine/control_button.h"
#include "engine/layer.h"
#include "engine/scene.h"
#include "engine/scene/scene_reader.h"
#include "engine/sprite.h"
#include "scene_test_support.h"

using namespace engine;
using scenetest::addString;
using scenetest::smallDocument;

namespace {

// One request made to the resolver. The target is kept as a bare pointer, which the tests use for
// comparison.
struct Question {
  std::string kind;
  Ref* target;
  std::string name;
};

// Answers every name and writes down what it was asked.
class RecordingResolver : public SelectorResolver {
 public:
  SceneHandler resolveMenuItemSelector(Ref* target, const std::string& name) override { return note("menu", target, name); }
  SceneHandler resolveControlSelector(Ref* target, const std::string& name) override { return note("control", target, name); }
  SceneHandler resolveCallFuncSelector(Ref* target, const std::string& name) override { return note("callfunc", target, name); }

  std::vector<Question> questions;
  std::vector<std::string> fired;
  // When false, names are still recorded but stay unresolved.
  bool answer = true;

 private:
  SceneHandler note(const char* kind, Ref* target, const std::string& name) {
    // Recorded before the answer is decided, so refused names count as questions too.
    questions.push_back({kind, target, name});
    if (!answer) return nullptr;
    // The name is copied because the handler outlives this call. The resolver is held by pointer,
    // so it must still exist when the handler fires.
    return [this, name](Node*) { fired.push_back(name); };
  }
};

// A root class like the game's screens: resolver, listener and delegate at once.
class ScreenRoot : public Layer, public SelectorResolver, public NodeLoaderListener, public AnimationManagerDelegate {
 public:
  static ScreenRoot* create() { return createAutoreleased<ScreenRoot>([](ScreenRoot* r) { return r->init(); }); }
  SceneHandler resolveControlSelector(Ref* target, const std::string& name) override {
    // Answers just for names bound to this root, so a name bound to an owner stays unresolved
    // here.
    if (target != this) return nullptr;
    return [this, name](Node*) { keys.push_back(name); };
  }
  // Takes a snapshot at the moment of the call. The test on it requires the reader to attach the
  // manager and add the children before it tells the listener.
  void onNodeLoaded(Node* node, NodeLoader*) override {
    loadedWithManager = AnimationManager::of(node) != nullptr;
    childrenWhenLoaded = node->childCount();
  }
  void completedAnimationSequenceNamed(const std::string& name) override { completed.push_back(name); }

  std::vector<std::string> keys;
  std::vector<std::string> completed;
  bool loadedWithManager = false;
  size_t childrenWhenLoaded = 0;
};

class SceneReaderTest : public scenetest::SceneTest {
 protected:
  Node* read(const SceneDocument& doc, SceneReader& reader, const std::string& name = "ccbi/small.ccbi") {
    // Kept in the fixture, so the bytes stay in place after the call until the next read.
    bytes_ = writeSceneDocument(doc);
    return reader.readNodeGraphFromData(bytes_.data(), bytes_.size(), name);
  }
  std::vector<uint8_t> bytes_;
};

}  // namespace

TEST_F(SceneReaderTest, BuildsTheTreeWithItsProperties) {
  SceneReader reader(NodeLoaderLibrary::newDefaultLibrary());
  Node* root = read(smallDocument(), reader);
  ASSERT_NE(root, nullptr);
  EXPECT_NE(dynamic_cast<Layer*>(root), nullptr);
  // The root asks for 100 percent in both directions, which here is the whole 480 x 320 design
  // size.
  EXPECT_EQ(root->contentSize(), Size(480, 320));
  auto* sprite = dynamic_cast<Sprite*>(root->getChildByTag(1));
  ASSERT_NE(sprite, nullptr);
  EXPECT_FLOAT_EQ(sprite->x(), 10);
  EXPECT_FLOAT_EQ(sprite->y(), 300);  // 20 points below the top
  auto* button = dynamic_cast<ControlButton*>(root->getChildByTag(2));
  ASSERT_NE(button, nullptr);
  EXPECT_EQ(button->contentSize(), Size(40, 20));
  // 50 percent of the root's 480 x 320 gives 240 and 160, so the root's own percentage size has to
  // be worked out first.
  EXPECT_FLOAT_EQ(button->x(), 240);
  EXPECT_FLOAT_EQ(button->y(), 160);
  EXPECT_EQ(AnimationManager::of(root), reader.animationManager());
  // An unregistered class makes the kind's own node, and says so.
  EXPECT_TRUE(logged("scene file ccbi/small.ccbi: no loader for class \"MNode\"; made a plain layer"));
}

TEST_F(SceneReaderTest, ARegisteredClassMakesTheRootAndResolvesItsOwnKeys) {
  auto library = NodeLoaderLibrary::newDefaultLibrary();
  // Registered under the class name that smallDocument gives its root, so the reader makes a
  // ScreenRoot instead of a plain layer.
  library->registerLoader("MNode", std::make_shared<ClassNodeLoader<ScreenRoot>>());
  // No resolver is set: the root answers for its own names because it is a SelectorResolver
  // itself.
  SceneReader reader(library);
  // The cast of a null result is null as well, so the check below covers both a failed read and a
  // wrong class.
  auto* root = dynamic_cast<ScreenRoot*>(read(smallDocument(), reader));
  ASSERT_NE(root, nullptr);
  EXPECT_TRUE(root->loadedWithManager);
  EXPECT_EQ(root->childrenWhenLoaded, 2u);
  auto* button = dynamic_cast<ControlButton*>(root->getChildByTag(2));
  ASSERT_NE(button, nullptr);
  ASSERT_TRUE(button->hasHandler());
  // Runs the handler directly, without any touch.
  button->activate();
  EXPECT_EQ(root->keys, std::vector<std::string>{"KEY_OK"});
  // The root did not resolve the callback "remove": it stays unbound and is reported.
  EXPECT_TRUE(logged("callback \"remove\" bound to the root is not resolved"));
}

TEST_F(SceneReaderTest, ResolversAreAskedWithTheBoundTargetAndName) {
  SceneDocument doc = smallDocument();
  // Moves the callback to the owner and leaves the button's selector bound to the root, so a
  // mix-up of the two targets would show.
  doc.callbacks[0].target = SceneTarget::Owner;
  Node* owner = Node::create();
  RecordingResolver resolver;
  SceneReader reader;
  // Owner and resolver must be set before the read, because names are resolved while the tree is
  // being built.
  reader.setOwner(owner);
  reader.setSelectorResolver(&resolver);
  Node* root = read(doc, reader);
  ASSERT_NE(root, nullptr);
  // One question comes from the button and one from the timeline callback, in that order.
  ASSERT_EQ(resolver.questions.size(), 2u);
  EXPECT_EQ(resolver.questions[0].kind, "control");
  EXPECT_EQ(resolver.questions[0].target, root);
  EXPECT_EQ(resolver.questions[0].name, "KEY_OK");
  EXPECT_EQ(resolver.questions[1].kind, "callfunc");
  EXPECT_EQ(resolver.questions[1].target, owner);
  EXPECT_EQ(resolver.questions[1].name, "remove");
}

TEST_F(SceneReaderTest, MenuItemsAskTheMenuResolver) {
  SceneDocument doc = smallDocument();
  // The selector's kind picks the resolver method, not the node's: this node is still a Button.
  doc.nodes[2].selector.kind = SceneSelectorKind::MenuItem;
  doc.nodes[2].selector.name = addString(doc, "TouchButton:");
  RecordingResolver resolver;
  SceneReader reader;
  reader.setSelectorResolver(&resolver);
  ASSERT_NE(read(doc, reader), nullptr);
  ASSERT_FALSE(resolver.questions.empty());
  EXPECT_EQ(resolver.questions[0].kind, "menu");
  EXPECT_EQ(resolver.questions[0].name, "TouchButton:");
}

TEST_F(SceneReaderTest, AnOwnerBindingWithoutAnOwnerIsReported) {
  SceneDocument doc = smallDocument();
  // No owner is set on the reader. The tree is still built, and the button is merely left without
  // a handler.
  doc.nodes[2].selector.target = SceneTarget::Owner;
  SceneReader reader;
  Node* root = read(doc, reader);
  ASSERT_NE(root, nullptr);
  EXPECT_FALSE(dynamic_cast<ControlButton*>(root->getChildByTag(2))->hasHandler());
  EXPECT_TRUE(logged("control selector \"KEY_OK\" is bound to the owner, but none was given"));
}

TEST_F(SceneReaderTest, UnresolvedNamesAreLoggedOncePerFile) {
  RecordingResolver resolver;
  resolver.answer = false;
  SceneReader reader;
  reader.setSelectorResolver(&resolver);
  std::string error;
  const std::vector<uint8_t> bytes = writeSceneDocument(smallDocument());
  // Parsed once and shared by the three reads below, so they are all instances of the same
  // document.
  std::shared_ptr<const SceneDocument> doc = readSceneDocument(bytes.data(), bytes.size(), error);
  ASSERT_TRUE(doc) << error;
  for (int i = 0; i < 3; ++i) ASSERT_NE(reader.readNodeGraphFromDocument(doc, "ccbi/small.ccbi"), nullptr);
  int lines = 0;
  // The comparison adds 1 for each matching line and 0 for the others.
  for (const std::string& line : logLines_) lines += line.find("\"KEY_OK\" bound to the root is not resolved") != std::string::npos;
  EXPECT_EQ(lines, 1);
  // Three reads, each asking for "KEY_OK" and "remove". Only the logging is held back, so a
  // resolver that can answer later still gets the chance.
  EXPECT_EQ(resolver.questions.size(), 6u);  // still asked every time
}

TEST_F(SceneReaderTest, TheAutoPlayTimelineStartsAtLoad) {
  SceneDocument doc = smallDocument();
  // An index into the timelines; 0 is "Default".
  doc.autoPlay = 0;
  SceneReader reader;
  Node* root = read(doc, reader);
  ASSERT_NE(root, nullptr);
  EXPECT_EQ(AnimationManager::of(root)->runningSequenceName(), "Default");
  // The first keyframe is applied during the load. Without it the sprite would show its unanimated
  // opacity of 255.
  EXPECT_EQ(root->getChildByTag(1)->opacity(), 0);
}

TEST_F(SceneReaderTest, NamesOutsideThePackagedTreeAreIgnored) {
  SceneDocument doc = smallDocument();
  // Turns the button into a nested file whose name climbs out of the tree, while the sprite below
  // gets an absolute path.
  doc.nodes[2].kind = SceneNodeKind::File;
  doc.nodes[2].file = addString(doc, "../../etc/secret.ccbi");
  doc.nodes[2].set(SceneProperty::File);
  doc.nodes[1].frame = addString(doc, "/etc/passwd");
  doc.nodes[1].set(SceneProperty::Frame);
  SceneReader reader;
  Node* root = read(doc, reader);
  ASSERT_NE(root, nullptr);
  Node* placeholder = root->getChildByTag(2);
  // A refused name costs the node its content but not its place: an empty node with the same tag
  // remains and the load goes on.
  ASSERT_NE(placeholder, nullptr);
  EXPECT_EQ(placeholder->childCount(), 0u);
  EXPECT_TRUE(logged("nested file \"../../etc/secret.ccbi\" is not a packaged asset name; ignored"));
  EXPECT_TRUE(logged("\"/etc/passwd\" is not a packaged picture name"));
}

TEST_F(SceneReaderTest, AMissingAtlasIsLookedForOnceForAllInstances) {
  SceneDocument doc = smallDocument();
  doc.atlases.push_back(addString(doc, "units_missing.plist"));
  std::string error;
  // This document skips the trip through bytes, so it is finished by hand. That has to happen
  // before the copy below, which is const.
  ASSERT_TRUE(finishSceneDocument(doc, error)) << error;
  auto shared = std::make_shared<const SceneDocument>(doc);
  SceneReader reader;
  // Five instances share one document, so a search repeated for each of them would leave ten lines
  // instead of two.
  for (int i = 0; i < 5; ++i) ASSERT_NE(reader.readNodeGraphFromDocument(shared, "ccbi_unit/walker.ccbi"), nullptr);
  int lines = 0;
  for (const std::string& line : logLines_) lines += line.find("units_missing.plist") != std::string::npos;
  EXPECT_EQ(lines, 2);  // the atlas cache's own line and the file's, once
}

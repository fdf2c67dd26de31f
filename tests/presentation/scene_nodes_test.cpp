// Scene-file nodes: MNode's key buttons and callbacks, its "remove" timeline,
// effects and their removal on the next logic tick, ZorvObject.

#include <gtest/gtest.h>

#include "core/game_state.h"
#include "core/key_dispatch.h"
#include "engine/control_button.h"
#include "engine/label_ttf.h"
#include "engine/scene/animation_manager.h"
#include "framework/local_text.h"
#include "presentation/fx.h"
#include "presentation/mnode.h"
#include "presentation/scene_files.h"
#include "presentation/stage.h"
#include "presentation/zorv_object.h"
#include "tests/presentation/presentation_fixture.h"

namespace {

// recordKey adds the value of g.pressKey here each time it is called as the screen's touch
// handler. SetUp empties the list, so the size checks in a test count only the keys that test
// sent.
std::vector<int> g_keys;
void recordKey() { g_keys.push_back(g.pressKey); }

// SetUp keeps an order: the base class builds the stage first, then the test scenes are installed
// in it, and last the touch handler is routed. The base TearDown undoes the routing, so this class
// needs no TearDown of its own.
class SceneNodes : public StageTest {
 protected:
  void SetUp() override {
    StageTest::SetUp();
    installTestScenes();
    g_keys.clear();
    routeScreenTouches(recordKey);
  }
  // Null means either that no child has the tag or that the child is not a ControlButton, since
  // dynamic_cast passes null through.
  engine::ControlButton* button(engine::Node* root, int tag) {
    return dynamic_cast<engine::ControlButton*>(root->getChildByTag(tag));
  }
};

TEST_F(SceneNodes, KeyButtonDeliversItsKeyCode) {
  engine::Node* root = M_AddCCBILayer("ccbi_test/mnode_keys.ccbi");
  ASSERT_NE(dynamic_cast<MNode*>(root), nullptr);
  EXPECT_TRUE(logged(">> MNode loaded..."));
  engine::ControlButton* vok = button(root, 1);
  ASSERT_NE(vok, nullptr);
  ASSERT_TRUE(vok->hasHandler());
  vok->activate();
  ASSERT_EQ(g_keys.size(), 1u);
  // The number is written out, so this pins the key code itself. EveryKeyNameOfTheScenesIsResolved
  // only compares handlers with the name lookup and would follow a changed table.
  EXPECT_EQ(g_keys[0], 75) << "the same key as TouchButton(\"KEY_VOK\")";
}

TEST_F(SceneNodes, NamesBoundElsewhereOrUnknownStayUnbound) {
  engine::Node* root = M_AddCCBILayer("ccbi_test/mnode_keys.ccbi");
  ASSERT_NE(root, nullptr);
  EXPECT_FALSE(button(root, 2)->hasHandler()) << "bound to the owner";
  EXPECT_FALSE(button(root, 3)->hasHandler()) << "not a key name";
  engine::Node* nested = root->getChildByTag(4);
  ASSERT_NE(nested, nullptr);
  EXPECT_FALSE(button(nested, 1)->hasHandler()) << "bound to a child of the MNode, not to it";

  auto* mnode = dynamic_cast<MNode*>(root);
  // The first argument is the object the scene file binds the name to. An MNode resolves names
  // only when that object is itself, so the same "KEY_OK" gives a handler for mnode and none for
  // nested.
  EXPECT_TRUE(mnode->resolveControlSelector(mnode, "KEY_OK"));
  EXPECT_FALSE(mnode->resolveControlSelector(nested, "KEY_OK"));
  EXPECT_FALSE(mnode->resolveCallFuncSelector(nested, "remove"));
  EXPECT_TRUE(mnode->resolveCallFuncSelector(mnode, "Remove"));
  EXPECT_TRUE(mnode->resolveCallFuncSelector(mnode, "StopSound"));
  // Key names are served to control buttons only; asked for as a menu item selector, even a known
  // key on the right target gives nothing.
  EXPECT_FALSE(mnode->resolveMenuItemSelector(mnode, "KEY_OK"));
}

TEST_F(SceneNodes, EveryKeyNameOfTheScenesIsResolved) {
  // The node is never added to a layer, so the RefPtr is what keeps it alive through the loop.
  engine::RefPtr<MNode> node(MNode::create());
  const char* names[] = {"KEY_OK", "KEY_OPTION", "KEY_BACK", "KEY_YES", "KEY_NO", "KEY_NEXT", "KEY_PREV",
                         "KEY_NORMAL", "KEY_KING", "KEY_ATTACK", "KEY_DEFENSE", "KEY_ALL_ATTACK",
                         "KEY_ALL_FORMATION", "KEY_SELECT_TROOP", "KEY_ADD_TROOP", "KEY_ADD_TROOP_CLOSE", "KEY_SHOP",
                         "KEY_CASH_SHOP", "KEY_TROOP", "KEY_RANK", "KEY_VOK", "KEY_VOK_LOGOUT", "KEY_FACEBOOK_ILIKE",
                         "KEY_PLUS_FOOD", "KEY_PLUS_GOLD", "KEY_PLUS_CRISTAL", "KEY_PLUS_MILLITARY", "KEY_AGREE"};
  for (const char* name : names) {
    engine::SceneHandler handler = node->resolveControlSelector(node.get(), name);
    ASSERT_TRUE(handler) << name;
    // Emptied for each name, so a size of 1 below proves that this handler sent exactly one key.
    g_keys.clear();
    // The sender is null, so a handler has to know its key from the name it was resolved with, not
    // from the button that was pressed.
    handler(nullptr);
    ASSERT_EQ(g_keys.size(), 1u) << name;
    EXPECT_EQ(g_keys[0], GetKeyCodeByName(name)) << name;
  }
}

TEST_F(SceneNodes, TimelineCallbackFiresTheBackKey) {
  M_AddCCBILayer("ccbi_test/mnode_keys.ccbi");
  // 0.2 s is 12 frames. No button is activated here, so the one recorded key can only come from
  // the timeline that starts with the scene.
  stepSeconds(0.2f);
  ASSERT_EQ(g_keys.size(), 1u);
  EXPECT_EQ(g_keys[0], KEY_BACK);
}

TEST_F(SceneNodes, RemoveTimelineTakesThePopupAway) {
  engine::Node* root = M_AddCCBILayer("ccbi_test/mnode_keys.ccbi");
  // Removal drops the layer's reference. Without this one, reading root->parent() at the end could
  // touch a freed node.
  engine::RefPtr<engine::Node> keep(root);
  stepSeconds(0.2f);
  M_RunCCBI(root, "other");
  stepSeconds(0.2f);
  EXPECT_EQ(root->parent(), __pLayer[0]) << "only \"remove\" removes";
  M_RunCCBI(root, "remove");
  stepSeconds(0.1f);
  // After 0.1 s of "remove" the popup is still attached, and after 0.3 s in all it is gone: the
  // removal waits for the timeline to end instead of happening when it is started.
  EXPECT_EQ(root->parent(), __pLayer[0]);
  stepSeconds(0.2f);
  EXPECT_EQ(root->parent(), nullptr);
  EXPECT_TRUE(logged(">> MNode Complete Animation!!"));
  EXPECT_TRUE(logged(">> Remove Node!!"));
}

TEST_F(SceneNodes, SceneTextsShowInTheCurrentLanguage) {
  M_OpenLocalText("data/LocalText.tsv");
  mg.language = 1;
  engine::Node* root = M_AddCCBILayer("ccbi_test/mnode_keys.ccbi");
  auto* label = dynamic_cast<engine::LabelTTF*>(root->getChildByTag(5));
  ASSERT_NE(label, nullptr);
  EXPECT_EQ(label->string(), "No");
  EXPECT_EQ(label->fontName(), "font/NanumGothic.ttf");
  mg.language = 2;
  // The scene is loaded again after the language change and the label is taken from the new root.
  // The test makes no claim about labels that were already on screen.
  root = M_AddCCBILayer("ccbi_test/mnode_keys.ccbi");
  label = dynamic_cast<engine::LabelTTF*>(root->getChildByTag(5));
  EXPECT_EQ(label->string(), "いいえ");
  EXPECT_EQ(label->fontName(), "font/msgothic.ttf") << "the Japanese font first; Korean falls back";
  // mg is global and outlives the test, so the language is put back for the tests that follow.
  mg.language = 0;
}

TEST_F(SceneNodes, MissingSceneGivesNull) {
  EXPECT_EQ(M_AddCCBILayer("ccbi_test/no_such.ccbi"), nullptr);
  EXPECT_EQ(M_MakeCCBI(0, 0, "ccbi_test/no_such.ccbi", 1), nullptr);
  EXPECT_EQ(M_AddFX("ccbi_test/no_such.ccbi", 10, 10), nullptr);
  // There is nothing to compare here: the call passes by returning, which shows that null is
  // accepted.
  M_RemoveCCBI(nullptr);
}

TEST_F(SceneNodes, MadeSceneIsPlacedAndHandedToTheCaller) {
  engine::Node* root = M_AddCCBI(100, 40, "ccbi_test/nested_keys.ccbi", 0.5f);
  ASSERT_NE(root, nullptr);
  EXPECT_FLOAT_EQ(root->x(), 100);
  // Game y grows downwards and engine y upwards on a stage 320 points high, so 40 becomes 320 - 40
  // = 280.
  EXPECT_FLOAT_EQ(root->y(), 280);
  EXPECT_FLOAT_EQ(root->scaleX(), 0.5f);
  // Draining the pool first drops the references that are only waiting for release, so the count
  // shows the lasting owners alone.
  engine::AutoreleasePool::drain();
  EXPECT_EQ(root->referenceCount(), 1u) << "the layer holds it alone";
}

TEST_F(SceneNodes, EffectStaysUntilTheNextLogicTickAfterItEnds) {
  engine::Node* fx = M_AddFX("ccbi_test/fx_spark.ccbi", 100, 150);
  ASSERT_NE(dynamic_cast<clFX*>(fx), nullptr);
  engine::RefPtr<engine::Node> keep(fx);
  // The flip again: 320 - 150 = 170.
  EXPECT_FLOAT_EQ(fx->y(), 170);
  stepSeconds(0.3f);
  // A logic tick in the middle of the effect must leave it alone; only effects marked finished are
  // taken away.
  M_UpdateFX();
  EXPECT_NE(fx->parent(), nullptr) << "still playing";
  stepSeconds(0.3f);
  // After 0.6 s in all the timeline has ended and set the flag. Advancing frames does not detach
  // the node, so it stays visible until M_UpdateFX runs.
  EXPECT_EQ(dynamic_cast<clFX*>(fx)->finished, 1);
  EXPECT_NE(fx->parent(), nullptr) << "finished, still on screen";
  M_UpdateFX();
  EXPECT_EQ(fx->parent(), nullptr);
  // The tick empties the array but keeps it, unlike M_RemoveFX, which leaves the pointer null.
  EXPECT_TRUE(__FXArray->empty());
  EXPECT_TRUE(logged("clFX::init()"));
  EXPECT_TRUE(logged("clFX::onExit()"));
}

TEST_F(SceneNodes, LowerEffectsDrawOverHigherOnes) {
  engine::Node* high = M_AddFX("ccbi_test/fx_spark.ccbi", 100, 100);
  engine::Node* low = M_AddFX("ccbi_test/fx_spark.ccbi", 100, 200);
  ASSERT_TRUE(high && low);
  // The z order is the game y passed in, not the flipped engine y. An effect at 200 is lower on
  // the screen than one at 100 and so is drawn later, over it.
  EXPECT_EQ(high->localZOrder(), 100);
  EXPECT_EQ(low->localZOrder(), 200);
  const auto& drawn = __pLayer[0]->children();
  EXPECT_LT(std::find(drawn.begin(), drawn.end(), high), std::find(drawn.begin(), drawn.end(), low));
}

TEST_F(SceneNodes, StateChangeRemovesEveryEffect) {
  engine::Node* fx = M_AddFX("ccbi_test/fx_spark.ccbi", 100, 100);
  engine::RefPtr<engine::Node> keep(fx);
  M_RemoveFX();
  EXPECT_EQ(fx->parent(), nullptr);
  EXPECT_EQ(__FXArray, nullptr);
  // The array is null by now, so this checks that a tick after a state change copes with having no
  // array at all.
  M_UpdateFX();
}

TEST_F(SceneNodes, ZorvObjectAnimatesItsSpriteAndRunsTimelines) {
  engine::RefPtr<ZorvObject> object(ZorvObject::create());
  engine::Node* picture = engine::Node::create();
  __pLayer[0]->addChild(picture);
  picture->setPosition(50, 100);
  object->sprite = picture;
  object->baseScale = 1;
  object->setAnimation(1, 0);
  stepSeconds(0.3f);
  // With baseScale 1, animation 1 has brought the picture to 1.2 times its size after 0.3 s. The
  // object works on the sprite it was given and is itself on no layer.
  EXPECT_NEAR(picture->scaleX(), 1.2f, 1e-4);
  // 9 is the leaving animation. Once it is set, the request for 2 is ignored, so a later state
  // change cannot bring the object back.
  object->setAnimation(9, 0);
  object->setAnimation(2, 0);
  EXPECT_EQ(object->animation, 9) << "a leaving object keeps leaving";

  engine::Node* root = M_AddCCBILayer("ccbi_test/mnode_keys.ccbi");
  object->sceneNode = root;
  // The overload taking a string runs a timeline of sceneNode instead of a numbered sprite
  // animation, and makes the object the delegate of that scene's animation manager.
  object->setAnimation(std::string("other"));
  EXPECT_EQ(engine::AnimationManager::of(root)->runningSequenceName(), "other");
  EXPECT_EQ(engine::AnimationManager::of(root)->delegate(), object.get());
  object->setPosition(10, 300);
  // getY gives the flipped value: 320 - 300 = 20.
  EXPECT_FLOAT_EQ(object->getY(), 20);
  // The scene stays on its layer when the RefPtr lets go of the object at the end of the test, so
  // the manager's link to the object is cut first.
  engine::AnimationManager::of(root)->setDelegate(nullptr);
}

}  // namespace

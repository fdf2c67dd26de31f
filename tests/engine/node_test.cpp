/*
 * Checks the scene tree: child order, ownership, transforms, cascading colour and opacity, and the
 * calls nodes get on entering and leaving a running scene. New nodes belong to the autorelease
 * pool, so tests hold a root in a RefPtr and let parents keep the children. Where a reference
 * count is checked, the pool is drained first or a RefPtr held, so that the remaining owners are
 * known. Where time matters, a test runs a scene and steps frames by hand.
 */
#include <gtest/gtest.h>

#include "engine/actions.h"
#include "engine/director.h"
#include "engine/layer.h"
#include "engine/node.h"
#include "engine/scene.h"
#include "engine_test_support.h"

using namespace engine;

namespace {

class NodeTree : public enginetest::EngineTest {};

// Records the lifecycle calls it gets.
class LifeNode : public Node {
 public:
  // The list is not owned and must outlive the node's last enter or exit. events_ is still null
  // during init, so nothing can be recorded there.
  static LifeNode* create(std::vector<std::string>* events, const std::string& name) {
    auto* n = createAutoreleased<LifeNode>([](LifeNode* n) { return n->init(); });
    n->events_ = events;
    n->setName(name);
    return n;
  }
  // Recorded before the base call, which enters the children, so a parent is listed ahead of them.
  void onEnter() override {
    events_->push_back("enter " + name());
    Node::onEnter();
  }
  void onExit() override {
    // The children leave inside the base call, so their exits are listed before this one.
    Node::onExit();
    events_->push_back("exit " + name());
  }

 private:
  std::vector<std::string>* events_ = nullptr;
};

std::vector<std::string> namesOf(const Node* parent) {
  std::vector<std::string> names;
  for (Node* child : parent->children()) names.push_back(child->name());
  return names;
}

// The node is autoreleased: it lasts only until the pool drains unless a parent or RefPtr takes
// it.
Node* named(const std::string& name) {
  Node* n = Node::create();
  n->setName(name);
  return n;
}

TEST_F(NodeTree, ChildrenDrawInZOrderThenArrivalOrder) {
  RefPtr<Node> parent(Node::create());
  parent->addChild(named("a"), 1);
  parent->addChild(named("b"), -1);
  parent->addChild(named("c"), 1);
  parent->addChild(named("d"), 0);
  // b at -1 and d at 0 come first; a and c share z 1 and keep the order in which they were added.
  EXPECT_EQ(namesOf(parent.get()), (std::vector<std::string>{"b", "d", "a", "c"}));
  EXPECT_EQ(parent->childCount(), 4u);
}

TEST_F(NodeTree, ReorderingPutsTheNodeAfterOthersOfTheSameZ) {
  RefPtr<Node> parent(Node::create());
  Node* a = named("a");
  parent->addChild(a, 2);
  parent->addChild(named("b"), 2);
  parent->addChild(named("c"), 5);
  // Setting the z it already has still moves a: it now counts as the latest arrival at z 2 and
  // goes after b.
  a->setLocalZOrder(2);
  EXPECT_EQ(namesOf(parent.get()), (std::vector<std::string>{"b", "a", "c"}));
  a->setLocalZOrder(9);
  EXPECT_EQ(namesOf(parent.get()), (std::vector<std::string>{"b", "c", "a"}));
}

TEST_F(NodeTree, AddWithoutZKeepsTheChildsOwnZAndTag) {
  RefPtr<Node> parent(Node::create());
  Node* a = named("a");
  a->setLocalZOrder(7);
  a->setTag(3);
  parent->addChild(a);
  EXPECT_EQ(a->localZOrder(), 7);
  EXPECT_EQ(parent->getChildByTag(3), a);
  Node* b = named("b");
  b->setTag(4);
  // A tag of -1 stands for no tag, so b keeps its 4.
  parent->addChild(b, 0, -1);
  EXPECT_EQ(b->tag(), 4);
}

TEST_F(NodeTree, TagLookupFindsTheFirstInDrawingOrder) {
  RefPtr<Node> parent(Node::create());
  parent->addChild(named("late"), 5, 42);
  parent->addChild(named("early"), 1, 42);
  // early has the lower z, so it is found first although it was added second.
  EXPECT_EQ(parent->getChildByTag(42)->name(), "early");
  EXPECT_EQ(parent->getChildByTag(43), nullptr);
  EXPECT_EQ(parent->getChildByName("late")->tag(), 42);
}

TEST_F(NodeTree, ARefusedChildStaysWhereItWas) {
  RefPtr<Node> a(Node::create()), b(Node::create());
  Node* child = Node::create();
  a->addChild(child);
  b->addChild(child);
  EXPECT_EQ(child->parent(), a.get());
  EXPECT_TRUE(logged("already has a parent"));
  // If this were accepted, the two nodes would retain each other and a walk down the tree would
  // never end.
  child->addChild(a.get());  // a cycle
  EXPECT_EQ(child->childCount(), 0u);
  b->addChild(b.get());
  EXPECT_EQ(b->childCount(), 0u);
  a->addChild(nullptr);
  EXPECT_EQ(a->childCount(), 1u);
}

TEST_F(NodeTree, ParentRetainsChildrenAndRemovalReleasesThem) {
  RefPtr<Node> parent(Node::create());
  Node* child = Node::create();
  parent->addChild(child);
  AutoreleasePool::drain();
  // The pool has given up its reference, so the one left is the parent's.
  EXPECT_EQ(child->referenceCount(), 1u);
  // Keeps the child alive after removal, so that it can still be inspected; a count of 1 then
  // shows the parent has let go.
  RefPtr<Node> watch(child);
  child->removeFromParent();
  EXPECT_EQ(child->parent(), nullptr);
  EXPECT_EQ(watch->referenceCount(), 1u);
  parent->addChild(child);
  parent->removeAllChildren();
  EXPECT_EQ(parent->childCount(), 0u);
}

// One row of the table: how a 100 x 50 node at (200, 100) is anchored, scaled and turned, and the
// box expected around it.
struct BoxCase {
  Vec2 anchor;
  float scale;
  float rotation;
  Rect expected;
};

class BoundingBox : public NodeTree, public ::testing::WithParamInterface<BoxCase> {};

TEST_P(BoundingBox, FollowsAnchorScaleAndRotation) {
  const BoxCase& c = GetParam();
  RefPtr<Node> n(Node::create());
  n->setContentSize({100, 50});
  n->setAnchorPoint(c.anchor);
  n->setPosition(200, 100);
  n->setScale(c.scale);
  n->setRotation(c.rotation);
  Rect box = n->boundingBox();
  EXPECT_NEAR(box.minX(), c.expected.minX(), 1e-3);
  EXPECT_NEAR(box.minY(), c.expected.minY(), 1e-3);
  EXPECT_NEAR(box.size.width, c.expected.size.width, 1e-3);
  EXPECT_NEAR(box.size.height, c.expected.size.height, 1e-3);
}

// In the fourth row, scale 2 gives 200 x 100, the quarter turn swaps that to 100 x 200, and the
// middle stays at (200, 100), so the box starts at (150, 0). In the last row the anchored corner
// stays put and the node swings below it, covering y 0 to 100.
INSTANTIATE_TEST_SUITE_P(Cases, BoundingBox,
                         ::testing::Values(BoxCase{{0, 0}, 1, 0, {200, 100, 100, 50}},
                                           BoxCase{{0.5f, 0.5f}, 1, 0, {150, 75, 100, 50}},
                                           BoxCase{{0.5f, 0.5f}, 2, 0, {100, 50, 200, 100}},
                                           BoxCase{{0.5f, 0.5f}, 2, 90, {150, 0, 100, 200}},
                                           BoxCase{{1, 1}, 1, 0, {100, 50, 100, 50}},
                                           BoxCase{{0, 0}, 1, 90, {200, 0, 50, 100}}));

TEST_F(NodeTree, NodeSpaceConversionRoundTripsThroughParents) {
  RefPtr<Node> root(Node::create());
  Node* parent = Node::create();
  parent->setPosition(100, 50);
  parent->setScale(2);
  root->addChild(parent);
  Node* child = Node::create();
  child->setContentSize({10, 10});
  child->setAnchorPoint({0.5f, 0.5f});
  child->setPosition(20, 10);
  child->setRotation(90);
  parent->addChild(child);

  // Child's anchor sits at parent (20, 10) = world (140, 70).
  Vec2 anchorWorld = child->convertToWorldSpace({5, 5});
  // The parent's scale also applies to the child's position: 100 + 2 * 20 = 140 and 50 + 2 * 10 =
  // 70.
  EXPECT_NEAR(anchorWorld.x, 140, 1e-4);
  EXPECT_NEAR(anchorWorld.y, 70, 1e-4);
  // Clockwise: the child's +x axis points down on screen.
  Vec2 right = child->convertToWorldSpace({10, 5});
  // The point is 5 to the right of the anchor; the turn puts it 5 below and the parent's scale
  // makes that 10, so y is 70 - 10 = 60.
  EXPECT_NEAR(right.x, 140, 1e-4);
  EXPECT_NEAR(right.y, 60, 1e-4);
  Vec2 back = child->convertToNodeSpace({123, 45});
  Vec2 again = child->convertToWorldSpace(back);
  EXPECT_NEAR(again.x, 123, 1e-3);
  EXPECT_NEAR(again.y, 45, 1e-3);
  // This variant measures from the anchor point instead of the lower-left corner, so the anchor
  // itself is the origin.
  Vec2 ar = child->convertToNodeSpaceAR(anchorWorld);
  EXPECT_NEAR(ar.x, 0, 1e-4);
  EXPECT_NEAR(ar.y, 0, 1e-4);
}

TEST_F(NodeTree, OpacityAndColourCascadeToChildren) {
  RefPtr<Node> parent(Node::create());
  Node* child = Node::create();
  Node* grandchild = Node::create();
  parent->addChild(child);
  child->addChild(grandchild);
  parent->setOpacity(128);
  child->setOpacity(128);
  parent->setColor({255, 0, 128});
  child->setColor({128, 255, 255});
  EXPECT_EQ(child->opacity(), 128);
  // 128 * 128 / 255 is about 64.3, kept as 64. The grandchild's own opacity is full, so it shows
  // the same 64.
  EXPECT_EQ(child->displayedOpacity(), 64);
  EXPECT_EQ(grandchild->displayedOpacity(), 64);
  // Colours multiply channel by channel: 255 * 128 / 255 = 128, 0 * 255 / 255 = 0 and 128 * 255 /
  // 255 = 128.
  EXPECT_EQ(child->displayedColor(), Color3B(128, 0, 128));
  parent->setCascadeOpacityEnabled(false);
  // Switching the parent's cascade off reaches the child at once, without setting anything on the
  // child.
  EXPECT_EQ(child->displayedOpacity(), 128);
  parent->setCascadeColorEnabled(false);
  EXPECT_EQ(child->displayedColor(), Color3B(128, 255, 255));
}

TEST_F(NodeTree, EnterAndExitFollowTheRunningScene) {
  std::vector<std::string> events;
  Scene* scene = Scene::create();
  LifeNode* a = LifeNode::create(&events, "a");
  LifeNode* b = LifeNode::create(&events, "b");
  a->addChild(b);
  scene->addChild(a);
  // Joining a scene that is not running yet does not enter the nodes.
  EXPECT_TRUE(events.empty());
  Director::instance().runWithScene(scene);
  EXPECT_EQ(events, (std::vector<std::string>{"enter a", "enter b"}));
  EXPECT_TRUE(b->isRunning());
  LifeNode* c = LifeNode::create(&events, "c");
  a->addChild(c);
  EXPECT_EQ(events.back(), "enter c");
  // Holds a, and through it b and c, so that they can be checked after the removal.
  RefPtr<Node> keep(a);
  a->removeFromParent();
  EXPECT_FALSE(b->isRunning());
  // Three enters followed by three exits.
  EXPECT_EQ(events.size(), 6u);
}

TEST_F(NodeTree, RemovalWithCleanupStopsActionsAndTimersWithoutCleanupPausesThem) {
  Scene* scene = Scene::create();
  Director::instance().runWithScene(scene);
  int fired = 0;
  RefPtr<Node> node(Node::create());
  scene->addChild(node.get());
  node->runAction(RepeatForever::create(RotateBy::create(1, 360)));
  // With an interval of 0 the timer fires once per stepped frame while its node is running.
  node->schedule([&](float) { ++fired; }, 0, "tick");
  Director::instance().stepFrame();
  EXPECT_EQ(fired, 1);

  // Without cleanup the action and the timer stay attached but rest, so three frames change
  // neither the count nor the angle.
  node->removeFromParent(false);
  EXPECT_EQ(node->numberOfRunningActions(), 1u);
  float angle = node->rotation();
  Director::instance().stepFrames(3);
  EXPECT_EQ(fired, 1);
  EXPECT_EQ(node->rotation(), angle);

  // Returning to the running scene resumes both without scheduling them again.
  scene->addChild(node.get());
  Director::instance().stepFrame();
  EXPECT_EQ(fired, 2);
  EXPECT_NE(node->rotation(), angle);

  node->removeFromParent(true);
  EXPECT_EQ(node->numberOfRunningActions(), 0u);
  EXPECT_FALSE(node->isScheduled("tick"));
}

TEST_F(NodeTree, UserObjectIsRetainedAndReplaced) {
  RefPtr<Node> node(Node::create());
  Node* first = Node::create();
  node->setUserObject(first);
  AutoreleasePool::drain();
  EXPECT_EQ(first->referenceCount(), 1u);
  // Keeps first alive past its replacement, so its count can show that node released it.
  RefPtr<Node> watch(first);
  node->setUserObject(Node::create());
  EXPECT_EQ(watch->referenceCount(), 1u);
  EXPECT_NE(node->userObject(), first);
}

TEST_F(NodeTree, LayerIsPlacedByItsCornerAndZoomsAboutItsMiddle) {
  startHeadless(480, 320);
  Layer* layer = Layer::create();
  EXPECT_EQ(layer->contentSize(), Size(480, 320));
  layer->setPosition(0, 0);
  EXPECT_EQ(layer->convertToWorldSpace({0, 0}), Vec2(0, 0));
  // A camera that pans by (layerX, layerY) = (-(cx - 240) * zoom, (cy - 160) * zoom)
  // keeps the world point (cx, game y cy) in the middle of the screen.
  const float zoom = 2, cx = 500, cy = 300;
  layer->setScale(zoom);
  layer->setPosition(-(cx - 240) * zoom, (cy - 160) * zoom);
  // Scaling about the middle puts x at 240 + (500 - 240) * 2 = 760, and the position of -520
  // brings it back to 240. For y, 320 - 300 = 20 goes to 160 + (20 - 160) * 2 = -120, and the
  // position of 280 lifts it to 160.
  Vec2 middle = layer->convertToWorldSpace({cx, 320 - cy});
  EXPECT_NEAR(middle.x, 240, 1e-3);
  EXPECT_NEAR(middle.y, 160, 1e-3);
}

}  // namespace

/*
 * Checks timed and instant actions by stepping the director a set number of frames and reading the
 * node's properties, with no wait on a real clock. The expected numbers rest on a step of 1/60 s,
 * so an action of 1 s ends on the 60th frame. The fixture gives each test a fresh director, a
 * running scene and one node; the test starts actions on it, calls frames() and compares. The
 * repeat and remove-self tests stop one frame short of an event and again on it, to catch early
 * and late firing. Lifetime is checked with a node that counts its own deletion.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/actions.h"
#include "engine/director.h"
#include "engine/scene.h"
#include "engine_test_support.h"

using namespace engine;

namespace {

class Actions : public enginetest::NodeOnSceneTest {
 protected:
  // Callbacks, timers and removals happen inside this call, so results can be read as soon as it
  // returns. 6 frames make 0.1 s and 30 make 0.5 s.
  void frames(int n) { Director::instance().stepFrames(n); }
};

// Counts its own deletion.
class MortalNode : public Node {
 public:
  static MortalNode* create(int* deleted) {
    // Autoreleased: a parent or a RefPtr has to take the node before the pool drains, or it dies
    // at once. The counter must outlive the node, because the destructor writes to it.
    auto* n = createAutoreleased<MortalNode>([](MortalNode* n) { return n->init(); });
    n->deleted_ = deleted;
    return n;
  }
  ~MortalNode() override {
    // The pointer is null until create() sets it, so a node that dies before that counts nothing.
    if (deleted_) ++*deleted_;
  }

 private:
  int* deleted_ = nullptr;
};

TEST_F(Actions, MoveToReachesKnownPositionsAtKnownTimes) {
  node_->setPosition(0, 10);
  node_->runAction(MoveTo::create(1, {60, 70}));
  // A quarter of the way: x = 0 + 60 * 15/60 = 15 and y = 10 + 60 * 15/60 = 25.
  frames(15);
  EXPECT_NEAR(node_->x(), 15, 1e-3);
  EXPECT_NEAR(node_->y(), 25, 1e-3);
  frames(15);
  EXPECT_NEAR(node_->x(), 30, 1e-3);
  frames(30);
  // Compared exactly: the last step has to land on the target itself, without the rounding left by
  // 60 small steps, and the finished action leaves the node in that same frame.
  EXPECT_EQ(node_->position(), Vec2(60, 70));
  EXPECT_EQ(node_->numberOfRunningActions(), 0u);
}

// One row of the value table. Each action has to last 1 s, because the test reads the value before
// the first frame, after 30 frames and after 60.
struct ValueCase {
  const char* name;
  std::function<Action*()> make;
  std::function<float(Node*)> read;
  float start;
  float atHalf;
  float atEnd;
};

class ActionValues : public Actions, public ::testing::WithParamInterface<ValueCase> {};

TEST_P(ActionValues, HalfwayAndAtTheEnd) {
  const ValueCase& c = GetParam();
  // Gives the opacity rows their start of 255. The other rows rely on a new node's defaults: scale
  // 1, rotation 0, red 255 and x 0.
  node_->setOpacity(255);
  node_->runAction(c.make());
  EXPECT_NEAR(c.read(node_), c.start, 0.51) << c.name;
  frames(30);
  // Opacity and colour are whole numbers, so a halfway 127.5 is read as 127 or 128; a tolerance of
  // 0.51 accepts both. The end value needs no such room.
  EXPECT_NEAR(c.read(node_), c.atHalf, 0.51) << c.name;
  frames(30);
  EXPECT_NEAR(c.read(node_), c.atEnd, 1e-3) << c.name;
  EXPECT_EQ(node_->numberOfRunningActions(), 0u) << c.name;
}

float opacityOf(Node* n) { return n->opacity(); }

// Halfway values of the eased moves over 100 points: rate 2 gives 0.5^2 = 0.25 for ease-in and
// 0.5^(1/2) = 0.7071 for ease-out; bounce-out gives 7.5625 * (0.5 - 1.5/2.75)^2 + 0.75 = 0.765625.
// RotateTo passes -45 on the short way to -90; the long way, +270, would pass 135.
INSTANTIATE_TEST_SUITE_P(
    Kinds, ActionValues,
    ::testing::Values(
        ValueCase{"ScaleTo", [] { return ScaleTo::create(1, 3); }, [](Node* n) { return n->scaleX(); }, 1, 2, 3},
        ValueCase{"ScaleTo y", [] { return ScaleTo::create(1, 1, 5); }, [](Node* n) { return n->scaleY(); }, 1, 3, 5},
        ValueCase{"ScaleBy", [] { return ScaleBy::create(1, 0.5f); }, [](Node* n) { return n->scaleX(); }, 1, 0.75f,
                  0.5f},
        ValueCase{"RotateBy", [] { return RotateBy::create(1, 90); }, [](Node* n) { return n->rotation(); }, 0, 45,
                  90},
        ValueCase{"RotateTo shorter way", [] { return RotateTo::create(1, -90); },
                  [](Node* n) { return n->rotation(); }, 0, -45, -90},
        ValueCase{"FadeOut", [] { return FadeOut::create(1); }, opacityOf, 255, 127.5f, 0},
        ValueCase{"FadeTo", [] { return FadeTo::create(1, 55); }, opacityOf, 255, 155, 55},
        ValueCase{"TintTo", [] { return TintTo::create(1, 55, 0, 0); },
                  [](Node* n) { return static_cast<float>(n->color().r); }, 255, 155, 55},
        ValueCase{"EaseIn", [] { return EaseIn::create(MoveTo::create(1, {100, 0}), 2); },
                  [](Node* n) { return n->x(); }, 0, 25, 100},
        ValueCase{"EaseOut", [] { return EaseOut::create(MoveTo::create(1, {100, 0}), 2); },
                  [](Node* n) { return n->x(); }, 0, 70.71f, 100},
        ValueCase{"EaseInOut", [] { return EaseInOut::create(MoveTo::create(1, {100, 0}), 2); },
                  [](Node* n) { return n->x(); }, 0, 50, 100},
        ValueCase{"EaseCurve", [] { return EaseCurve::create(MoveTo::create(1, {100, 0}), EaseCurveKind::BounceOut); },
                  [](Node* n) { return n->x(); }, 0, 76.5625f, 100}));

TEST_F(Actions, FadeInFromTransparent) {
  node_->setOpacity(0);
  node_->runAction(FadeIn::create(0.5f));
  frames(15);
  EXPECT_NEAR(node_->opacity(), 128, 1);
  frames(15);
  EXPECT_EQ(node_->opacity(), 255);
}

TEST_F(Actions, SequenceRunsStepsInOrderAndCallsBackOnTime) {
  std::vector<uint64_t> calls;
  // While a step runs, totalFrames() still counts only the finished frames, so 1 is added to get
  // the number of the current one.
  node_->runAction(Sequence::create(MoveTo::create(0.5f, {30, 0}),
                                    CallFunc::create([&] { calls.push_back(Director::instance().totalFrames() + 1); }),
                                    MoveBy::create(0.5f, {0, 30}), Place::create({1, 2})));
  frames(15);
  EXPECT_NEAR(node_->x(), 15, 1e-3);
  EXPECT_EQ(node_->y(), 0);
  frames(15);
  // The 0.5 s move ends on frame 30 and the callback fires in that same frame, not one later.
  EXPECT_EQ(calls, std::vector<uint64_t>{30});
  EXPECT_NEAR(node_->x(), 30, 1e-3);
  frames(15);
  EXPECT_NEAR(node_->y(), 15, 1e-3);
  frames(15);
  // The second move ends at (30, 30) on frame 60, and Place overrides it before the frame is over,
  // so instant steps cost no time.
  EXPECT_EQ(node_->position(), Vec2(1, 2));
  EXPECT_EQ(calls.size(), 1u);
  EXPECT_EQ(node_->numberOfRunningActions(), 0u);
}

TEST_F(Actions, SequenceFromAVectorSkipsNulls) {
  int calls = 0;
  std::vector<FiniteTimeAction*> steps{CallFunc::create([&] { ++calls; }), nullptr, Hide::create()};
  node_->runAction(Sequence::create(steps));
  // One frame is enough for both instant steps, and the null between them neither ends the
  // sequence nor delays it.
  frames(1);
  EXPECT_EQ(calls, 1);
  EXPECT_FALSE(node_->isVisible());
}

TEST_F(Actions, SpawnRunsTogetherForTheLongestDuration) {
  auto* spawn = Spawn::create(MoveTo::create(1, {60, 0}), FadeOut::create(0.5f), Show::create());
  EXPECT_FLOAT_EQ(spawn->duration(), 1);
  node_->setVisible(false);
  node_->runAction(spawn);
  // Show is instant, so it takes effect on the first frame although the spawn lasts for 60.
  frames(1);
  EXPECT_TRUE(node_->isVisible());
  frames(29);
  // The shorter fade is done at frame 30, while the move is only halfway. The spawn stays alive
  // until its longest part ends.
  EXPECT_EQ(node_->opacity(), 0);
  EXPECT_NEAR(node_->x(), 30, 1e-3);
  frames(30);
  EXPECT_EQ(node_->x(), 60);
  EXPECT_EQ(node_->numberOfRunningActions(), 0u);
}

TEST_F(Actions, RepeatRunsItsActionTheGivenNumberOfTimes) {
  int calls = 0;
  node_->runAction(Repeat::create(Sequence::create(DelayTime::create(0.1f), CallFunc::create([&] { ++calls; })), 3));
  // One round takes 0.1 s, or 6 frames: nothing on frame 5, the first call on frame 6. Three
  // rounds need 18 frames, so the 60 that follow would reveal a fourth.
  frames(5);
  EXPECT_EQ(calls, 0);
  frames(1);
  EXPECT_EQ(calls, 1);
  frames(60);
  EXPECT_EQ(calls, 3);
  EXPECT_EQ(node_->numberOfRunningActions(), 0u);
}

TEST_F(Actions, RepeatOfInstantActionsFiresAllAtOnce) {
  int calls = 0;
  node_->runAction(Repeat::create(CallFunc::create([&] { ++calls; }), 4));
  // An instant action has no length to spread over frames, so all four rounds fit into one step.
  frames(1);
  EXPECT_EQ(calls, 4);
}

TEST_F(Actions, RepeatForeverRestartsItsActionUntilStopped) {
  int cycles = 0;
  // The pulse of a button: up and down again, forever.
  node_->runAction(RepeatForever::create(Sequence::create(ScaleTo::create(0.4f, 1.1f), ScaleTo::create(0.4f, 0.9f),
                                                          CallFunc::create([&] { ++cycles; }))));
  // Each scale takes 24 frames, so a cycle is 48. After 72 frames the node is at the top of its
  // second pulse. At 264 frames 5.5 cycles have passed, and the callback has run 5 times.
  frames(48);
  EXPECT_EQ(cycles, 1);
  EXPECT_NEAR(node_->scaleX(), 0.9f, 1e-4);
  frames(24);
  EXPECT_NEAR(node_->scaleX(), 1.1f, 1e-4);
  frames(24 * 8);
  EXPECT_EQ(cycles, 5);
  node_->stopAllActions();
  frames(48);
  EXPECT_EQ(cycles, 5);
}

TEST_F(Actions, CallFuncThatRemovesItsNodeIsSafe) {
  int deleted = 0;
  MortalNode* doomed = MortalNode::create(&deleted);
  scene_->addChild(doomed);
  int after = 0;
  doomed->runAction(Sequence::create(CallFunc::create([doomed] { doomed->removeFromParent(); }),
                                     MoveBy::create(0.5f, {10, 0}), CallFunc::create([&] { ++after; })));
  // The call in this spawn is instant and would fire on the first frame too, so removing the node
  // must also keep its second action from being stepped in that frame.
  doomed->runAction(Spawn::create(DelayTime::create(1), CallFunc::create([&] { ++after; })));
  frames(1);  // the scene held the only reference: the node is gone after the step
  EXPECT_EQ(deleted, 1);
  // Long enough for both actions to have reached their last calls, had they survived.
  frames(60);
  EXPECT_EQ(after, 0);
}

TEST_F(Actions, CallbackStoppingAllActionsOfItsNodeEndsTheSequence) {
  int after = 0;
  // The stop comes from inside a spawn inside a sequence. The sibling call, the next step of the
  // sequence and the separate move must all be dropped, although the manager is in the middle of
  // stepping this node.
  node_->runAction(Sequence::create(
      Spawn::create(CallFunc::create([this] { node_->stopAllActions(); }), CallFunc::create([&] { ++after; })),
      CallFunc::create([&] { ++after; })));
  node_->runAction(MoveBy::create(1, {10, 0}));
  frames(10);
  EXPECT_EQ(after, 0);
  EXPECT_EQ(node_->x(), 0);
  EXPECT_EQ(node_->numberOfRunningActions(), 0u);
}

TEST_F(Actions, RemoveSelfTakesTheNodeOutWithCleanup) {
  int deleted = 0;
  MortalNode* doomed = MortalNode::create(&deleted);
  scene_->addChild(doomed);
  doomed->runAction(Sequence::create(DelayTime::create(0.1f), RemoveSelf::create()));
  // Has no end of its own, so the node can die only if the removal also drops this action.
  doomed->runAction(RepeatForever::create(RotateBy::create(1, 90)));
  frames(5);
  EXPECT_EQ(scene_->childCount(), 2u);
  frames(1);
  EXPECT_EQ(scene_->childCount(), 1u);
  EXPECT_EQ(deleted, 1);
}

TEST_F(Actions, StopActionByTagStopsOnlyThatAction) {
  Action* move = MoveBy::create(1, {60, 0});
  move->setTag(1);
  Action* fade = FadeOut::create(1);
  fade->setTag(2);
  node_->runAction(move);
  node_->runAction(fade);
  EXPECT_EQ(node_->getActionByTag(1), move);
  frames(30);
  node_->stopActionByTag(1);
  EXPECT_EQ(node_->getActionByTag(1), nullptr);
  EXPECT_EQ(node_->numberOfRunningActions(), 1u);
  frames(30);
  // Stopping leaves the node where it was, at 60 * 30/60 = 30; it neither jumps to the end nor
  // goes back.
  EXPECT_NEAR(node_->x(), 30, 1e-3);
  EXPECT_EQ(node_->opacity(), 0);
}

TEST_F(Actions, StopActionStopsOneInstance) {
  // The RefPtr keeps the action alive after stopAction(), so that its cleared target can be read.
  RefPtr<Action> spin(RepeatForever::create(RotateBy::create(1, 360)));
  node_->runAction(spin.get());
  frames(3);
  node_->stopAction(spin.get());
  EXPECT_EQ(spin->target(), nullptr);
  EXPECT_EQ(node_->numberOfRunningActions(), 0u);
}

TEST_F(Actions, AnActionRunsOnOneNodeAtATime) {
  Action* move = MoveBy::create(1, {60, 0});
  node_->runAction(move);
  Node* other = Node::create();
  scene_->addChild(other);
  // The second run is refused and logged, and the first one keeps the action. To move two nodes
  // alike, run a clone.
  other->runAction(move);
  EXPECT_TRUE(logged("already runs"));
  EXPECT_EQ(other->numberOfRunningActions(), 0u);
  node_->runAction(nullptr);
  EXPECT_TRUE(logged("null action"));
}

TEST_F(Actions, ActionsOfANodeOffTheSceneWaitUntilItJoins) {
  // With no parent to hold it, the node needs this reference to live through the frames.
  RefPtr<Node> loose(Node::create());
  loose->runAction(MoveBy::create(1, {60, 0}));
  frames(30);
  EXPECT_EQ(loose->x(), 0);
  scene_->addChild(loose.get());
  frames(30);
  // 30 and not 60: the frames spent off the scene do not count towards the action.
  EXPECT_NEAR(loose->x(), 30, 1e-3);
}

TEST_F(Actions, APausedNodeKeepsItsPauseForActionsRunLater) {
  // Paused while it has no action (a unit standing still when the battle pauses).
  node_->pauseSchedulerAndActions();
  node_->runAction(MoveBy::create(1, {60, 0}));
  frames(30);
  EXPECT_EQ(node_->x(), 0);
  // Stopping everything does not end the pause either.
  node_->stopAllActions();
  // A whole frame passes with no action on the node, which shows that the pause belongs to the
  // node and not to its actions.
  frames(1);
  node_->runAction(MoveBy::create(1, {60, 0}));
  frames(30);
  EXPECT_EQ(node_->x(), 0);
  node_->resumeSchedulerAndActions();
  frames(30);
  EXPECT_NEAR(node_->x(), 30, 1e-3);
}

TEST_F(Actions, OvershootingCurvesOvershootAndOpacityNeverWraps) {
  node_->runAction(EaseCurve::create(MoveTo::create(1, {100, 0}), EaseCurveKind::BackOut));
  Node* fading = Node::create();
  scene_->addChild(fading);
  fading->setOpacity(0);
  fading->runAction(EaseCurve::create(FadeIn::create(1), EaseCurveKind::BackIn));
  float farthest = 0;
  int highestEarly = 0;
  // Stops one frame short of the end, since the last frame sets the exact end values, which are
  // checked below.
  for (int i = 0; i < 59; ++i) {
    frames(1);
    farthest = std::max(farthest, node_->x());
    // Back-in stays below its start for the whole first half, so each of these 30 readings has to
    // be 0.
    if (i < 30) highestEarly = std::max(highestEarly, static_cast<int>(fading->opacity()));
  }
  EXPECT_GT(farthest, 105);     // back-out runs past the end before it settles
  EXPECT_EQ(highestEarly, 0);  // back-in first pulls below 0: held at 0, not wrapped to ~250
  frames(1);
  EXPECT_EQ(node_->x(), 100);
  EXPECT_EQ(fading->opacity(), 255);
}

TEST_F(Actions, CloneMakesAFreshCopy) {
  auto* original = Sequence::create(MoveBy::create(0.5f, {10, 0}), MoveBy::create(0.5f, {10, 0}));
  node_->runAction(original);
  Node* other = Node::create();
  scene_->addChild(other);
  // The original is already running here, yet its clone starts from the beginning with no target
  // of its own. Both nodes cover 10 + 10 points.
  other->runAction(original->clone());
  frames(60);
  EXPECT_NEAR(node_->x(), 20, 1e-3);
  EXPECT_NEAR(other->x(), 20, 1e-3);
}

TEST_F(Actions, ThousandsOfNodesWithActionsEndCleanly) {
  for (int i = 0; i < 2000; ++i) {
    Node* n = Node::create();
    scene_->addChild(n);
    // Lengths run from 0.1 s to 0.7 s, so the last nodes go on about frame 42. Many remove
    // themselves in the same frame, while the manager is still stepping others.
    n->runAction(Sequence::create(MoveBy::create(0.1f * (i % 7 + 1), {1, 1}), RemoveSelf::create()));
  }
  frames(60);
  // The one child left is the fixture's own node.
  EXPECT_EQ(scene_->childCount(), 1u);
  EXPECT_EQ(Director::instance().actionManager().numberOfRunningActions(), 0u);
}

}  // namespace

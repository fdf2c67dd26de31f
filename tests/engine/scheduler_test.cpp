/*
 * Checks when timers, per-frame updates and actions run as the director's clock moves on. The
 * clock counts whole ticks, 720000 to a second. Tests move it either by fixed steps of a sixtieth
 * of a second or by handing the main loop a measured frame time, then compare counters that the
 * callbacks raise. Pausing a target, pausing the director and stopping the animation are three
 * different states, and each has its own effect on clock and frame count.
 */
#include <gtest/gtest.h>

#include "engine/actions.h"
#include "engine/director.h"
#include "engine/scene.h"
#include "engine_test_support.h"

using namespace engine;

namespace {

class Timers : public enginetest::NodeOnSceneTest {
 protected:
  Director& director() { return Director::instance(); }
};

TEST_F(Timers, StepFrameAddsExactlyOneSixtiethOfASecond) {
  // 60 steps of 12000 ticks make 720000, one second. Whole ticks add up without rounding, so the
  // time can be compared exactly.
  EXPECT_EQ(director().animationIntervalTicks(), 12000);
  director().stepFrames(60);
  EXPECT_EQ(director().virtualTicks(), kTicksPerSecond);
  EXPECT_DOUBLE_EQ(director().virtualTime(), 1.0);
  EXPECT_EQ(director().totalFrames(), 60u);
}

TEST_F(Timers, LogicTimerFiresOnEveryTwelfthFrameAndSecondTimerOnEverySixtieth) {
  std::vector<uint64_t> logicFrames, secondFrames;
  node_->schedule([&](float dt) {
    EXPECT_FLOAT_EQ(dt, 0.2f);
    // The frame count goes up only after the timers have run, so the frame in progress is the
    // count plus one. 0.2 s is 144000 ticks, or 12 frames.
    logicFrames.push_back(director().totalFrames() + 1);
  }, 0.2f, "logic");
  node_->schedule([&](float) { secondFrames.push_back(director().totalFrames() + 1); }, 1.0f, "sec");
  director().stepFrames(120);
  EXPECT_EQ(logicFrames, (std::vector<uint64_t>{12, 24, 36, 48, 60, 72, 84, 96, 108, 120}));
  EXPECT_EQ(secondFrames, (std::vector<uint64_t>{60, 120}));
}

struct RealTimeCase {
  const char* name;
  double frameSeconds;
  int frames;
  int expectedLogicTicks;  // 0.2 s timer
  int expectedSeconds;     // 1 s timer
};

class RealTimeFrames : public Timers, public ::testing::WithParamInterface<RealTimeCase> {};

TEST_P(RealTimeFrames, TimersCatchUpWithoutDrift) {
  const RealTimeCase& c = GetParam();
  int logic = 0, seconds = 0;
  node_->schedule([&](float) { ++logic; }, 0.2f, "logic");
  node_->schedule([&](float) { ++seconds; }, 1.0f, "sec");
  for (int i = 0; i < c.frames; ++i) director().mainLoop(c.frameSeconds);
  EXPECT_EQ(logic, c.expectedLogicTicks) << c.name;
  EXPECT_EQ(seconds, c.expectedSeconds) << c.name;
}

// The rates add up to 10 s, giving 10 / 0.2 = 50 and 10. At 7 fps a frame is 102857.14 ticks:
// dropping the fraction would leave 70 frames 10 ticks short and lose the last firing. 303 frames
// of 33 ms are 9.999 s, so the firings due at 10 s have not come yet.
INSTANTIATE_TEST_SUITE_P(Rates, RealTimeFrames,
                         ::testing::Values(RealTimeCase{"60 Hz", 1.0 / 60, 600, 50, 10},
                                           RealTimeCase{"90 Hz", 1.0 / 90, 900, 50, 10},
                                           RealTimeCase{"144 Hz", 1.0 / 144, 1440, 50, 10},
                                           RealTimeCase{"20 fps", 1.0 / 20, 200, 50, 10},
                                           RealTimeCase{"7 fps", 1.0 / 7, 70, 50, 10},
                                           RealTimeCase{"uneven 33 ms", 0.033, 303, 49, 9}));

TEST_F(Timers, NinetyHertzKeepsFiveLogicTicksInEverySecond) {
  int logic = 0;
  node_->schedule([&](float) { ++logic; }, 0.2f, "logic");
  for (int second = 1; second <= 5; ++second) {
    for (int i = 0; i < 90; ++i) director().mainLoop(1.0 / 90);
    EXPECT_EQ(logic, 5 * second);
  }
}

TEST_F(Timers, ATimerDueSeveralTimesInOneFrameFiresThatManyTimes) {
  int logic = 0;
  node_->schedule([&](float) { ++logic; }, 0.2f, "logic");
  director().mainLoop(0.5);
  // 0.5 s holds two whole intervals and leaves 0.1 s over. The next 0.1 s completes the third, so
  // the remainder must be kept.
  EXPECT_EQ(logic, 2);
  director().mainLoop(0.1);
  EXPECT_EQ(logic, 3);
}

TEST_F(Timers, AVeryLongFrameCountsAtMostOneSecond) {
  int logic = 0;
  node_->schedule([&](float) { ++logic; }, 0.2f, "logic");
  director().mainLoop(30.0);
  // The 30 s are cut to 1 s, which gives 1 / 0.2 = 5 firings instead of 150.
  EXPECT_EQ(logic, 5);
}

TEST_F(Timers, FrameRunsActionsThenPerFrameUpdatesThenTimersInScheduleOrder) {
  std::vector<std::string> order;
  Node* other = Node::create();
  scene_->addChild(other);
  other->schedule([&](float) { order.push_back("timer other"); }, 0.2f, "t");
  node_->schedule([&](float) { order.push_back("timer node"); }, 0.2f, "t");
  director().scheduler().scheduleUpdate(node_, "u", [&](float dt) {
    EXPECT_FLOAT_EQ(dt, 12000.0f / 720000.0f);
    order.push_back("update node");
  }, false);
  director().scheduler().scheduleUpdate(other, "u", [&](float) { order.push_back("update other"); }, false);
  node_->runAction(Sequence::create(DelayTime::create(0.2f), CallFunc::create([&] { order.push_back("action"); })));
  director().stepFrames(12);
  // The delay and both timers come due on frame 12. The 11 frames before it add just the two
  // updates each, so the last five entries are that frame alone. The other node's timer leads
  // because it was scheduled first.
  std::vector<std::string> last(order.end() - 5, order.end());
  EXPECT_EQ(last, (std::vector<std::string>{"action", "update node", "update other", "timer other", "timer node"}));
}

TEST_F(Timers, PausedTargetNeitherFiresNorAccumulates) {
  int logic = 0;
  node_->schedule([&](float) { ++logic; }, 0.2f, "logic");
  director().stepFrames(6);
  director().scheduler().pauseTarget(node_);
  director().stepFrames(60);
  EXPECT_EQ(logic, 0);
  director().scheduler().resumeTarget(node_);
  // The 6 frames before the pause still count: 6 + 5 = 11 is one short of the interval, and the
  // next frame fires.
  director().stepFrames(5);
  EXPECT_EQ(logic, 0);
  director().stepFrame();
  EXPECT_EQ(logic, 1);
}

TEST_F(Timers, CallbacksMayUnscheduleOrRescheduleThemselves) {
  int once = 0, changed = 0;
  node_->schedule([&](float) {
    ++once;
    node_->unschedule("once");
  }, 0.1f, "once");
  node_->schedule([&](float) {
    ++changed;
    // Same key, new interval, from inside the running callback.
    node_->schedule([&](float) { changed += 100; }, 0.5f, "changing");
  }, 0.1f, "changing");
  int toEveryFrame = 0;
  node_->schedule([&](float) {
    ++toEveryFrame;
    // Made an every-frame timer from inside: it must not fire again and again now.
    node_->schedule([&](float) { ++toEveryFrame; }, 0, "to every frame");
  }, 0.5f, "to every frame");
  director().stepFrames(60);
  EXPECT_EQ(once, 1);
  // The first firing is at frame 6. The new 0.5 s interval starts there, so the replacement fires
  // at frame 36 and would be due again at 66, after the end.
  EXPECT_EQ(changed, 1 + 100);
  EXPECT_EQ(toEveryFrame, 1 + 30);  // at frame 30, then on frames 31 to 60
}

TEST_F(Timers, ScheduleOnceAndEveryFrameTimers) {
  int once = 0, everyFrame = 0;
  node_->scheduleOnce([&](float) { ++once; }, 0.5f, "once");
  node_->schedule([&](float) { ++everyFrame; }, 0, "frame");
  director().stepFrames(120);
  EXPECT_EQ(once, 1);
  EXPECT_EQ(everyFrame, 120);
  EXPECT_FALSE(node_->isScheduled("once"));
}

// A node whose update counts frames.
class Counter : public Node {
 public:
  int frames = 0;
  void update(float) override { ++frames; }
};

TEST_F(Timers, ScheduleUpdateCallsUpdateEveryFrameUntilUnscheduled) {
  auto* counter = createAutoreleased<Counter>([](Counter* c) { return c->init(); });
  scene_->addChild(counter);
  counter->scheduleUpdate();
  director().stepFrames(10);
  counter->unscheduleUpdate();
  director().stepFrames(10);
  EXPECT_EQ(counter->frames, 10);
}

TEST_F(Timers, NodeDestroyedByItsOwnTimerIsSafe) {
  Node* doomed = Node::create();
  scene_->addChild(doomed);
  int fired = 0;
  doomed->schedule([&, doomed](float) {
    ++fired;
    doomed->removeFromParent();
  }, 0.2f, "t");
  director().mainLoop(0.6);  // due three times; removal stops it after the first
  // The callback removes its own node, so the two firings still due in this frame must be dropped.
  EXPECT_EQ(fired, 1);
  director().stepFrames(30);
  EXPECT_EQ(fired, 1);
}

TEST_F(Timers, DirectorPauseStopsTheClockButKeepsDrawing) {
  startHeadless();
  int logic = 0;
  node_->schedule([&](float) { ++logic; }, 0.2f, "logic");
  node_->runAction(MoveBy::create(1, {60, 0}));
  director().pause();
  EXPECT_TRUE(director().isPaused());
  director().stepFrames(30);
  EXPECT_EQ(logic, 0);
  EXPECT_EQ(node_->x(), 0);
  // A paused director still counts its 30 frames, but no ticks. After resuming, 12 frames are 0.2
  // s: one firing, and 60 * 0.2 = 12 points of movement.
  EXPECT_EQ(director().virtualTicks(), 0);
  EXPECT_EQ(director().totalFrames(), 30u);
  director().resume();
  director().stepFrames(12);
  EXPECT_EQ(logic, 1);
  EXPECT_NEAR(node_->x(), 12, 1e-3);
}

TEST_F(Timers, StoppedAnimationRunsNoFramesAndRestartDoesNotCountTheGap) {
  int logic = 0;
  node_->schedule([&](float) { ++logic; }, 0.2f, "logic");
  director().stopAnimation();
  director().mainLoop(0.5);
  director().stepFrame();
  EXPECT_EQ(director().totalFrames(), 0u);
  director().startAnimation();
  director().mainLoop(10.0);  // the time spent in the background
  // The first frame after a restart counts as one normal step of 12000 ticks, whatever time is
  // passed in. Even cut to one second, the gap would have fired the timer five times.
  EXPECT_EQ(director().virtualTicks(), 12000);
  EXPECT_EQ(logic, 0);
}

}  // namespace

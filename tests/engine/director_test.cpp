/*
 * Drives the director without a real screen and checks touch delivery, design resolution, scene
 * changes, reset and the frame clock. Touches enter as ids with pixel positions, are turned into
 * design points, and go first to claimers and then to touch-enabled layers. Recording layers and
 * nodes write what they get into one shared list of strings, so a single comparison covers both
 * who was called and in what order. One further test opens a window on SDL's dummy video driver.
 */
#include <gtest/gtest.h>

#include "engine/director.h"
#include "engine/layer.h"
#include "engine/scene.h"
#include "engine/touch.h"
#include "engine/touch_claimer.h"
#include "engine_test_support.h"

using namespace engine;

namespace {

// A layer that writes down what it receives.
class TouchLog : public Layer {
 public:
  // The log has to be set before touches are stepped through, because note() writes to it without
  // a check. Tests own the list and pass it to several layers to get one common order.
  static TouchLog* create(const std::string& name, std::vector<std::string>* log) {
    auto* l = createAutoreleased<TouchLog>([](TouchLog* l) { return l->init(); });
    l->setName(name);
    l->log_ = log;
    l->setTouchEnabled(true);
    return l;
  }
  void onTouchesBegan(const std::vector<Touch*>& t) override { note("began", t); }
  void onTouchesMoved(const std::vector<Touch*>& t) override { note("moved", t); }
  void onTouchesEnded(const std::vector<Touch*>& t) override { note("ended", t); }
  void onTouchesCancelled(const std::vector<Touch*>& t) override { note("cancelled", t); }
  std::function<void()> onBegan;
  // Plain pointers from the latest event, without a reference; read them only while those fingers
  // are still down.
  std::vector<Touch*> last;

 private:
  void note(const std::string& what, const std::vector<Touch*>& t) {
    log_->push_back(name() + " " + what + " " + std::to_string(t.size()));
    last = t;
    // Called last, so the event is already recorded when the handler starts to change the node
    // tree.
    if (what == "began" && onBegan) onBegan();
  }
  std::vector<std::string>* log_ = nullptr;
};

class DirectorTest : public enginetest::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    // A 960 x 640 frame over a 480 x 320 design makes 2 pixels per design point, the ratio behind
    // the touch numbers in these tests.
    startHeadless(960, 640);
    director().setDesignResolutionSize(480, 320, ResolutionPolicy::NoBorder);
    scene_ = Scene::create();
    director().runWithScene(scene_);
  }
  Director& director() { return Director::instance(); }
  Scene* scene_ = nullptr;
  std::vector<std::string> events_;
};

TEST_F(DirectorTest, TouchesReachEnabledLayersTopMostFirst) {
  TouchLog* bottom = TouchLog::create("bottom", &events_);
  TouchLog* top = TouchLog::create("top", &events_);
  TouchLog* off = TouchLog::create("off", &events_);
  off->setTouchEnabled(false);
  // Added in an order that differs from the z order, so the result can come only from z. The
  // disabled layer has the highest z and must not block the others.
  scene_->addChild(top, 5);
  scene_->addChild(bottom, 0);
  scene_->addChild(off, 9);
  director().handleTouchesBegan({{7, 100, 40}});
  EXPECT_EQ(events_, (std::vector<std::string>{"top began 1", "bottom began 1"}));
}

TEST_F(DirectorTest, TouchKeepsViewAndEngineLocationsInDesignPoints) {
  TouchLog* layer = TouchLog::create("l", &events_);
  scene_->addChild(layer);
  director().handleTouchesBegan({{1, 100, 40}});
  ASSERT_EQ(layer->last.size(), 1u);
  Touch* touch = layer->last[0];
  EXPECT_EQ(touch->id(), 1);
  // Pixel (100, 40) / 2 = (50, 20) in view, where y grows downwards. Engine y grows upwards: 320 -
  // 20 = 300.
  EXPECT_EQ(touch->locationInView(), Vec2(50, 20));
  EXPECT_EQ(touch->location(), Vec2(50, 300));
  director().handleTouchesMoved({{1, 120, 60}});
  // One Touch object follows the finger from down to up, so a handler can recognise its finger by
  // pointer. The previous location moves on with each event while the start location stays.
  EXPECT_EQ(layer->last[0], touch);
  EXPECT_EQ(touch->locationInView(), Vec2(60, 30));
  EXPECT_EQ(touch->previousLocationInView(), Vec2(50, 20));
  EXPECT_EQ(touch->previousLocation(), Vec2(50, 300));
  EXPECT_EQ(touch->startLocationInView(), Vec2(50, 20));
  EXPECT_EQ(director().activeTouchCount(), 1u);
  director().handleTouchesEnded({{1, 120, 60}});
  EXPECT_EQ(director().activeTouchCount(), 0u);
  director().handleTouchesMoved({{1, 10, 10}});  // already up: ignored
  // The late move added no line: the id was forgotten when the finger went up.
  EXPECT_EQ(events_.back(), "l ended 1");
}

TEST_F(DirectorTest, TwoFingersArriveTogetherAndAreTrackedApart) {
  TouchLog* layer = TouchLog::create("l", &events_);
  scene_->addChild(layer);
  director().handleTouchesBegan({{1, 10, 10}, {2, 200, 200}});
  EXPECT_EQ(events_.back(), "l began 2");
  // Only finger 2 is reported, so the layer gets one touch, not both of those that are down.
  director().handleTouchesMoved({{2, 210, 200}});
  ASSERT_EQ(layer->last.size(), 1u);
  EXPECT_EQ(layer->last[0]->id(), 2);
  director().handleTouchesCancelled({{1, 10, 10}, {2, 210, 200}});
  EXPECT_EQ(events_.back(), "l cancelled 2");
  EXPECT_EQ(director().activeTouchCount(), 0u);
}

TEST_F(DirectorTest, AHandlerMayRemoveALayerBelowIt) {
  TouchLog* top = TouchLog::create("top", &events_);
  TouchLog* bottom = TouchLog::create("bottom", &events_);
  scene_->addChild(top, 1);
  scene_->addChild(bottom, 0);
  top->onBegan = [bottom] { bottom->removeFromParent(); };
  director().handleTouchesBegan({{1, 10, 10}});
  // The bottom layer goes away in the middle of the event. Delivery has to notice this and not
  // call a layer chosen before the handler ran.
  EXPECT_EQ(events_, (std::vector<std::string>{"top began 1"}));
}

// A frame size in pixels and the design size expected for it.
struct DesignCase {
  int frameW, frameH;
  float expectedW, expectedH;
};

class GameDesignSize : public enginetest::EngineTest, public ::testing::WithParamInterface<DesignCase> {};

// The game's launch keeps 480 x 320 on one side and follows the screen's aspect
// on the other, so no-border shows the whole design area.
TEST_P(GameDesignSize, MatchesTheScreenAspect) {
  const DesignCase& c = GetParam();
  startHeadless(c.frameW, c.frameH);
  float w = 480, h = 320;
  // The cast matters: in whole numbers 1280 / 720 is 1, which would pick the wrong branch. With it
  // 1.78 is above 1.5, so the width grows: 320 * 1280 / 720 = 568.89. For 2048 x 1536 the ratio is
  // 1.33 and the height grows: 480 * 1536 / 2048 = 360.
  if (static_cast<float>(c.frameW) / c.frameH <= 480.0f / 320.0f) {
    h = 480.0f * c.frameH / c.frameW;
  } else {
    w = 320.0f * c.frameW / c.frameH;
  }
  Director::instance().setDesignResolutionSize(w, h, ResolutionPolicy::NoBorder);
  EXPECT_NEAR(Director::instance().winSize().width, c.expectedW, 0.01);
  EXPECT_NEAR(Director::instance().winSize().height, c.expectedH, 0.01);
  // Design and screen now have the same aspect, so nothing is cut off: the visible size equals the
  // design size and starts at 0.
  EXPECT_NEAR(Director::instance().visibleSize().width, c.expectedW, 0.01);
  EXPECT_NEAR(Director::instance().visibleOrigin().x, 0, 0.01);
}

INSTANTIATE_TEST_SUITE_P(Screens, GameDesignSize,
                         ::testing::Values(DesignCase{1280, 720, 568.89f, 320}, DesignCase{2048, 1536, 480, 360},
                                           DesignCase{960, 640, 480, 320}, DesignCase{800, 480, 533.33f, 320}));

TEST_F(DirectorTest, NoBorderWithAnotherAspectCutsTheOverflow) {
  // The fixture has already started a 960 x 640 frame, so the director is reset before another
  // size is set up.
  Director::reset();
  startHeadless(1000, 500);
  director().setDesignResolutionSize(480, 320, ResolutionPolicy::NoBorder);
  EXPECT_EQ(director().winSize(), Size(480, 320));
  EXPECT_NEAR(director().visibleSize().width, 480, 0.01);
  // No-border takes the larger scale, 1000 / 480 = 2.083, over 500 / 320 = 1.5625. The height
  // shown is 500 / 2.083 = 240, and the other 80 points are cut evenly, which puts the origin at
  // 40.
  EXPECT_NEAR(director().visibleSize().height, 240, 0.01);
  EXPECT_NEAR(director().visibleOrigin().y, 40, 0.01);
  director().setDesignResolutionSize(480, 320, ResolutionPolicy::ShowAll);
  // Show-all takes the smaller scale, so the whole design area fits and the rest of the frame
  // stays unused.
  EXPECT_EQ(director().visibleSize(), Size(480, 320));
  director().setDesignResolutionSize(480, 320, ResolutionPolicy::FixedHeight);
  // Fixed-height keeps 320 points over 500 pixels, a scale of 1.5625, and widens the design to
  // 1000 / 1.5625 = 640.
  EXPECT_NEAR(director().winSize().width, 640, 0.01);
}

TEST_F(DirectorTest, ReplacingTheSceneEndsTheOldOne) {
  // Keeps the old scene, and through it the child, alive after the swap so that their state can
  // still be read.
  RefPtr<Scene> old(scene_);
  Node* child = Node::create();
  scene_->addChild(child);
  int fired = 0;
  // An interval of 0 makes the timer due at the very next step, so one frame is enough to show
  // whether it survived.
  child->schedule([&](float) { ++fired; }, 0, "t");
  Scene* next = Scene::create();
  director().replaceScene(next);
  EXPECT_EQ(director().runningScene(), next);
  EXPECT_FALSE(old->isRunning());
  EXPECT_FALSE(child->isScheduled("t"));
  director().stepFrame();
  EXPECT_EQ(fired, 0);
  EXPECT_TRUE(next->isRunning());
}

TEST_F(DirectorTest, ResetEndsEverythingAndStartsAfresh) {
  Node* child = Node::create();
  scene_->addChild(child);
  child->schedule([](float) {}, 0.2f, "t");
  Director::reset();
  // existing() only looks, while instance() creates a director when there is none, so this check
  // has to come first.
  EXPECT_EQ(Director::existing(), nullptr);
  Director& fresh = Director::instance();
  EXPECT_EQ(fresh.runningScene(), nullptr);
  EXPECT_EQ(fresh.scheduler().timerCount(), 0u);
  // The clock starts again from 0 along with the timers.
  EXPECT_EQ(fresh.virtualTicks(), 0);
  fresh.stepFrame();  // no renderer, no scene: still a frame of the clock
  EXPECT_EQ(fresh.totalFrames(), 1u);
}

TEST_F(DirectorTest, AnimationIntervalSetsTheStepLength) {
  director().setAnimationInterval(1.0 / 120);
  // 1/120 s is 6000 ticks, so a second has 720000 ticks and the 1/60 s step used elsewhere is
  // 12000.
  EXPECT_EQ(director().animationIntervalTicks(), 6000);
  director().setAnimationInterval(0);
  // A zero interval is refused with a log line, and the former step length stays in force.
  EXPECT_EQ(director().animationIntervalTicks(), 6000);
  EXPECT_TRUE(logged("bad animation interval"));
}

// Uses no fixture, so it resets the director itself: before, to drop what an earlier test left,
// and after, so that the window does not outlive the test.
TEST(DirectorWindow, OpensOnTheDummyVideoDriver) {
  const char* driver = SDL_getenv("SDL_VIDEODRIVER");
  // The null check comes first because building a std::string from a null pointer is undefined.
  if (!driver || std::string(driver) != "dummy") GTEST_SKIP() << "needs SDL_VIDEODRIVER=dummy";
  Director::reset();
  ASSERT_TRUE(Director::instance().initWindow("test", 320, 200, true));
  EXPECT_FALSE(Director::instance().isHeadless());
  EXPECT_EQ(Director::instance().frameSize(), Size(320, 200));
  Director::instance().stepFrame();
  Director::reset();
}

}  // namespace

namespace {

// A node that takes fingers landing inside its box when `willing`.
class Grabber : public Node, public TouchClaimer {
 public:
  static Grabber* create(std::vector<std::string>* log, const std::string& name) {
    auto* g = createAutoreleased<Grabber>([](Grabber* g) { return g->init(); });
    g->log_ = log;
    g->setName(name);
    g->setContentSize({100, 100});
    return g;
  }
  // Writes the line before deciding, so refused offers show up in the log too. The box and the
  // touch location are compared without conversion, which works because the tests leave the
  // parents where they start.
  bool claimTouchBegan(Touch* touch) override {
    log_->push_back(name() + " offered");
    return willing && boundingBox().contains(touch->location());
  }
  void claimedTouchMoved(Touch*) override { log_->push_back(name() + " moved"); }
  void claimedTouchEnded(Touch*) override { log_->push_back(name() + " ended"); }
  void claimedTouchCancelled(Touch*) override { log_->push_back(name() + " cancelled"); }
  bool willing = true;

 private:
  std::vector<std::string>* log_ = nullptr;
};

// Both nodes contain the point, but the higher one is asked first and takes the finger. From then
// on neither the lower node nor the layer hears of it, right up to the end of the touch.
TEST_F(DirectorTest, AClaimedFingerGoesOnlyToItsClaimer) {
  TouchLog* layer = TouchLog::create("layer", &events_);
  scene_->addChild(layer);
  Grabber* low = Grabber::create(&events_, "low");
  Grabber* high = Grabber::create(&events_, "high");
  layer->addChild(low, 0);
  layer->addChild(high, 1);
  // Pixel (100, 540) is design (50, 270) in view = engine (50, 50): inside both.
  director().handleTouchesBegan({{1, 100, 540}});
  director().handleTouchesMoved({{1, 110, 540}});
  director().handleTouchesEnded({{1, 110, 540}});
  EXPECT_EQ(events_, (std::vector<std::string>{"high offered", "high moved", "high ended"}));
}

TEST_F(DirectorTest, UnclaimedAndHiddenFallThroughToLayers) {
  TouchLog* layer = TouchLog::create("layer", &events_);
  scene_->addChild(layer);
  Grabber* shy = Grabber::create(&events_, "shy");
  shy->willing = false;
  layer->addChild(shy, 1);
  Node* hidden = Node::create();
  hidden->setVisible(false);
  // This node is visible itself; the hidden parent is what keeps it from being offered the
  // fingers.
  hidden->addChild(Grabber::create(&events_, "hidden"));
  layer->addChild(hidden, 2);
  director().handleTouchesBegan({{1, 100, 540}, {2, 900, 40}});
  // Two offers, one per finger, come before any layer is called. Both fingers stay free, so the
  // layer gets them in a single event.
  EXPECT_EQ(events_, (std::vector<std::string>{"shy offered", "shy offered", "layer began 2"}));
}

TEST_F(DirectorTest, ClaimedAndFreeFingersSplitInOneEvent) {
  TouchLog* layer = TouchLog::create("layer", &events_);
  scene_->addChild(layer);
  scene_->addChild(Grabber::create(&events_, "button"), 1);
  // Pixel (900, 40) is engine (450, 300), outside the button's 100 x 100 box. The button refuses
  // that finger and the layer receives it alone.
  director().handleTouchesBegan({{1, 100, 540}, {2, 900, 40}});
  director().handleTouchesMoved({{1, 101, 540}, {2, 901, 40}});
  director().handleTouchesCancelled({{1, 101, 540}, {2, 901, 40}});
  // In each event the claimer is told before the layers, and the layer's count leaves out the
  // claimed finger.
  EXPECT_EQ(events_, (std::vector<std::string>{"button offered", "button offered", "layer began 1", "button moved",
                                               "layer moved 1", "button cancelled", "layer cancelled 1"}));
}

}  // namespace

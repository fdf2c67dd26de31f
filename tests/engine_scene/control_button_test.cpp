// The button of scene files: claims a finger that goes down inside it
// before any touch layer, highlights while the finger is inside, fires on
// touch up inside only.

#include <gtest/gtest.h>

#include "engine/control_button.h"
#include "engine/director.h"
#include "engine/layer.h"
#include "engine/scene.h"
#include "engine/touch.h"
#include "scene_test_support.h"

using namespace engine;

namespace {

// Counts touches, not calls, by adding the size of each batch. The tests read these counts to tell
// whether a finger got past the button.
class CountingLayer : public Layer {
 public:
  static CountingLayer* create() {
    return createAutoreleased<CountingLayer>([](CountingLayer* l) { return l->init(); });
  }
  void onTouchesBegan(const std::vector<Touch*>& touches) override { began += static_cast<int>(touches.size()); }
  void onTouchesEnded(const std::vector<Touch*>& touches) override { ended += static_cast<int>(touches.size()); }
  int began = 0;
  int ended = 0;
};

// View coordinates (y down) of a point given in engine coordinates.
TouchPoint at(float x, float y) { return {1, x, 320 - y}; }

class ControlButtonTest : public scenetest::SceneTest {
 protected:
  // The base SetUp has to run first, because scene() returns null until it has made the running
  // scene. The layer is touch enabled on purpose: otherwise a count of zero would say nothing
  // about the button claiming the finger.
  void SetUp() override {
    SceneTest::SetUp();
    layer_ = CountingLayer::create();
    layer_->setTouchEnabled(true);
    scene()->addChild(layer_);
    button_ = ControlButton::create();
    button_->setContentSize({40, 20});
    button_->setPosition(100, 100);  // anchor in the middle: covers x 80..120, y 90..110
    button_->setHandler([this](Node* sender) {
      ++fired_;
      sender_ = sender;
    });
    layer_->addChild(button_);
  }

  // Plays one whole gesture of finger 1, the id that at() gives to each point. The move to the
  // release point comes before the release, so the button can update its highlight first.
  void tap(float downX, float downY, float upX, float upY) {
    Director& d = Director::instance();
    d.handleTouchesBegan({at(downX, downY)});
    d.handleTouchesMoved({at(upX, upY)});
    d.handleTouchesEnded({at(upX, upY)});
  }

  CountingLayer* layer_ = nullptr;
  ControlButton* button_ = nullptr;
  int fired_ = 0;
  Node* sender_ = nullptr;
};

}  // namespace

TEST_F(ControlButtonTest, ATapInsideFiresOnceAndNoLayerSeesIt) {
  // Both points lie within x 80..120 and y 90..110, so the finger moves without leaving the
  // button.
  tap(100, 100, 105, 102);
  EXPECT_EQ(fired_, 1);
  EXPECT_EQ(sender_, button_);
  EXPECT_EQ(layer_->began, 0);
  EXPECT_EQ(layer_->ended, 0);
  EXPECT_FALSE(button_->isHighlighted());
}

TEST_F(ControlButtonTest, ReleasingOutsideDoesNotFire) {
  // Sent step by step instead of through tap(), because the highlight has to be checked between
  // the moves.
  Director& d = Director::instance();
  d.handleTouchesBegan({at(100, 100)});
  EXPECT_TRUE(button_->isHighlighted());
  d.handleTouchesMoved({at(200, 200)});
  EXPECT_FALSE(button_->isHighlighted());
  d.handleTouchesMoved({at(101, 101)});
  EXPECT_TRUE(button_->isHighlighted());
  d.handleTouchesMoved({at(200, 200)});
  d.handleTouchesEnded({at(200, 200)});
  EXPECT_EQ(fired_, 0);
  EXPECT_EQ(layer_->began, 0);  // the finger stayed the button's
}

TEST_F(ControlButtonTest, TouchesItCannotTakeReachTheLayers) {
  struct Case {
    const char* what;
    // Gets the button and layer as arguments because the loop makes new ones for each case, after
    // this table is built.
    std::function<void(ControlButton*, Layer*)> setUp;
    float x, y;
  };
  const Case cases[] = {
      {"outside", [](ControlButton*, Layer*) {}, 10, 10},
      {"disabled", [](ControlButton* b, Layer*) { b->setEnabled(false); }, 100, 100},
      {"hidden", [](ControlButton* b, Layer*) { b->setVisible(false); }, 100, 100},
      {"hidden parent", [](ControlButton*, Layer* l) { l->setVisible(false); }, 100, 100},
      {"off the scene", [](ControlButton* b, Layer*) { b->removeFromParent(false); }, 100, 100},
  };
  for (const Case& c : cases) {
    // The framework has already run SetUp once and runs TearDown again after the loop, so both
    // must bear being repeated. Each case gets a new layer, hence began is 1 and not a running
    // total. fired_ is not reset, so a wrong fire in one case also fails the cases after it.
    SetUp();
    c.setUp(button_, layer_);
    tap(c.x, c.y, c.x, c.y);
    EXPECT_EQ(fired_, 0) << c.what;
    // A hidden layer still receives touches; the button in it does not.
    EXPECT_EQ(layer_->began, 1) << c.what;
    TearDown();
  }
}

TEST_F(ControlButtonTest, TheTopMostButtonWins) {
  ControlButton* above = ControlButton::create();
  above->setContentSize({40, 20});
  // This button covers x 90..130 and the fixture's covers 80..120, so the tap at x 105 lies in
  // both and the order of 5 decides.
  above->setPosition(110, 100);
  int aboveFired = 0;
  above->setHandler([&](Node*) { ++aboveFired; });
  layer_->addChild(above, 5);
  tap(105, 100, 105, 100);
  EXPECT_EQ(aboveFired, 1);
  EXPECT_EQ(fired_, 0);
}

TEST_F(ControlButtonTest, AHandlerMayRemoveItsButton) {
  // Replaces the handler from SetUp. The button leaves its parent while its own handler is still
  // running, and the parent() check below needs the object to be alive after the tap.
  button_->setHandler([this](Node* sender) {
    ++fired_;
    sender->removeFromParent();
  });
  tap(100, 100, 100, 100);
  EXPECT_EQ(fired_, 1);
  EXPECT_EQ(button_->parent(), nullptr);
}

TEST_F(ControlButtonTest, TitleIsKeptAndCanBeSetAgain) {
  button_->setTitle("OK");
  ASSERT_NE(button_->titleLabel(), nullptr);
  EXPECT_EQ(button_->title(), "OK");
  // Passes the button its own title, which must survive even if the argument refers to the string
  // being replaced.
  button_->setTitle(button_->title());
  EXPECT_EQ(button_->title(), "OK");
  // Half of the 40 x 20 content size: the label sits in the middle of the button's box.
  EXPECT_FLOAT_EQ(button_->titleLabel()->x(), 20);
  EXPECT_FLOAT_EQ(button_->titleLabel()->y(), 10);
}

// Timelines of built scene files stepped by the Director's frames: values
// along the keyframes, callbacks at their time, chains, completion notices,
// the return of properties other timelines animate, pausing and removal.

#include <cmath>

#include "engine/director.h"
#include "engine/scene.h"
#include "engine/scene/scene_easing.h"
#include "engine/scene/scene_reader.h"
#include "engine/sprite.h"
#include "scene_fixture.h"

using namespace engine;
using scenefixture::SceneFixtureTest;

namespace {

// Writes down each completed timeline with what was running at that moment.
class Listener : public AnimationManagerDelegate {
 public:
  explicit Listener(AnimationManager* manager) : manager_(manager) {}
  // Notes the running timeline before calling onComplete, so the record shows the state the
  // manager had on its own, not what the test's reaction made of it.
  void completedAnimationSequenceNamed(const std::string& name) override {
    completed.push_back(name);
    runningWhenTold.push_back(manager_->runningSequenceName());
    if (onComplete) onComplete(name);
  }
  std::vector<std::string> completed, runningWhenTold;
  std::function<void(const std::string&)> onComplete;

 private:
  AnimationManager* manager_;
};

class TimelineTest : public SceneFixtureTest {
 protected:
  // Adds the root to the running scene, since a detached root does not advance. On a failed load
  // it records the failure and returns null.
  Node* load(const std::string& name) {
    Node* root = reader_.readNodeGraphFromFile(name);
    EXPECT_NE(root, nullptr);
    if (root) scene()->addChild(root);
    return root;
  }
  SceneReader reader_;
};

}  // namespace

TEST_F(TimelineTest, ValuesFollowTheKeyframes) {
  Node* root = load("ccbi/popup.ccbi");
  Node* frame = root->getChildByTag(1);
  EXPECT_EQ(frame->opacity(), 0);
  step(15);  // 0.25 s of 0.5: half way from 0 to 255
  // Half of 255 is 127.5, so the tolerance leaves the rounding open.
  EXPECT_NEAR(frame->opacity(), 128, 1);
  step(15);
  EXPECT_EQ(frame->opacity(), 255);
  // Nothing is chained to "Default", so no timeline runs after it, but its name stays available as
  // the last completed one.
  EXPECT_EQ(AnimationManager::of(root)->runningSequenceName(), "");
  EXPECT_EQ(AnimationManager::of(root)->lastCompletedSequenceName(), "Default");
}

TEST_F(TimelineTest, EasedSegmentsFollowTheirCurve) {
  Node* root = load("ccbi/popup.ccbi");
  AnimationManager* manager = AnimationManager::of(root);
  ASSERT_TRUE(manager->runAnimations("remove"));
  Node* frame = root->getChildByTag(1);
  EXPECT_FLOAT_EQ(frame->scaleX(), 1);
  step(6);  // 0.1 s of 0.25, "backin" from 1 to 0.5
  // 0.1 s of 0.25 s is a progress of 0.4. The curve's value at that point scales the way from 1 to
  // 0.5; it is still negative there, so the scale rises above 1 before it shrinks.
  const float expected = 1 + (0.5f - 1) * sceneEase(SceneEase::BackIn, 0, 0.4f);
  EXPECT_NEAR(frame->scaleX(), expected, 1e-3);
  EXPECT_GT(frame->scaleX(), 1);  // back-in first pulls the other way
}

TEST_F(TimelineTest, PositionsMoveInTheirCornerAndUnits) {
  Node* unit = load("ccbi/unit.ccbi");
  // Starting a timeline applies its first keyframes at once: the position is checked below before
  // any frame has run.
  AnimationManager::of(unit)->runAnimations("walk");
  Node* marker = unit->getChildByTag(3);
  // Centre of a 24 x 16 root: x = 12 + 10, y = 8 + 50% of 16.
  EXPECT_FLOAT_EQ(marker->x(), 22);
  EXPECT_FLOAT_EQ(marker->y(), 16);
  step(12);  // 0.2 s of 0.4
  // Half of the 0.4 s has passed and x has moved by 5. Only the offset from the centre is
  // animated, so the corner's share of 12 stays in the sum.
  EXPECT_NEAR(marker->x(), 27, 1e-3);
  EXPECT_FLOAT_EQ(marker->y(), 16);
}

TEST_F(TimelineTest, FrameKeyframesChangeThePicture) {
  Node* unit = load("ccbi/unit.ccbi");
  auto* body = dynamic_cast<Sprite*>(unit->getChildByTag(1));
  ASSERT_NE(body, nullptr);
  EXPECT_EQ(body->contentSize(), Size(8, 8));
  AnimationManager::of(unit)->runAnimations("walk");
  // 11 frames are about 0.183 s, just short of the keyframe at 0.2 s. Pictures switch on the frame
  // that reaches their time, with nothing in between.
  step(11);
  EXPECT_EQ(body->contentSize(), Size(8, 8));
  step(1);  // 0.2 s: the second picture
  EXPECT_EQ(body->contentSize(), Size(16, 4));
  step(12);  // the chained "walk" starts again with the first
  EXPECT_EQ(body->contentSize(), Size(8, 8));
}

TEST_F(TimelineTest, InstantKeyframesHoldTheirValue) {
  Node* unit = load("ccbi/unit.ccbi");
  AnimationManager::of(unit)->runAnimations("attack");
  Node* body = unit->getChildByTag(1);
  // 12 frames are 0.2 s, two thirds of the way to 0.3 s, and two thirds of 30 is 20.
  step(12);
  EXPECT_NEAR(body->rotation(), 20, 1e-3);  // linear 0 -> 30 over 0.3 s
  step(6);
  EXPECT_FLOAT_EQ(body->rotation(), 30);
  step(12);  // 0.5 s: held at 30 until the next keyframe
  EXPECT_FLOAT_EQ(body->rotation(), 30);
}

TEST_F(TimelineTest, StartingATimelineReturnsWhatOnlyOthersAnimate) {
  Node* unit = load("ccbi/unit.ccbi");
  AnimationManager* manager = AnimationManager::of(unit);
  Node* body = unit->getChildByTag(1);
  Node* weapon = unit->getChildByTag(2);
  // Each start returns the properties that an earlier timeline changed and the new one does not
  // animate to the value in the scene file. This happens inside runAnimations, so the checks after
  // "attack" and "wait" need no frame in between.
  manager->runAnimations("dead");
  step(9);
  EXPECT_LT(body->opacity(), 255);
  manager->runAnimations("attack");
  EXPECT_EQ(body->opacity(), 255);  // back to the file's value
  EXPECT_TRUE(weapon->isVisible());  // "attack" shows it at 0
  step(6);
  manager->runAnimations("wait");
  EXPECT_FALSE(weapon->isVisible());  // the file hides it
  EXPECT_FLOAT_EQ(body->rotation(), 0);
  EXPECT_FLOAT_EQ(body->y(), 8);
}

TEST_F(TimelineTest, ChainedTimelinesStartBeforeTheDelegateHears) {
  Node* unit = load("ccbi/unit.ccbi");
  AnimationManager* manager = AnimationManager::of(unit);
  Listener listener(manager);
  manager->setDelegate(&listener);
  EXPECT_EQ(manager->runningSequenceName(), "wait");  // auto-play
  step(30);
  step(30);
  // "wait" lasts 30 frames and is chained to itself, so two rounds complete it twice. That the
  // manager already reports "wait" as running at each notice shows that the chain started first.
  // "dead" has no chain and reports an empty name.
  ASSERT_EQ(listener.completed, (std::vector<std::string>{"wait", "wait"}));
  EXPECT_EQ(listener.runningWhenTold, (std::vector<std::string>{"wait", "wait"}));
  manager->runAnimations("dead");
  step(18);
  EXPECT_EQ(listener.completed.back(), "dead");
  EXPECT_EQ(listener.runningWhenTold.back(), "");
  EXPECT_FALSE(manager->isRunning());
  EXPECT_FALSE(unit->getChildByTag(1)->isVisible());
}

TEST_F(TimelineTest, ADelegateThatStartsAnotherTimelineWinsOverTheChain) {
  Node* unit = load("ccbi/unit.ccbi");
  AnimationManager* manager = AnimationManager::of(unit);
  Listener listener(manager);
  // By the time the delegate hears of the end, the chain has already restarted "wait". The
  // timeline started here must replace that one and must not be overwritten once the delegate
  // returns.
  listener.onComplete = [manager](const std::string& name) {
    if (name == "wait") manager->runAnimations("walk");
  };
  manager->setDelegate(&listener);
  step(30);
  EXPECT_EQ(manager->runningSequenceName(), "walk");
}

TEST_F(TimelineTest, CallbacksFireOnceAtTheirTime) {
  // unit.ccbi's "attack": owner callback at 0.2 s, root callback at 0.4 s.
  class Counter : public Node, public SelectorResolver {
   public:
    SceneHandler resolveCallFuncSelector(Ref*, const std::string& name) override {
      return [this, name](Node*) { calls.push_back(name); };
    }
    std::vector<std::string> calls;
  };
  // The handlers capture the bare pointer, so the RefPtr keeps the object alive while the timeline
  // can still call them.
  RefPtr<Counter> owner(createAutoreleased<Counter>([](Counter* c) { return c->init(); }));
  SceneReader reader;
  reader.setOwner(owner.get());
  reader.setSelectorResolver(owner.get());
  Node* unit = reader.readNodeGraphFromFile("ccbi/unit.ccbi");
  scene()->addChild(unit);
  AnimationManager::of(unit)->runAnimations("attack");
  std::vector<std::string> seen;
  // Stepping one frame at a time lets each new call be labelled with the frame it came in. The
  // loop runs on to frame 40, well past both callbacks, so a second firing would show up as an
  // extra entry.
  for (int frame = 1; frame <= 40; ++frame) {
    step(1);
    while (seen.size() < owner->calls.size()) seen.push_back(owner->calls[seen.size()] + "@" + std::to_string(frame));
  }
  // 0.2 s is the 12th frame of 1/60 s, 0.4 s the 24th.
  EXPECT_EQ(seen, (std::vector<std::string>{"check_attack@12", "attack_diract@24"}));
}

TEST_F(TimelineTest, ADelegateMayRemoveTheRootWhenATimelineEnds) {
  Node* popup = load("ccbi/popup.ccbi");
  AnimationManager* manager = AnimationManager::of(popup);
  Listener listener(manager);
  // The delegate takes the root out of the scene while its manager is still reporting the end, so
  // the manager must cope with losing its node during the call.
  listener.onComplete = [popup](const std::string& name) {
    if (name == "remove") {
      popup->removeAllChildren();
      popup->removeFromParent();
    }
  };
  manager->setDelegate(&listener);
  manager->runAnimations("remove");
  // "remove" takes 0.25 s, or 15 frames, so 20 frames pass its end.
  step(20);
  EXPECT_EQ(scene()->childCount(), 0u);
  EXPECT_EQ(listener.completed, std::vector<std::string>{"remove"});
  // Further frames run with the root gone; a registration left behind would be reached here.
  step(5);
}

TEST_F(TimelineTest, ACallbackThatRemovesTheRootEndsTheStep) {
  class Remover : public Node, public SelectorResolver {
   public:
    // Each handler notes its name and then removes the node it is given, which is the root the
    // timeline belongs to.
    SceneHandler resolveCallFuncSelector(Ref*, const std::string& name) override {
      return [this, name](Node* root) {
        calls.push_back(name);
        root->removeFromParent();
      };
    }
    std::vector<std::string> calls;
  };
  RefPtr<Remover> owner(createAutoreleased<Remover>([](Remover* r) { return r->init(); }));
  SceneReader reader;
  reader.setOwner(owner.get());
  reader.setSelectorResolver(owner.get());
  Node* unit = reader.readNodeGraphFromFile("ccbi/unit.ccbi");
  scene()->addChild(unit);
  AnimationManager::of(unit)->runAnimations("attack");
  // One long frame passes both callbacks; the first removes the root.
  Director::instance().mainLoop(0.5);
  step(60);
  // The second callback, at 0.4 s, falls inside the same 0.5 s frame as the first at 0.2 s. The
  // step must therefore look again after each callback, not fire everything that is due.
  EXPECT_EQ(owner->calls, std::vector<std::string>{"check_attack"});
}

TEST_F(TimelineTest, APausedOrDetachedRootDoesNotAdvance) {
  Node* popup = load("ccbi/popup.ccbi");
  Node* frame = popup->getChildByTag(1);
  popup->pauseSchedulerAndActions();
  // These frames are lost, not saved up: after resuming, 15 frames bring the fade to its middle,
  // as if it had just begun.
  step(15);
  EXPECT_EQ(frame->opacity(), 0);
  popup->resumeSchedulerAndActions();
  step(15);
  EXPECT_NEAR(frame->opacity(), 128, 1);
  // Holds the popup while it has no parent, since removal gives up the scene's reference.
  RefPtr<Node> keep(popup);
  // With false the timeline keeps its place: once added again, the popup needs only the remaining
  // 15 frames to reach 255.
  popup->removeFromParent(false);
  step(30);
  EXPECT_NEAR(frame->opacity(), 128, 1);
  scene()->addChild(popup);
  step(15);
  EXPECT_EQ(frame->opacity(), 255);
}

TEST_F(TimelineTest, UnknownTimelinesAreRefused) {
  Node* popup = load("ccbi/popup.ccbi");
  AnimationManager* manager = AnimationManager::of(popup);
  // A refused name leaves the running timeline alone and is logged together with the scene file,
  // as the next checks show.
  EXPECT_FALSE(manager->runAnimations("Score prev"));
  EXPECT_TRUE(logged(">> Fail! scene file ccbi/popup.ccbi: no timeline \"Score prev\""));
  EXPECT_EQ(manager->runningSequenceName(), "Default");
  EXPECT_EQ(manager->timelineNames(), (std::vector<std::string>{"Default", "remove"}));
}

TEST_F(TimelineTest, HundredsOfInstancesRunTheirOwnTimelines) {
  std::vector<Node*> units;
  for (int i = 0; i < 300; ++i) units.push_back(load("ccbi/unit.ccbi"));
  // All instances come from one scene file, but only those with an even index change to "dead".
  // After its 18 frames these are hidden and idle, while their odd neighbours are still in "wait",
  // so no playing state may be shared.
  for (size_t i = 0; i < units.size(); i += 2) AnimationManager::of(units[i])->runAnimations("dead");
  step(18);
  for (size_t i = 0; i < units.size(); ++i) {
    EXPECT_EQ(units[i]->getChildByTag(1)->isVisible(), i % 2 == 1) << i;
    EXPECT_EQ(AnimationManager::of(units[i])->runningSequenceName(), i % 2 ? "wait" : "") << i;
  }
}

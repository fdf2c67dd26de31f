/*
 * Runs numbered states as actions on one node and named timelines through the animation manager of
 * another. Both remember what was started last and ignore a repeat. Starting a timeline makes this
 * object the manager's delegate, and the destructor withdraws it, so a sceneNode that is set must
 * still be alive at that time.
 */
#include "presentation/zorv_object.h"

#include "engine/actions.h"
#include "presentation/sprite_actions.h"
#include "presentation/stage.h"

ZorvObject* ZorvObject::create() {
  return engine::createAutoreleased<ZorvObject>([](ZorvObject* object) { return object->init(); });
}

ZorvObject::~ZorvObject() {
  if (!sceneNode) return;
  if (engine::AnimationManager* manager = engine::AnimationManager::of(sceneNode)) {
    // Another object may have become the delegate since, and its registration must stay.
    if (manager->delegate() == this) manager->setDelegate(nullptr);
  }
}

void ZorvObject::setAnimation(int state, float delay) {
  if (state == animation || animation == 9) return;
  // The state is stored even without a sprite, so asking for it again after one is set does
  // nothing.
  animation = state;
  if (!sprite) return;
  sprite->stopAllActions();

  using namespace engine;
  const float s = baseScale;
  const float x = sprite->x(), y = sprite->y();
  switch (state) {
    case 1:
      sprite->runAction(ScaleKick(s, 0.8f, 1.2f));
      break;
    case 2:
      sprite->runAction(ScaleKick(s, 1.3f, 1));
      break;
    case 4:
      sprite->runAction(ScalePulse(s));
      break;
    case 6:
      // The sprite jumps to its start below; x and y were read before this and remain the goal of
      // the slide.
      sprite->setPosition(x, mg.screenHeight - scrHeight);
      sprite->setOpacity(0);
      sprite->runAction(Spawn::create(SlideInTo(x, y, 4, delay), FadeIn::create(delay + 0.2f)));
      break;
    case 9:
      // Its completion step does nothing: a leaving object is not taken away.
      sprite->runAction(Spawn::create(SlideOutTo(x, y, 4, mg.screenHeight - scrHeight, delay),
                                      FadeOut::create(delay + 0.2f)));
      break;
    default:
      break;
  }
}

void ZorvObject::setAnimation(const std::string& timelineName) {
  if (timelineName == animationName) return;
  // Stored before the sceneNode check: a name asked for too early is not run by asking again.
  animationName = timelineName;
  stopAllActions();
  if (!sceneNode) return;
  if (engine::AnimationManager* manager = engine::AnimationManager::of(sceneNode)) {
    manager->runAnimations(timelineName);
    manager->setDelegate(this);
  }
}

float ZorvObject::getX() const { return x(); }

float ZorvObject::getY() const { return mg.screenHeight - y(); }

#include "presentation/zorv_object.h"

#include "engine/actions.h"
#include "presentation/stage.h"

ZorvObject* ZorvObject::create() {
  return engine::createAutoreleased<ZorvObject>([](ZorvObject* object) { return object->init(); });
}

ZorvObject::~ZorvObject() {
  if (!sceneNode) return;
  if (engine::AnimationManager* manager = engine::AnimationManager::of(sceneNode)) {
    if (manager->delegate() == this) manager->setDelegate(nullptr);
  }
}

void ZorvObject::setAnimation(int state, float delay) {
  if (state == animation || animation == 9) return;
  animation = state;
  if (!sprite) return;
  sprite->stopAllActions();

  using namespace engine;
  const float s = baseScale;
  const float x = sprite->x(), y = sprite->y();
  switch (state) {
    case 1:
      sprite->runAction(Sequence::create(ScaleTo::create(0.05f, s * 0.8f), ScaleTo::create(0.2f, s * 1.2f)));
      break;
    case 2:
      sprite->runAction(Sequence::create(ScaleTo::create(0.05f, s * 1.3f), ScaleTo::create(0.2f, s)));
      break;
    case 4:
      sprite->runAction(
          RepeatForever::create(Sequence::create(ScaleTo::create(0.4f, s * 1.1f), ScaleTo::create(0.4f, s * 0.9f))));
      break;
    case 6:
      sprite->setPosition(x, mg.screenHeight - scrHeight);
      sprite->setOpacity(0);
      sprite->runAction(Spawn::create(Sequence::create(DelayTime::create(delay), MoveTo::create(0.15f, Vec2{x, y + 4}),
                                                       MoveTo::create(0.05f, Vec2{x, y})),
                                      FadeIn::create(delay + 0.2f)));
      break;
    case 9:
      sprite->runAction(Sequence::create(
          Spawn::create(Sequence::create(DelayTime::create(delay), MoveTo::create(0.05f, Vec2{x, y + 4}),
                                         MoveTo::create(0.15f, Vec2{x, mg.screenHeight - scrHeight})),
                        FadeOut::create(delay + 0.2f)),
          CallFunc::create([] {})));
      break;
    default:
      break;
  }
}

void ZorvObject::setAnimation(const std::string& timelineName) {
  if (timelineName == animationName) return;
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

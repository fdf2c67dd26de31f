/*
 * Gives a new scene the Director's win size, or a default Size when no Director exists, and
 * positions it by its corner.
 */
#include "engine/scene.h"

#include "engine/director.h"

namespace engine {

Scene::Scene() {
  setIgnoreAnchorPointForPosition(true);
  setAnchorPoint({0.5f, 0.5f});
}

Scene* Scene::create() {
  return createAutoreleased<Scene>([](Scene* s) { return s->init(); });
}

bool Scene::init() {
  Director* director = Director::existing();
  setContentSize(director ? director->winSize() : Size());
  return true;
}

}  // namespace engine

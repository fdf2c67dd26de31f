/*
 * Places the layer by its bottom-left corner, and takes the Director's size once in init(), or a
 * default Size when no Director exists.
 */
#include "engine/layer.h"

#include "engine/director.h"

namespace engine {

Layer::Layer() {
  setIgnoreAnchorPointForPosition(true);
  setAnchorPoint({0.5f, 0.5f});
}

Layer* Layer::create() {
  return createAutoreleased<Layer>([](Layer* l) { return l->init(); });
}

bool Layer::init() {
  Director* director = Director::existing();
  setContentSize(director ? director->winSize() : Size());
  return true;
}

}  // namespace engine

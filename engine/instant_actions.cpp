/*
 * Creates actions that do their work in update() and ignore the time value they get. Each create()
 * stores the settings in the new object, and clone() passes them to create() again, so a copy
 * starts without a target. An update() without a target does nothing.
 */
#include "engine/instant_actions.h"

#include "engine/node.h"

namespace engine {

CallFunc* CallFunc::create(std::function<void()> function) {
  return createAutoreleased<CallFunc>([&](CallFunc* a) {
    a->function_ = std::move(function);
    return true;
  });
}

void CallFunc::update(float t) {
  (void)t;
  // An empty std::function would throw when called, so it is skipped like a missing target.
  if (target_ && function_) function_();
}

// The copy holds its own function object, but whatever that captured by reference or pointer
// remains shared.
CallFunc* CallFunc::clone() const { return create(function_); }

Place* Place::create(const Vec2& position) {
  return createAutoreleased<Place>([&](Place* a) {
    a->position_ = position;
    return true;
  });
}

void Place::update(float t) {
  (void)t;
  if (target_) target_->setPosition(position_);
}

Place* Place::clone() const { return create(position_); }

Show* Show::create() {
  return createAutoreleased<Show>([](Show*) { return true; });
}

void Show::update(float t) {
  (void)t;
  if (target_) target_->setVisible(true);
}

Show* Show::clone() const { return create(); }

Hide* Hide::create() {
  return createAutoreleased<Hide>([](Hide*) { return true; });
}

void Hide::update(float t) {
  (void)t;
  if (target_) target_->setVisible(false);
}

Hide* Hide::clone() const { return create(); }

RemoveSelf* RemoveSelf::create(bool cleanup) {
  return createAutoreleased<RemoveSelf>([&](RemoveSelf* a) {
    a->cleanup_ = cleanup;
    return true;
  });
}

void RemoveSelf::update(float t) {
  (void)t;
  // Clean-up stops this action too (target_ is cleared), so work on a copy.
  Node* node = target_;
  // The node goes straight to removeFromParent(), and no member is read after that call.
  if (node) node->removeFromParent(cleanup_);
}

RemoveSelf* RemoveSelf::clone() const { return create(cleanup_); }

}  // namespace engine

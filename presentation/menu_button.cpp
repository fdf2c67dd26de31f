/*
 * Keeps the registry of code-made buttons, animates them and finds the one under a touch. The make
 * functions go through wrap, which retains the sprite, notes the current layer index and appends
 * the button to the registry, whose reference keeps it alive. Touches walk that list from the
 * newest end and pass over buttons below the layer threshold. Exit animations end in finish, which
 * takes the button out again. InitMenuButtonAll has to run first, since without the registry no
 * button is wrapped.
 */
#include "presentation/menu_button.h"

#include <algorithm>

#include "engine/actions.h"
#include "engine/sprite.h"
#include "framework/log.h"
#include "presentation/sprite_actions.h"
#include "presentation/sprites.h"
#include "presentation/stage.h"

std::vector<engine::RefPtr<MenuButton>>* __arrMenuButton = nullptr;
int __sprBtnTouchLayerIndex = 0;
MenuButton* __blankMenuButton = nullptr;
MenuButton* __BackButton = nullptr;
MenuButton* __TabMenuButton = nullptr;

MenuButton* MenuButton::create() {
  return engine::createAutoreleased<MenuButton>([](MenuButton* b) { return b->init(); });
}

// Lets go of the sprite but does not take it off its parent; the removal functions do that.
MenuButton::~MenuButton() {
  if (sprite) sprite->release();
}

void MenuButton::setSprite(engine::Node* node) {
  // Retain before release: setting the node already held could otherwise drop its last reference.
  if (node) node->retain();
  if (sprite) sprite->release();
  sprite = node;
}

void MenuButton::remove() { M_RemoveMenuButton(this); }

void MenuButton::finish() {
  stopAllActions();
  const int state = animation;
  if (state == MENU_ANI_POP_OUT || state == MENU_ANI_LEAVE_UP || state == MENU_ANI_LEAVE_DOWN ||
      state == MENU_ANI_FADE_AWAY) {
    M_RemoveMenuButton(this);  // may be the last reference: nothing after this
    return;
  }
  if (state == MENU_ANI_PULSE) animation = MENU_ANI_NONE;
}

// Records the state, then replaces the sprite's running actions with those of the new state. The
// three exits refused here are final: another state would stop their actions, and with them the
// finish step that removes the button. The state is recorded even when there is no sprite to
// animate.
void MenuButton::setAnimation(int state, float delay) {
  if (state == animation || noAnimation) return;
  if (animation == MENU_ANI_LEAVE_UP || animation == MENU_ANI_LEAVE_DOWN || animation == MENU_ANI_FADE_AWAY) return;
  animation = state;
  if (!sprite) return;
  sprite->stopAllActions();

  using namespace engine;
  const float s = baseScale;
  // Read before any case moves the sprite, because the entrances slide back to this point.
  const float x = sprite->x(), y = sprite->y();
  const float screenHeight = mg.screenHeight;
  // The button may go away in its finish step; the action keeps it alive.
  RefPtr<MenuButton> self(this);
  auto finishStep = [self] { self->finish(); };
  auto blendPremultiplied = [this] {
    if (auto* picture = dynamic_cast<Sprite*>(sprite)) picture->setBlendFunc(BlendFunc::alphaPremultiplied());
  };

  switch (state) {
    case MENU_ANI_PRESS:
      sprite->runAction(ScaleKick(s, 0.9f, 1.1f));
      break;
    case MENU_ANI_RELEASE:
      blendPremultiplied();
      sprite->runAction(ScaleKick(s, 1.15f, 1));
      break;
    case MENU_ANI_POP_OUT:
      blendPremultiplied();
      sprite->runAction(Sequence::create(ScaleKick(s, 1.2f, 1), FadeOut::create(0.25f), CallFunc::create(finishStep)));
      break;
    case MENU_ANI_PULSE:
      sprite->runAction(ScalePulse(s));
      break;
    case MENU_ANI_BOUNCE:
      sprite->runAction(Sequence::create(ScaleKick(s, 0.8f, 1.2f), ScaleTo::create(0.1f, s)));
      // Reset at once, or the same-state check at the top would refuse the next bounce.
      animation = MENU_ANI_NONE;
      break;
    case MENU_ANI_ENTER_BELOW:
      // Starts out of sight below the screen, transparent, and rises into place.
      sprite->setPosition(x, screenHeight - (scrHeight + 32));
      sprite->setOpacity(0);
      // With delay 0.1 the fade waits 0.1 s and then takes 0.3 s.
      sprite->runAction(Spawn::create(SlideInTo(x, y, 4, delay),
                                      Sequence::create(DelayTime::create(delay), FadeIn::create(delay + 0.2f))));
      break;
    case MENU_ANI_ENTER_ABOVE:
      sprite->setPosition(x, screenHeight + 24);
      sprite->setOpacity(0);
      sprite->runAction(Spawn::create(SlideInTo(x, y, -4, delay), FadeIn::create(delay + 0.2f)));
      break;
    case MENU_ANI_LEAVE_UP:
      sprite->runAction(Sequence::create(
          Spawn::create(SlideOutTo(x, y, -4, screenHeight, delay), FadeOut::create(delay + 0.2f)),
          CallFunc::create(finishStep)));
      break;
    case MENU_ANI_LEAVE_DOWN:
      sprite->runAction(Sequence::create(
          Spawn::create(SlideOutTo(x, y, 4, screenHeight - scrHeight, delay), FadeOut::create(delay + 0.2f)),
          CallFunc::create(finishStep)));
      break;
    case MENU_ANI_FADE_AWAY:
      // Here delay stretches the fade instead of postponing it: 0.1 gives a fade of 0.3 s, and
      // only then is the button removed.
      sprite->runAction(Sequence::create(FadeOut::create(delay + 0.2f), CallFunc::create(finishStep)));
      break;
    case MENU_ANI_SHOW:
      sprite->setVisible(true);
      break;
    case MENU_ANI_HIDE:
      sprite->setVisible(false);
      break;
    default:
      break;
  }
}

namespace {

// The empty list stands in before init and after free, so lookups can loop without a null check.
// Nothing may be added through it, which is why wrap tests __arrMenuButton itself.
std::vector<engine::RefPtr<MenuButton>>& registry() {
  static std::vector<engine::RefPtr<MenuButton>> empty;
  return __arrMenuButton ? *__arrMenuButton : empty;
}

// These buttons are not put in the registry, so the retain is what keeps them alive. They outlast
// FreeMenuButtonAll, and a later init reuses them.
MenuButton* makeKeyButton(int key) {
  MenuButton* button = MenuButton::create();
  button->retain();
  button->key = key;
  return button;
}

// The returned pointer is borrowed: the registry holds the button's reference.
MenuButton* wrap(engine::Node* sprite, int key, void* userData, float scale, int animation, float delay) {
  if (!sprite || !__arrMenuButton) return nullptr;
  MenuButton* button = MenuButton::create();
  button->enabled = 1;
  button->ownsSprite = 0;
  button->noAnimation = 0;
  button->userData = userData;
  button->key = key;
  button->animation = MENU_ANI_NONE;
  button->setSprite(sprite);
  float base = scale != 0 ? scale : sprite->scaleX();
  if (base == 0) base = 0.5f;
  // Animations scale relative to baseScale, so it must be set before setAnimation runs below.
  button->baseScale = base;
  sprite->setScale(base);
  button->touchLayer = M_GetCurrentLayerIndex();
  __arrMenuButton->push_back(button);
  if (animation != 0) button->setAnimation(animation, delay);
  return button;
}

MenuButton* wrapFrame(float x, float y, const char* frameName, int key, void* userData, float scale, int animation,
                      float delay) {
  engine::Sprite* sprite = M_MakeSpriteFrame(x, y, frameName);
  if (!sprite) return nullptr;
  MenuButton* button = wrap(sprite, key, userData, scale, animation, delay);
  sprite->release();  // the button holds it now
  if (!button) return nullptr;
  // An entering button already waits out of sight and slides to where it was made.
  if (button->animation != MENU_ANI_ENTER_BELOW && button->animation != MENU_ANI_ENTER_ABOVE) {
    sprite->setPosition(x, y);
  }
  button->ownsSprite = 1;
  return button;
}

// Puts the sprite, not the button, on the layer. Without a layer the sprite gets no parent, and
// touches skip the button.
MenuButton* addFrame(MenuButton* button) {
  if (!button) return nullptr;
  if (engine::Node* layer = M_GetCurrentLayer()) layer->addChild(button->sprite, M_GetZOrder());
  return button;
}

// The bounding box is in the parent's space, so the point is converted to that space first. The
// parent must not be null; both callers check it.
bool hitsSprite(MenuButton* button, const engine::Vec2& enginePoint) {
  engine::Node* parent = button->sprite->parent();
  const engine::Vec2 local = parent->convertToNodeSpace(enginePoint);
  return button->sprite->boundingBox().contains(local);
}

}  // namespace

// Can be called again: registered buttons and the two key buttons are kept, while the threshold
// and the last tap are reset.
void InitMenuButtonAll() {
  if (!__arrMenuButton) __arrMenuButton = new std::vector<engine::RefPtr<MenuButton>>();
  __sprBtnTouchLayerIndex = 0;
  if (!__blankMenuButton) __blankMenuButton = makeKeyButton(0);
  if (!__BackButton) __BackButton = makeKeyButton(2);
  __TabMenuButton = __blankMenuButton;
}

void M_RemoveAllMenuButton() {
  if (__arrMenuButton) __arrMenuButton->clear();
  __sprBtnTouchLayerIndex = 0;
}

void FreeMenuButtonAll() {
  M_RemoveAllMenuButton();
  delete __arrMenuButton;
  __arrMenuButton = nullptr;
  __sprBtnTouchLayerIndex = 0;
}

// With threshold 2, buttons made on layer 2 or higher react and those from layer 1 are passed
// over.
void M_SetMenuButtonTouchLayer(int layer) { __sprBtnTouchLayerIndex = layer; }
int M_GetMenuButtonTouchLayer() { return __sprBtnTouchLayerIndex; }
MenuButton* M_GetBackButton() { return __BackButton; }
MenuButton* M_GetTabMenuButton() { return __TabMenuButton; }

MenuButton* M_MakeMenuButtonSprite(engine::Node* sprite, int key, float scale, int animation, float delay) {
  return wrap(sprite, key, nullptr, scale, animation, delay);
}

// A data button gets key -1. A literal 0 as second argument selects the int overload, nullptr this
// one.
MenuButton* M_MakeMenuButtonSprite(engine::Node* sprite, void* userData, float scale, int animation, float delay) {
  return wrap(sprite, -1, userData, scale, animation, delay);
}

MenuButton* M_MakeMenuButtonFrame(float x, float y, const char* frameName, int key, float scale, int animation,
                                  float delay) {
  return wrapFrame(x, y, frameName, key, nullptr, scale, animation, delay);
}

MenuButton* M_MakeMenuButtonFrame(float x, float y, const char* frameName, void* userData, float scale, int animation,
                                  float delay) {
  return wrapFrame(x, y, frameName, -1, userData, scale, animation, delay);
}

MenuButton* M_AddMenuButtonFrame(float x, float y, const char* frameName, int key, float scale, int animation,
                                 float delay) {
  return addFrame(M_MakeMenuButtonFrame(x, mg.screenHeight - y, frameName, key, scale, animation, delay));
}

MenuButton* M_AddMenuButtonFrame(float x, float y, const char* frameName, void* userData, float scale, int animation,
                                 float delay) {
  return addFrame(M_MakeMenuButtonFrame(x, mg.screenHeight - y, frameName, userData, scale, animation, delay));
}

void M_SetMenuButtonActionByKey(int key, int state) {
  const auto buttons = registry();  // a copy: an animation may change the registry
  for (const auto& button : buttons) {
    if (button->enabled && button->key == key) button->setAnimation(state, 0.1f);
  }
}

// Searches from the oldest button, while M_GetMenuButtonByKey starts at the newest, so with a
// shared key the two can speak of different buttons. 0 means either no match or a button at rest.
int M_GetMenuButtonActionByKey(int key) {
  for (const auto& button : registry()) {
    if (button->enabled && button->key == key) return button->animation;
  }
  return 0;
}

MenuButton* M_GetMenuButtonByKey(int key) {
  const auto& buttons = registry();
  for (auto it = buttons.rbegin(); it != buttons.rend(); ++it) {
    if ((*it)->enabled && (*it)->key == key) return it->get();
  }
  return nullptr;
}

// Matches are collected first because erasing during a walk of the registry would invalidate the
// loop. All of them are disabled before the first one is animated or removed. Buttons already on
// their way out match too, so a second call with state 0 removes them at once.
void M_RemoveMenuButtonByKey(int key, int state) {
  std::vector<engine::RefPtr<MenuButton>> matches;
  for (const auto& button : registry()) {
    if (button->key == key && button->touchLayer >= __sprBtnTouchLayerIndex) matches.push_back(button);
  }
  for (const auto& button : matches) button->enabled = 0;
  for (const auto& button : matches) {
    if (state != 0) {
      button->setAnimation(state, 0.1f);
      continue;
    }
    if (button->sprite) button->sprite->removeFromParent(true);
    auto& buttons = registry();
    buttons.erase(std::remove(buttons.begin(), buttons.end(), button), buttons.end());
  }
}

void M_RemoveMenuButton(MenuButton* button) {
  if (!button || !__arrMenuButton) return;
  auto& buttons = *__arrMenuButton;
  auto it = std::find(buttons.begin(), buttons.end(), button);
  if (it == buttons.end()) return;
  // Holds the button until the function returns, as the registry's reference may be the last one.
  engine::RefPtr<MenuButton> keep(button);
  if (button->ownsSprite && button->sprite) button->sprite->removeFromParent(true);
  buttons.erase(it);
}

MenuButton* M_TouchMenuButton() {
  const engine::Vec2 point{stTouch.x, mg.screenHeight - stTouch.y};
  const auto buttons = registry();  // a copy: animations may change the registry
  for (auto it = buttons.rbegin(); it != buttons.rend(); ++it) {
    MenuButton* button = it->get();
    if (!button->enabled || button->touchLayer < __sprBtnTouchLayerIndex || !button->sprite) continue;
    if (!button->sprite->parent()) {
      MLog(">> ERROR ! M_TouchMenuButton - no sprite parent!!");
      continue;
    }
    if (hitsSprite(button, point)) {
      if (stTouch.phase == 1 || stTouch.phase == 2) {
        button->setAnimation(MENU_ANI_PRESS, 0.1f);
      } else if (stTouch.phase == 3) {
        button->setAnimation(MENU_ANI_RELEASE, 0.1f);
      }
      __TabMenuButton = stTouch.gesture == GESTURE_TAP ? button : __blankMenuButton;
      // The first hit ends the walk, so an older button underneath gets neither the press nor the
      // tap. Returning the blank button for a hit that is no tap lets callers tell it from a miss,
      // which is null.
      return __TabMenuButton;
    }
    // A finger that slides off a pressed button releases it.
    if (button->animation == MENU_ANI_PRESS) button->setAnimation(MENU_ANI_RELEASE, 0.1f);
  }
  __TabMenuButton = __blankMenuButton;
  return nullptr;
}

// The same test as M_TouchMenuButton, but it starts no animation and leaves the last tap alone.
// Order does not matter, as one hit is enough.
int M_IsTouchMenuButton() {
  const engine::Vec2 point{stTouch.x, mg.screenHeight - stTouch.y};
  for (const auto& button : registry()) {
    if (!button->enabled || button->touchLayer < __sprBtnTouchLayerIndex || !button->sprite) continue;
    if (button->sprite->parent() && hitsSprite(button.get(), point)) return 1;
  }
  return 0;
}

int M_GetMenuButtonKey(MenuButton* button) { return button ? button->key : -1; }

void TouchScrollViewPos(engine::Vec2* out, engine::Node* scrollView, float x, float y) {
  if (!out) return;
  if (x == 0) x = stTouch.x;
  if (y == 0) y = mg.screenHeight - stTouch.y;
  *out = engine::Vec2{x, y};
  if (!scrollView) return;
  engine::Vec2 offset;
  // The container's position is the scroll offset. For a view at (20, 100) whose container is at
  // (0, -300), the point (50, 180) becomes (50 - 20 - 0, 180 - 100 + 300) = (30, 380).
  if (!scrollView->children().empty()) offset = scrollView->children().front()->position();
  *out = engine::Vec2{x - scrollView->x() - offset.x, y - scrollView->y() - offset.y};
}

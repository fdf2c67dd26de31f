#pragma once
// Code-made buttons: a sprite with a key code (or a data pointer), press and
// release animations and entrance and exit animations. Every button lives in
// one registry, in creation order; a touch hits the newest button under the
// finger. A touch-layer threshold makes buttons made on lower layers
// untouchable while a popup is open.

#include <cstdint>
#include <vector>

#include "engine/node.h"
#include "engine/ref.h"

// Animation states of setAnimation.
enum {
  MENU_ANI_NONE = 0,
  MENU_ANI_PRESS = 1,
  MENU_ANI_RELEASE = 2,
  MENU_ANI_POP_OUT = 3,
  MENU_ANI_PULSE = 4,
  MENU_ANI_BOUNCE = 5,
  MENU_ANI_ENTER_BELOW = 6,
  MENU_ANI_ENTER_ABOVE = 7,
  MENU_ANI_LEAVE_UP = 8,
  MENU_ANI_LEAVE_DOWN = 9,
  MENU_ANI_FADE_AWAY = 10,
  MENU_ANI_SHOW = 11,
  MENU_ANI_HIDE = 12,
};

class MenuButton : public engine::Node {
 public:
  static MenuButton* create();

  // Nothing while leaving (8, 9, 10), for the state it is in, or with
  // noAnimation set.
  void setAnimation(int state, float delay);
  void setNoAnimation(int flag) { noAnimation = static_cast<uint8_t>(flag); }
  // The same as M_RemoveMenuButton(this).
  void remove();
  // The sprite (retained by the button; null for the blank and back buttons).
  void setSprite(engine::Node* node);

  uint8_t enabled = 1;     // 0 while being removed by key: never hit
  uint8_t ownsSprite = 0;  // 1: the button made its sprite and takes it away with it
  engine::Node* sprite = nullptr;
  int32_t touchLayer = 0;  // layer index current at creation
  int32_t key = -1;        // key delivered on a tap; -1 with a data pointer
  void* userData = nullptr;
  uint8_t noAnimation = 0;
  int32_t animation = MENU_ANI_NONE;
  float baseScale = 1;

 protected:
  ~MenuButton() override;

 private:
  void finish();
};

extern std::vector<engine::RefPtr<MenuButton>>* __arrMenuButton;
extern int __sprBtnTouchLayerIndex;
extern MenuButton* __blankMenuButton;  // key 0: a touch on a button that is not a tap
extern MenuButton* __BackButton;       // key 2: the device back key
extern MenuButton* __TabMenuButton;    // the button of the last tap (or the blank one)

void InitMenuButtonAll();
void M_RemoveAllMenuButton();
void FreeMenuButtonAll();
void M_SetMenuButtonTouchLayer(int layer);
int M_GetMenuButtonTouchLayer();
MenuButton* M_GetBackButton();
MenuButton* M_GetTabMenuButton();

// Wraps a sprite made elsewhere (usually a scene file's child). Scale 0 keeps
// the sprite's own scale (0.5 when that is 0 too). Null sprite: null.
MenuButton* M_MakeMenuButtonSprite(engine::Node* sprite, int key, float scale, int animation, float delay);
MenuButton* M_MakeMenuButtonSprite(engine::Node* sprite, void* userData, float scale, int animation, float delay);
// A new sprite of an atlas frame at (x, y) in engine coordinates, added nowhere.
MenuButton* M_MakeMenuButtonFrame(float x, float y, const char* frameName, int key, float scale, int animation,
                                  float delay);
MenuButton* M_MakeMenuButtonFrame(float x, float y, const char* frameName, void* userData, float scale,
                                  int animation, float delay);
// The same at (x, y) in game coordinates, the sprite added to the current layer.
MenuButton* M_AddMenuButtonFrame(float x, float y, const char* frameName, int key, float scale, int animation,
                                 float delay);
MenuButton* M_AddMenuButtonFrame(float x, float y, const char* frameName, void* userData, float scale,
                                 int animation, float delay);

void M_SetMenuButtonActionByKey(int key, int state);
int M_GetMenuButtonActionByKey(int key);
MenuButton* M_GetMenuButtonByKey(int key);
// Disables every button with the key at or above the threshold; state 0
// removes them at once, 3/8/9/10 when their animation ends.
void M_RemoveMenuButtonByKey(int key, int state);
void M_RemoveMenuButton(MenuButton* button);

// The button under the current touch (pressing or releasing it), the blank
// button when the touch is not a tap, or null.
MenuButton* M_TouchMenuButton();
int M_IsTouchMenuButton();
// The key a touched button delivers (-1 for none).
int M_GetMenuButtonKey(MenuButton* button);

// (x, y) in the content of a scroll view: a node whose first child is the
// scrolled container. x 0 means the touch's x, y 0 the touch's engine y.
void TouchScrollViewPos(engine::Vec2* out, engine::Node* scrollView, float x, float y);

/*
 * Draws lines and rectangles by stretching and tinting one atlas frame. Each call makes sure the
 * atlas is loaded, copies the line colour into the image tint, adds the sprite to the current
 * drawing layer and clears the tint again. The screen fill is one such rectangle, kept in
 * _rectScreen between calls so that its opacity can change without a new sprite.
 */
#include "presentation/shapes.h"

#include <algorithm>

#include "engine/sprite.h"
#include "framework/geometry.h"
#include "presentation/sprite_atlas.h"
#include "presentation/sprites.h"
#include "presentation/stage.h"

engine::Sprite* _rectScreen = nullptr;
int _fillRectAlpha = -1;

namespace {
const char* const kRectFrame = "gameui/rect.png";
}

engine::Sprite* M_AddLine(float x1, float y1, float x2, float y2, float thickness) {
  M_LoadGameUIFrames();
  const double length = GetDistance(x1, y1, x2, y2);
  const double direction = GetRadian(x1, y1, x2, y2);
  M_SetImageColorRGB(mg.colorR, mg.colorG, mg.colorB);
  // A zero scale would mean 1: a line between equal points stays a dot.
  const float lengthScale = std::max(static_cast<float>(length / 100), 0.01f);
  // Anchor (0, 0) makes the bar turn about its first point. For a length of 50 and a thickness of
  // 2 the scales are 0.5 along and 0.02 across.
  engine::Sprite* line = M_AddSpriteFrame(x1, y1, kRectFrame, 0, 0, 0, static_cast<float>(-GetAngleRadian(direction)),
                                          thickness / 100, lengthScale);
  // The tint is shared state: left set, it would colour the next atlas sprites made elsewhere.
  M_SetImageColor(0);
  return line;
}

engine::Sprite* M_AddRect(float x, float y, float width, float height) {
  const float sx = width / 100 * g_scaleX;
  const float sy = height / 100 * g_scaleY;
  // Must be refused here, because the sprite makers read a scale of 0 as 1 and would draw a side
  // of 100.
  if (sx <= 0 || sy <= 0) return nullptr;
  M_LoadGameUIFrames();
  M_SetImageColorRGB(mg.colorR, mg.colorG, mg.colorB);
  engine::Sprite* rect = M_AddSpriteFrame(x, y, kRectFrame, 0, 0, 0, 0, sx, sy);
  M_SetImageColor(0);
  return rect;
}

void M_FillScreen(int layer, int alpha) {
  const int previousLayer = M_GetCurrentLayerIndex();
  // Saved apart from the index, since M_SetLayer leaves __pDrawLayer alone when the index has no
  // layer, so the two may differ.
  engine::Node* previousDrawLayer = __pDrawLayer;
  M_SetLayer(layer, -1);
  if (alpha == -1) {
    if (_rectScreen) {
      M_DelSprite(_rectScreen);
      _rectScreen->release();
      _rectScreen = nullptr;
      _fillRectAlpha = -1;
    }
  } else if (_rectScreen) {
    // An existing fill stays on the layer it was created on; the layer argument has no effect
    // here.
    _rectScreen->setOpacity(static_cast<uint8_t>(alpha & 0xFF));
    _fillRectAlpha = alpha;
  } else {
    const uint8_t r = mg.colorR, g = mg.colorG, b = mg.colorB;
    M_SetColorRGB(1, 1, 1);
    M_SetAlpha(alpha);
    _rectScreen = M_AddRect(0, 0, static_cast<float>(scrWidth), static_cast<float>(scrHeight));
    M_SetAlpha(0);
    M_SetColorRGB(r, g, b);
    // Kept even if the layer is cleared under it, so deleting it later is safe.
    if (_rectScreen) _rectScreen->retain();
    _fillRectAlpha = alpha;
  }
  M_SetLayer(previousLayer, -1);
  __pDrawLayer = previousDrawLayer;
}

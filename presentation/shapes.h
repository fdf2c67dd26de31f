#pragma once
// Lines, rectangles and the full-screen fill: the white 100 x 100 square
// "gameui/rect.png" scaled to size and tinted with the line colour
// (SetColor / M_SetColorRGB). Game coordinates.

namespace engine {
class Sprite;
}

// The fill of M_FillScreen while it exists, and its last alpha argument.
extern engine::Sprite* _rectScreen;
extern int _fillRectAlpha;

// A bar `thickness` wide hanging from (x1, y1) and turned towards (x2, y2).
engine::Sprite* M_AddLine(float x1, float y1, float x2, float y2, float thickness);
// Null when width or height is not positive.
engine::Sprite* M_AddRect(float x, float y, float width, float height);
// alpha -1 removes the fill; otherwise it creates it on `layer` (as a
// transparency: opacity 255 - alpha) or changes its opacity to alpha. The
// current layer index is kept.
void M_FillScreen(int layer, int alpha);

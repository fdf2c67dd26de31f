#pragma once
// The framework's stage: the screen record `mg`, the touch record `stTouch`, the
// table of drawing layers with the current layer and z order, and the stage life
// cycle the main layer drives (init, logic tick, frame update, draw, clear, exit).
//
// Game coordinates have the origin at the top left with y growing downwards; the
// engine's y grows upwards, so every placement converts y to screenHeight - y.

#include <cstdint>

namespace engine {
class Node;
}

struct MGRecord {
  int32_t language;     // UI language 0..4 (Korean, English, Japanese, Trad., Simpl. Chinese)
  int32_t isTablet;     // set at launch; not read
  int32_t screenReady;  // 1 once the stage layer is set
  float screenWidth;    // window size in design points
  float screenHeight;   // y-flip base of every placement call
  int32_t frameCount;   // display frames since InitZorvStage
  float fx;             // last M_SetFX value; not read
  uint8_t colorR, colorG, colorB;  // line and rectangle colour
  uint8_t alpha;                   // opacity given to new sprites
  uint8_t imageR, imageG, imageB;  // tint of atlas-frame sprites (0,0,0: none)
  uint8_t pauseEvent;              // set by pause and resume; not read
  int32_t currentLayer;            // index into __pLayer
  float contentScale;              // director's content scale factor
  uint8_t animationFinished;       // a main-layer timeline finished
  uint8_t backPressed;             // device back key waiting for the next logic tick
  int32_t touchedKey;              // key fired by TouchButton, taken by TouchEvent
};

struct TouchRecord {
  int32_t phase;    // 1 began, 2 moved, 3 ended
  int32_t gesture;  // GESTURE_* codes
  int32_t doubleTap;
  float startX, startY;
  float x, y;
  float dragX, dragY;
  float stepX, stepY;
  float stepAngle;
};

enum {
  GESTURE_NONE = 0,
  GESTURE_TAP = 1,
  GESTURE_PINCH = 4,
  GESTURE_DRAG = 5,
  GESTURE_VERTICAL = 6,
  GESTURE_HORIZONTAL = 7,
  GESTURE_2MOVEs = 8,
  GESTURE_2VERTICAL = 9,
  GESTURE_2HORIZONTAL = 10,
};

extern MGRecord mg;
extern TouchRecord stTouch;

// Scale and margin values; fixed for the whole run.
extern float g_scaleX, g_scaleY;
extern float g_scaleX_reverse, g_scaleY_reverse;
extern int32_t g_nMargin_x, g_nMargin_y;
extern int32_t __nlayerMargin_x, __nlayerMargin_y;
extern float g_fBaseImageWidth, g_fBaseImageHeight;

// Screen size in design points, from the director's window size.
extern int32_t scrWidth, scrHeight, scrCx, scrCy, scrY;

constexpr int kLayerCount = 16;
extern engine::Node* __pLayer[kLayerCount];
extern engine::Node* __pDrawLayer;
extern int32_t __ImageOrderZ;

// Life cycle, driven by the main layer.
void InitZorvStage(engine::Node* mainLayer);
void RunZorvStage();
void UpdateZorvStage();
void DrawZorvStage();
void ClearZorvStage();
void ExitZorvStage();
void SetZorvStageLayer(engine::Node* layer, int width, int height);
void InitGraphic();
void FreeGraphic();
float M_GetFPS();
void M_SetFPS(float fps);
void M_UpdateModule();

// Layers.
void InitLayerAll();
void CreateLayer(int index, engine::Node* layer);
void M_SetLayer(int index, int z);
void M_SetLayer(int index, int z, float x, float y, float width, float height);
void M_SetLayerPosition(int index, float x, float y);
engine::Node* M_GetLayer(int index);
engine::Node* M_GetCurrentLayer();
int M_GetCurrentLayerIndex();
void M_SetOrderZ(int z);
int M_GetZOrder();
void ClearLayerChildAll();

// Drawing state.
void SetColor(int c);
void M_SetColorRGB(int r, int g, int b);
void M_SetImageColorRGB(int r, int g, int b);
void M_SetImageColor(int c);
void M_SetAlpha(int transparency);
int M_GetAlpha();
void M_SetImageAlpha(int n);
int M_GetImageAlpha();
void M_SetFX(int n);
void M_ClearRGB(int r, int g, int b);

// Kept for the framework's interface; they have nothing to do here.
void M_SetMainCamera();
void DrawRect();
void SetImageGamma();
void SetGamma();
int GetColor();
int GetImageGamma();
int GetGamma();
int GetImageFX();

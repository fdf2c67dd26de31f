/*
 * Holds the framework's shared screen, touch, layer and drawing state, and runs the stage's life
 * cycle on top of it. Initialisation registers the main layer as layer 0, sets the drawing
 * defaults, opens the texts and then starts the game. After that the main layer calls the run,
 * update and draw steps, which forward to the game's own functions. The drawing setters only
 * change globals; sprite and shape code reads them when it creates something.
 */
#include "presentation/stage.h"

#include "core/game_state.h"
#include "core/pending_services.h"
#include "engine/director.h"
#include "engine/node.h"
#include "framework/local_text.h"
#include "framework/sound.h"
#include "framework/wipi.h"
#include "presentation/camera.h"
#include "presentation/dialogs.h"
#include "presentation/fx.h"
#include "presentation/menu_button.h"
#include "presentation/shapes.h"
#include "presentation/text_fonts.h"

MGRecord mg;
TouchRecord stTouch;

float g_scaleX = 1.0f, g_scaleY = 1.0f;
float g_scaleX_reverse = 1.0f, g_scaleY_reverse = 1.0f;
int32_t g_nMargin_x = 0, g_nMargin_y = 0;
int32_t __nlayerMargin_x = 0, __nlayerMargin_y = 0;
float g_fBaseImageWidth = 480.0f, g_fBaseImageHeight = 320.0f;

int32_t scrWidth, scrHeight, scrCx, scrCy, scrY;

engine::Node* __pLayer[kLayerCount];
engine::Node* __pDrawLayer;
int32_t __ImageOrderZ;

static float s_fps = 0.016666668f;
static int s_imageAlpha;

void InitZorvStage(engine::Node* mainLayer) {
  // Comes first because InitGraphic takes the drawing layer from the layer table.
  SetZorvStageLayer(mainLayer, 480, 320);
  mg.frameCount = 0;
  InitGraphic();
  InitMenuButtonAll();
  M_OpenLocalText("data/LocalText.tsv");
  // Last, so that the game starts with its layer, drawing state, buttons and texts already set up.
  Main();
}

void RunZorvStage() {
  Run();
  M_UpdateModule();
}

void UpdateZorvStage() {
  Update();
  // Counted after Update, so the first Update sees 0.
  mg.frameCount += 1;
}

void DrawZorvStage() {
  DoLCam();
  // Resets the z order so that a value left by the previous frame does not carry into this one.
  M_SetOrderZ(0);
  Render();
  PlayBGM();
}

void ClearZorvStage() {
  M_StopSoundAll();
  // Removes the screen fill and the extra reference held on it before the layers are emptied.
  M_FillScreen(0, -1);
  M_RemoveAllMenuButton();
  ClearLayerChildAll();
  InitLCam();
  M_RemoveFX();
}

void ExitZorvStage() {
  FreeMenuButtonAll();
  // Popups still open at exit let go of their scene nodes too.
  ResetDialogs();
  FreeGraphic();
  Exit();
  FreeWipi();
}

// The size arguments are ignored; the director's window size decides. The centre is cut to whole
// points: a width of 569 gives 284.
void SetZorvStageLayer(engine::Node* layer, int, int) {
  CreateLayer(0, layer);
  engine::Size size = engine::Director::instance().winSize();
  mg.screenWidth = size.width;
  mg.screenHeight = size.height;
  scrWidth = static_cast<int32_t>(size.width);
  scrHeight = static_cast<int32_t>(size.height);
  scrCx = scrWidth / 2;
  scrCy = scrHeight / 2;
  mg.screenReady = 1;
  scrY = 0;
}

void InitGraphic() {
  __pDrawLayer = M_GetCurrentLayer();
  // mg starts zeroed, so a sprite made before this point would have scale 0 and opacity 0.
  mg.contentScale = engine::Director::instance().contentScaleFactor();
  mg.alpha = 255;
  M_UpdateTextFonts();
}

void FreeGraphic() {}

float M_GetFPS() { return s_fps; }

void M_SetFPS(float fps) {
  if (fps == s_fps || fps <= 0) return;
  s_fps = fps;
  // Turns a rate into seconds per frame: 30 gives about 0.033.
  engine::Director::instance().setAnimationInterval(1.0 / fps);
}

void M_UpdateModule() {}

void InitLayerAll() {
  for (auto& layer : __pLayer) layer = nullptr;
}

void CreateLayer(int index, engine::Node* layer) {
  if (index < 0 || index >= kLayerCount) return;
  // Stores a bare pointer without retaining it, so the layer must outlive its entry. Passing null
  // empties the slot.
  __pLayer[index] = layer;
  if (layer) layer->setPosition(0, 0);
}

static engine::Node* layerAt(int index) {
  return index >= 0 && index < kLayerCount ? __pLayer[index] : nullptr;
}

// The index is stored even when it has no layer. Drawing then stays on the previous __pDrawLayer,
// while M_GetCurrentLayer falls back to layer 0. A negative z keeps the current order.
void M_SetLayer(int index, int z) {
  mg.currentLayer = index;
  if (engine::Node* layer = layerAt(index)) __pDrawLayer = layer;
  if (z >= 0) __ImageOrderZ = z;
}

void M_SetLayer(int index, int z, float x, float y, float width, float height) {
  M_SetLayer(index, z);
  if (engine::Node* layer = layerAt(index)) {
    layer->setPosition(x, y);
    layer->setContentSize(engine::Size{width, height});
  }
}

void M_SetLayerPosition(int index, float x, float y) {
  mg.currentLayer = index;
  if (engine::Node* layer = layerAt(index)) {
    __pDrawLayer = layer;
    // Adds the layer margins, unlike the M_SetLayer overload that takes a position.
    layer->setPosition(x + __nlayerMargin_x, y + __nlayerMargin_y);
  }
}

engine::Node* M_GetLayer(int index) { return layerAt(index); }

engine::Node* M_GetCurrentLayer() {
  engine::Node* layer = layerAt(mg.currentLayer);
  return layer ? layer : __pLayer[0];
}

int M_GetCurrentLayerIndex() { return mg.currentLayer; }

void M_SetOrderZ(int z) { __ImageOrderZ = z; }

int M_GetZOrder() { return __ImageOrderZ; }

// Empties the layers and moves them back to the origin, but keeps them in the table for further
// use.
void ClearLayerChildAll() {
  for (engine::Node* layer : __pLayer) {
    if (!layer) continue;
    if (layer->childCount() > 0) layer->removeAllChildren(true);
    layer->setPosition(0, 0);
  }
}

void SetColor(int c) { mg.colorR = mg.colorG = mg.colorB = static_cast<uint8_t>(c); }

void M_SetColorRGB(int r, int g, int b) {
  mg.colorR = static_cast<uint8_t>(r);
  mg.colorG = static_cast<uint8_t>(g);
  mg.colorB = static_cast<uint8_t>(b);
}

// The tint never becomes pure white nor holds a zero: (0,0,0) means "no tint".
static uint8_t tintComponent(int c) {
  uint8_t v = static_cast<uint8_t>(c);
  if (v == 255) return 254;
  if (v == 0) return 1;
  return v;
}

// Black therefore still counts as a tint: (255, 0, 128) is stored as (254, 1, 128).
void M_SetImageColorRGB(int r, int g, int b) {
  mg.imageR = tintComponent(r);
  mg.imageG = tintComponent(g);
  mg.imageB = tintComponent(b);
}

// Bypasses tintComponent on purpose of its callers: 0 is stored as 0 and switches the tint off.
void M_SetImageColor(int c) { mg.imageR = mg.imageG = mg.imageB = static_cast<uint8_t>(c); }

void M_SetAlpha(int transparency) { mg.alpha = static_cast<uint8_t>(255 - transparency); }

// Returns opacity while M_SetAlpha takes transparency: after M_SetAlpha(200) this gives 55. To
// restore a saved value, pass 255 minus it.
int M_GetAlpha() { return mg.alpha; }

void M_SetImageAlpha(int n) {
  s_imageAlpha = n;
  // Steps 0 to 3 give opacities 255, 191, 127 and 63; 4 wraps round to 255.
  mg.alpha = static_cast<uint8_t>(255 - 64 * n);
}

int M_GetImageAlpha() { return s_imageAlpha; }

void M_SetFX(int n) { mg.fx = static_cast<float>(n); }

void M_ClearRGB(int r, int g, int b) {
  engine::Director::instance().setClearColor(
      engine::Color4B{static_cast<uint8_t>(r), static_cast<uint8_t>(g), static_cast<uint8_t>(b), 255});
}

void M_SetMainCamera() {}
void DrawRect() {}
void SetImageGamma() {}
void SetGamma() {}
int GetColor() { return 0; }
int GetImageGamma() { return 0; }
int GetGamma() { return 0; }
int GetImageFX() { return 0; }

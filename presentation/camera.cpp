/*
 * Keeps one stage layer's position and scale in step with the camera record _stLCam, which holds
 * the view's centre in world units and its zoom. InitLCamSize must come first, because the record
 * starts zeroed and the other calls divide by zoom. Zooming and touch dragging both end in
 * SetLCamPos, which clamps the centre and moves the layer. The Coordinates functions read the same
 * record to convert between screen and world points.
 */
#include "presentation/camera.h"

#include "engine/node.h"
#include "framework/log.h"
#include "presentation/stage.h"

LCamRecord _stLCam;

static engine::Node* cameraLayer() {
  int index = _stLCam.layerIndex;
  return index >= 0 && index < kLayerCount ? __pLayer[index] : nullptr;
}

void InitLCamSize(int layerIndex, float viewWidth, float viewHeight, float worldWidth, float worldHeight) {
  _stLCam = LCamRecord{};
  _stLCam.layerIndex = layerIndex;
  _stLCam.viewWidth = viewWidth;
  _stLCam.viewHeight = viewHeight;
  _stLCam.worldWidth = worldWidth;
  _stLCam.worldHeight = worldHeight;
  // Zoom has to be nonzero before SetLCamPos divides by it. The scroll rectangle comes last, so
  // the minZoom it computes first takes effect at the next SetLCamZoom.
  _stLCam.zoom = 1.0f;
  SetLCamPos(0, 0);
  SetLCamZoom(1.0f);
  SetLCamScrollRect(0, 0, static_cast<int>(viewWidth), static_cast<int>(viewHeight));
}

void InitLCam() {
  InitLCamSize(0, static_cast<float>(scrWidth), static_cast<float>(scrHeight), static_cast<float>(scrWidth),
               static_cast<float>(scrHeight));
}

// One axis of the clamp: the view is pinned to the world's near edge when the
// world is no larger than what is visible.
static float clampCenter(float want, float half, float visible, float world) {
  // With half 480, visible 960 and world 1500, a wanted centre of 100 becomes 480 and one of 1200
  // becomes 1020.
  if (visible >= world || want - half < 0) return half;
  if (want + half > world) return world - half;
  return want;
}

// Without a camera layer nothing changes, not even the stored centre.
void SetLCamPos(float x, float y) {
  engine::Node* layer = cameraLayer();
  if (!layer) return;
  float halfW = (_stLCam.viewWidth / _stLCam.zoom) * 0.5f;
  float halfH = (_stLCam.viewHeight / _stLCam.zoom) * 0.5f;
  _stLCam.centerX = clampCenter(x, halfW, _stLCam.viewWidth / _stLCam.zoom, _stLCam.worldWidth);
  _stLCam.centerY = clampCenter(y, halfH, _stLCam.viewHeight / _stLCam.zoom, _stLCam.worldHeight);
  // Game y grows downwards, so the layer moves up (positive engine y) to show lower rows.
  _stLCam.layerX = -(_stLCam.centerX - scrCx) * _stLCam.zoom;
  _stLCam.layerY = (_stLCam.centerY - scrCy) * _stLCam.zoom;
  layer->setPosition(_stLCam.layerX, _stLCam.layerY);
}

// Returns the zoom actually applied, or z itself when there is no layer.
float SetLCamZoom(float z) {
  engine::Node* layer = cameraLayer();
  if (!layer) return z;
  float zoom = z > kLCamMaxZoom ? kLCamMaxZoom : z;
  // The lower bound wins over the upper one: the world must always fill the view.
  if (_stLCam.minZoom > zoom) zoom = _stLCam.minZoom;
  _stLCam.zoom = zoom;
  layer->setScale(zoom);
  // A new zoom changes how much world is visible, so the old centre must be clamped again.
  SetLCamPos(_stLCam.centerX, _stLCam.centerY);
  return zoom;
}

float SetLCamZoomRate(float dz) { return SetLCamZoom(_stLCam.zoom + dz); }

void SetLCamScrollRect(int x, int y, int width, int height) {
  _stLCam.scrollRectX = static_cast<float>(x);
  _stLCam.scrollRectY = static_cast<float>(y);
  _stLCam.scrollRectWidth = static_cast<float>(width);
  _stLCam.scrollRectHeight = static_cast<float>(height);
  // The larger ratio wins so that the world covers the rectangle on both axes: 960x640 over a
  // 1500x800 world gives 0.64 and 0.8, so minZoom is 0.8. A world size of zero counts as 0 instead
  // of being divided by.
  float byWidth = _stLCam.worldWidth > 0 ? width / _stLCam.worldWidth : 0.0f;
  float byHeight = _stLCam.worldHeight > 0 ? height / _stLCam.worldHeight : 0.0f;
  _stLCam.minZoom = byWidth > byHeight ? byWidth : byHeight;
}

void SetLCamScrollLock(int flag) { _stLCam.scrollLock = flag; }

// Pans only when the touch has moved, scrolling is unlocked and the point lies in the scroll
// rectangle, edges included. At zoom 1.5 a step of 30 shifts the centre by 20 world units, the
// opposite way.
void TouchLCam(float) {
  if (!cameraLayer()) return;
  if (stTouch.stepX == 0 && stTouch.stepY == 0) return;
  if (_stLCam.scrollLock) return;
  float x = stTouch.x, y = stTouch.y;
  if (x < _stLCam.scrollRectX || x > _stLCam.scrollRectX + _stLCam.scrollRectWidth) return;
  if (y < _stLCam.scrollRectY || y > _stLCam.scrollRectY + _stLCam.scrollRectHeight) return;
  MLog1("DoLCam scroll : x=%.2f, y=%.2f", x, y);
  // The world follows the finger one to one on screen; no inertia.
  SetLCamPos(_stLCam.centerX - stTouch.stepX / _stLCam.zoom, _stLCam.centerY - stTouch.stepY / _stLCam.zoom);
}

float GetLCamPosX() { return _stLCam.centerX; }

float GetLCamPosY() { return _stLCam.centerY; }

void DoLCam() {}

// Starts from the world x at the view's left edge. With centre 480, view width 960 and zoom 2 that
// edge is 240, so screen x 100 is world x 290; CoordinatesLCamX turns 290 back into 100.
float CoordinatesLayerX(float sx) {
  return _stLCam.centerX - (_stLCam.viewWidth / _stLCam.zoom) * 0.5f + sx / _stLCam.zoom;
}

float CoordinatesLayerY(float sy) {
  return _stLCam.centerY - (_stLCam.viewHeight / _stLCam.zoom) * 0.5f + sy / _stLCam.zoom;
}

float CoordinatesLCamX(float wx) {
  return (wx - (_stLCam.centerX - (_stLCam.viewWidth / _stLCam.zoom) * 0.5f)) * _stLCam.zoom;
}

float CoordinatesLCamY(float wy) {
  return (wy - (_stLCam.centerY - (_stLCam.viewHeight / _stLCam.zoom) * 0.5f)) * _stLCam.zoom;
}

float CoordinatesTouchX() { return CoordinatesLayerX(stTouch.x); }

float CoordinatesTouchY() { return CoordinatesLayerY(stTouch.y); }

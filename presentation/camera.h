#pragma once
// The stage camera ("LCam"): pans and zooms one layer (layer 0) inside a world
// rectangle, so that what screens place on layers 1..11 stays fixed on screen.

struct LCamRecord {
  int layerIndex;
  float layerX, layerY;
  float worldWidth, worldHeight;
  float centerX, centerY;
  float viewWidth, viewHeight;
  float zoom;
  float minZoom;
  int scrollLock;
  float scrollRectX, scrollRectY, scrollRectWidth, scrollRectHeight;
};

extern LCamRecord _stLCam;

constexpr float kLCamMaxZoom = 2.0f;

void InitLCamSize(int layerIndex, float viewWidth, float viewHeight, float worldWidth, float worldHeight);
void InitLCam();
void SetLCamPos(float x, float y);
float SetLCamZoom(float z);
float SetLCamZoomRate(float dz);
void SetLCamScrollRect(int x, int y, int width, int height);
void SetLCamScrollLock(int flag);
void TouchLCam(float angle);
float GetLCamPosX();
float GetLCamPosY();
void DoLCam();

// Screen point <-> world point under the current zoom and centre.
float CoordinatesLayerX(float sx);
float CoordinatesLayerY(float sy);
float CoordinatesLCamX(float wx);
float CoordinatesLCamY(float wy);
float CoordinatesTouchX();
float CoordinatesTouchY();

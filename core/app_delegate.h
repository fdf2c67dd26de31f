#pragma once
// The application delegate: the launch sequence and the background/foreground
// switches the host reports.

#include "engine/geometry.h"

// The design size for a frame of w x h pixels: 480 x 320 stretched to the
// frame's aspect ratio, so nothing is cropped or letter-boxed.
engine::Size DesignSizeForFrame(float width, float height);

class AppDelegate {
 public:
  bool applicationDidFinishLaunching();
  void applicationDidEnterBackground();
  void applicationWillEnterForeground();
};

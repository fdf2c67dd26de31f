/*
 * Fits the game to the screen at launch and follows the host's background and foreground switches.
 * Launch sets the design size and search path before MainLayer::scene() builds the layers, and
 * only then hands the scene to the director. The two switch handlers mirror each other: the
 * animation, the music and the effects that one stops, the other starts again.
 */
#include "core/app_delegate.h"

#include "core/main_layer.h"
#include "engine/audio.h"
#include "engine/director.h"
#include "engine/file_utils.h"
#include "engine/scene.h"
#include "framework/platform/platform.h"
#include "framework/sound.h"
#include "presentation/stage.h"

engine::Size DesignSizeForFrame(float width, float height) {
  const float designWidth = 480.0f, designHeight = 320.0f;
  if (width <= 0 || height <= 0) return engine::Size{designWidth, designHeight};
  // A frame narrower than 3:2 keeps the width and grows the height: 1024 x 768 gives 480 x 360. A
  // wider one keeps the height: 1920 x 1080 gives about 569 x 320.
  if (width / height <= designWidth / designHeight) return engine::Size{designWidth, designWidth * height / width};
  return engine::Size{designHeight * width / height, designHeight};
}

bool AppDelegate::applicationDidFinishLaunching() {
  auto& director = engine::Director::instance();
  engine::Size frame = director.frameSize();
  engine::Size design = DesignSizeForFrame(frame.width, frame.height);
  director.setDesignResolutionSize(design.width, design.height, engine::ResolutionPolicy::NoBorder);
  engine::FileUtils::instance().setSearchPaths({"resources-small"});
  director.setAnimationInterval(1.0 / 60);
  engine::Scene* scene = MainLayer::scene();
  if (!scene) return false;
  director.runWithScene(scene);
  mg.isTablet = M_GetPlatform() == 5 ? 1 : 0;
  return true;
}

void AppDelegate::applicationDidEnterBackground() {
  engine::Director::instance().stopAnimation();
  M_PauseBGM();
  engine::Audio::instance().pauseAllEffects();
}

void AppDelegate::applicationWillEnterForeground() {
  engine::Director::instance().startAnimation();
  M_ResumeBGM();
  engine::Audio::instance().resumeAllEffects();
}

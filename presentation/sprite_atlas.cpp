/*
 * Loads and unloads atlas frames through the engine's shared frame cache, ignoring a null name.
 */
#include "presentation/sprite_atlas.h"

#include "engine/sprite_frame_cache.h"

void M_AddSpriteFramesWithFile(const char* plist) {
  if (plist) engine::SpriteFrameCache::instance().addSpriteFramesWithFile(plist);
}

void M_RemoveSpriteFramesWithFile(const char* plist) {
  if (plist) engine::SpriteFrameCache::instance().removeSpriteFramesFromFile(plist);
}

int M_LoadGameUIFrames() {
  auto& cache = engine::SpriteFrameCache::instance();
  // This one frame stands for the whole atlas: while it is cached, nothing is reloaded.
  if (cache.hasSpriteFrame("gameui/rect.png")) return 1;
  return cache.addSpriteFramesWithFile("gameui.plist") && cache.hasSpriteFrame("gameui/rect.png") ? 1 : 0;
}

#include "presentation/sprite_atlas.h"

#include "engine/sprite_frame_cache.h"

void M_AddSpriteFramesWithFile(const char* plist) {
  if (plist) engine::SpriteFrameCache::instance().addSpriteFramesWithFile(plist);
}

void M_RemoveSpriteFramesWithFile(const char* plist) {
  if (plist) engine::SpriteFrameCache::instance().removeSpriteFramesFromFile(plist);
}

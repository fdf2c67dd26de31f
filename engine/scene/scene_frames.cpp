#include "engine/scene/scene_frames.h"

#include "engine/file_utils.h"
#include "engine/log.h"
#include "engine/sprite.h"
#include "engine/sprite_frame_cache.h"
#include "engine/texture_cache.h"

namespace engine {

bool setSceneSpriteFrame(Sprite* sprite, const std::string& name, const std::string& context) {
  if (!sprite || name.empty()) return false;
  SpriteFrameCache& frames = SpriteFrameCache::instance();
  if (frames.hasSpriteFrame(name)) {
    SpriteFrame* frame = frames.spriteFrameByName(name);
    if (!sprite->isFrameDisplayed(frame)) sprite->setSpriteFrame(frame);
    return true;
  }
  // Pictures of scene files are packaged assets, never absolute paths.
  if (!FileUtils::isSafeRelativeName(name)) {
    log(">> Fail! %s: \"%s\" is not a packaged picture name", context.c_str(), name.c_str());
    return false;
  }
  if (Texture* texture = TextureCache::instance().addImage(name)) {
    sprite->setTexture(texture);
    sprite->setTextureRect(Rect(Vec2(), texture->contentSize()));
    return true;
  }
  log(">> Fail! %s: no frame or image \"%s\"", context.c_str(), name.c_str());
  return false;
}

}  // namespace engine

/*
 * Puts a picture on a sprite by name: a loaded atlas frame is tried first, then an image file, and
 * a failure comes back as text before the sprite is touched.
 */
#include "engine/scene/scene_frames.h"

#include "engine/file_utils.h"
#include "engine/sprite.h"
#include "engine/sprite_frame_cache.h"
#include "engine/texture_cache.h"

namespace engine {

bool setSceneSpriteFrame(Sprite* sprite, const std::string& name, std::string& fault) {
  if (!sprite || name.empty()) {
    fault = "no picture named";
    return false;
  }
  SpriteFrameCache& frames = SpriteFrameCache::instance();
  if (frames.hasSpriteFrame(name)) {
    SpriteFrame* frame = frames.spriteFrameByName(name);
    if (!sprite->isFrameDisplayed(frame)) sprite->setSpriteFrame(frame);
    return true;
  }
  // Pictures of scene files are packaged assets, never absolute paths.
  if (!FileUtils::isSafeRelativeName(name)) {
    fault = "\"" + name + "\" is not a packaged picture name";
    return false;
  }
  Texture* texture = FileUtils::instance().isFileExist(name) ? TextureCache::instance().addImage(name) : nullptr;
  if (!texture) {
    fault = "no frame or image \"" + name + "\"";
    return false;
  }
  sprite->setTexture(texture);
  // The rectangle covers the whole image, so a sprite that showed part of an atlas before does not
  // keep that part's bounds.
  sprite->setTextureRect(Rect(Vec2(), texture->contentSize()));
  return true;
}

}  // namespace engine

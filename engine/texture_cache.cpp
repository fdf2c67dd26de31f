/*
 * Shares textures through one map from key to counted reference. addImage resolves a name to its
 * full path before looking, so different names for one file meet in one entry, while addTexture
 * uses the caller's key as it is. textureForKey tries the exact key first and the resolved path
 * second.
 */
#include "engine/texture_cache.h"

#include <vector>

#include "engine/file_utils.h"
#include "engine/log.h"

namespace engine {

TextureCache& TextureCache::instance() {
  static TextureCache cache;
  return cache;
}

Texture* TextureCache::addImage(const std::string& name) {
  std::string path = FileUtils::instance().fullPathForFilename(name);
  if (path.empty()) {
    log(">> Fail! TextureCache: image not found: %s", name.c_str());
    return nullptr;
  }
  auto it = textures_.find(path);
  if (it != textures_.end()) return it->second.get();
  Texture* texture = Texture::createFromFile(path);
  // A failed load is not stored, so the next request tries the file again.
  if (!texture) return nullptr;
  textures_[path] = texture;
  return texture;
}

void TextureCache::addTexture(const std::string& key, Texture* texture) {
  if (!texture) return;
  textures_[key] = texture;
}

Texture* TextureCache::textureForKey(const std::string& key) const {
  auto it = textures_.find(key);
  if (it != textures_.end()) return it->second.get();
  std::string path = FileUtils::instance().fullPathForFilename(key);
  it = path.empty() ? textures_.end() : textures_.find(path);
  return it == textures_.end() ? nullptr : it->second.get();
}

// The walk goes on after a match because one texture may sit under several keys.
void TextureCache::removeTexture(Texture* texture) {
  for (auto it = textures_.begin(); it != textures_.end();) {
    it = it->second == texture ? textures_.erase(it) : std::next(it);
  }
}

// Only the exact key is tried: an image loaded by addImage has to be named by its full path.
void TextureCache::removeTextureForKey(const std::string& key) { textures_.erase(key); }

void TextureCache::removeUnusedTextures() {
  for (auto it = textures_.begin(); it != textures_.end();) {
    it = it->second->referenceCount() == 1 ? textures_.erase(it) : std::next(it);
  }
}

void TextureCache::removeAllTextures() { textures_.clear(); }

}  // namespace engine

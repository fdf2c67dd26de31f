#pragma once
// Textures loaded from image files, shared by full path.

#include <string>
#include <unordered_map>

#include "engine/ref.h"
#include "engine/texture.h"

namespace engine {

class TextureCache {
 public:
  static TextureCache& instance();

  // An asset name (through FileUtils) or an absolute path. Null on failure.
  Texture* addImage(const std::string& name);
  // Keeps a texture made elsewhere under a key.
  void addTexture(const std::string& key, Texture* texture);
  Texture* textureForKey(const std::string& key) const;
  void removeTexture(Texture* texture);
  void removeTextureForKey(const std::string& key);
  // Drops textures nobody else holds.
  void removeUnusedTextures();
  void removeAllTextures();
  size_t textureCount() const { return textures_.size(); }

 private:
  std::unordered_map<std::string, RefPtr<Texture>> textures_;
};

}  // namespace engine

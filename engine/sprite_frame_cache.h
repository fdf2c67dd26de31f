#pragma once
// Named sprite frames from ".plist" atlases (the key/dict XML layout, formats
// 0 to 3). The texture lies next to the plist (metadata textureFileName or
// realTextureFileName, else the plist's name with ".png"). An atlas rendered
// at several pixels per design point says so in metadata/pixelsPerPoint; its
// texture then keeps that density and sprites of its frames are that many
// times smaller in points than in pixels.

#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/ref.h"
#include "engine/sprite_frame.h"

namespace engine {

class PlistValue;

class SpriteFrameCache {
 public:
  static SpriteFrameCache& instance();

  // Loads every frame of the atlas; loading a file again does nothing.
  // False (and a log line) when the plist or its texture cannot be read.
  bool addSpriteFramesWithFile(const std::string& plist);
  // With a texture file chosen by the caller (an asset name or absolute path).
  bool addSpriteFramesWithFile(const std::string& plist, const std::string& textureFile);
  // From plist text already in memory, with the texture given.
  bool addSpriteFramesWithData(const std::string& plistText, Texture* texture, const std::string& sourceKey);
  void addSpriteFrame(SpriteFrame* frame, const std::string& name);

  void removeSpriteFramesFromFile(const std::string& plist);
  void removeSpriteFrameByName(const std::string& name);
  void removeSpriteFrames();
  void removeUnusedSpriteFrames();

  // Null (and a log line) when there is no such frame.
  SpriteFrame* spriteFrameByName(const std::string& name) const;
  bool hasSpriteFrame(const std::string& name) const { return frames_.count(name) != 0; }
  bool isFileLoaded(const std::string& plist) const;
  size_t frameCount() const { return frames_.size(); }

 private:
  // `textureFile` empty: the texture beside the atlas.
  bool addAtlasFile(const std::string& plist, const std::string& textureFile);
  Texture* textureBeside(const std::string& plistPath, const PlistValue& metadata);
  bool loadFrames(const PlistValue& root, Texture* texture, const std::string& sourceKey);
  std::string keyFor(const std::string& plist) const;
  void forgetIncompleteFiles();

  std::unordered_map<std::string, RefPtr<SpriteFrame>> frames_;
  std::unordered_map<std::string, std::vector<std::pair<std::string, const SpriteFrame*>>> framesOfFile_;
};

}  // namespace engine

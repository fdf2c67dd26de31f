/*
 * Loads plist atlases into named sprite frames and hands them out by name. addAtlasFile resolves
 * the path, parses the text and finds a texture, then loadFrames checks and stores each entry;
 * addSpriteFramesWithData joins at loadFrames with the caller's texture. frames_ holds a reference
 * to the current frame of each name. framesOfFile_ records which frame each file put under which
 * name, and having a record there is what marks a file as loaded. Its pointers hold no reference
 * and serve only for comparison, so code that removes frames must keep both tables in step.
 */
#include "engine/sprite_frame_cache.h"

#include <cmath>

#include "engine/file_utils.h"
#include "engine/log.h"
#include "engine/plist.h"
#include "engine/texture_cache.h"

namespace engine {

namespace {

// Keeps the trailing slash so that a file name can be appended directly: "ui/a.plist" gives "ui/",
// and a bare name gives an empty string.
std::string directoryOf(const std::string& path) {
  size_t slash = path.rfind('/');
  return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

std::string withExtension(const std::string& path, const std::string& ext) {
  size_t slash = path.rfind('/');
  size_t dot = path.rfind('.');
  // A dot before the last slash belongs to a directory: "v1.2/atlas" becomes "v1.2/atlas.png",
  // while "ui/a.plist" becomes "ui/a.png".
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return path + ext;
  return path.substr(0, dot) + ext;
}

bool readText(const std::string& fullPath, std::string& out) {
  auto data = FileUtils::instance().getFileData(fullPath);
  if (!data) return false;
  out.assign(data->begin(), data->end());
  return true;
}

bool readRect(const PlistValue& v, Rect& out) {
  std::vector<float> n;
  if (!parsePlistNumbers(v.asString(), n) || n.size() != 4) return false;
  out = {n[0], n[1], n[2], n[3]};
  return true;
}

bool readPair(const PlistValue& v, float& a, float& b) {
  std::vector<float> n;
  if (!parsePlistNumbers(v.asString(), n) || n.size() != 2) return false;
  a = n[0];
  b = n[1];
  return true;
}

struct FrameData {
  Rect rect;
  bool rotated = false;
  Vec2 offset;
  Size original;
  std::vector<std::string> aliases;
};

// Formats 1 to 3 need a readable rect. A missing offset or source size leaves the default, but one
// that is present and malformed fails the whole frame.
bool readFrame(const PlistValue& d, int64_t format, FrameData& f) {
  switch (format) {
    case 0: {
      f.rect = {static_cast<float>(d["x"].asReal()), static_cast<float>(d["y"].asReal()),
                static_cast<float>(d["width"].asReal()), static_cast<float>(d["height"].asReal())};
      f.offset = {static_cast<float>(d["offsetX"].asReal()), static_cast<float>(d["offsetY"].asReal())};
      f.original = {std::fabs(static_cast<float>(d["originalWidth"].asReal())),
                    std::fabs(static_cast<float>(d["originalHeight"].asReal()))};
      return true;
    }
    case 1:
    case 2: {
      if (!readRect(d["frame"], f.rect)) return false;
      // Format 1 has no rotation, so the key is ignored there even when present.
      f.rotated = format == 2 && d["rotated"].asBool(false);
      if (!d["offset"].isNull() && !readPair(d["offset"], f.offset.x, f.offset.y)) return false;
      if (!d["sourceSize"].isNull() && !readPair(d["sourceSize"], f.original.width, f.original.height)) return false;
      return true;
    }
    case 3: {
      if (!readRect(d["textureRect"], f.rect)) return false;
      f.rotated = d["textureRotated"].asBool(false);
      if (!d["spriteOffset"].isNull() && !readPair(d["spriteOffset"], f.offset.x, f.offset.y)) return false;
      if (!d["spriteSourceSize"].isNull() &&
          !readPair(d["spriteSourceSize"], f.original.width, f.original.height)) {
        return false;
      }
      Size spriteSize;
      // Replaces only the size read from textureRect and keeps its position. Unlike the other
      // pairs, a malformed value is ignored and the textureRect size stands.
      if (!d["spriteSize"].isNull() && readPair(d["spriteSize"], spriteSize.width, spriteSize.height)) {
        f.rect.size = spriteSize;
      }
      for (const PlistValue& alias : d["aliases"].array()) f.aliases.push_back(alias.asString());
      return true;
    }
    default: return false;
  }
}

}  // namespace

SpriteFrameCache& SpriteFrameCache::instance() {
  static SpriteFrameCache cache;
  return cache;
}

std::string SpriteFrameCache::keyFor(const std::string& plist) const {
  std::string full = FileUtils::instance().fullPathForFilename(plist);
  // The fallback to the given name lets isFileLoaded and removeSpriteFramesFromFile also find a
  // sourceKey that was passed to addSpriteFramesWithData and is no file.
  return full.empty() ? plist : full;
}

bool SpriteFrameCache::isFileLoaded(const std::string& plist) const { return framesOfFile_.count(keyFor(plist)) != 0; }

bool SpriteFrameCache::addSpriteFramesWithFile(const std::string& plist) { return addAtlasFile(plist, ""); }

bool SpriteFrameCache::addSpriteFramesWithFile(const std::string& plist, const std::string& textureFile) {
  return addAtlasFile(plist, textureFile);
}

bool SpriteFrameCache::addSpriteFramesWithData(const std::string& plistText, Texture* texture,
                                               const std::string& sourceKey) {
  if (!texture) {
    log(">> Fail! SpriteFrameCache: no texture for %s", sourceKey.c_str());
    return false;
  }
  // Only the key decides: a second call with the same key succeeds without parsing, even if its
  // text or texture differs.
  if (framesOfFile_.count(sourceKey)) return true;
  PlistValue root;
  if (!parsePlist(plistText, root, sourceKey)) return false;
  return loadFrames(root, texture, sourceKey);
}

bool SpriteFrameCache::addAtlasFile(const std::string& plist, const std::string& textureFile) {
  std::string full = FileUtils::instance().fullPathForFilename(plist);
  if (full.empty()) {
    log(">> Fail! SpriteFrameCache: atlas not found: %s", plist.c_str());
    return false;
  }
  if (framesOfFile_.count(full)) return true;
  std::string text;
  PlistValue root;
  if (!readText(full, text) || !parsePlist(text, root, full)) {
    log(">> Fail! SpriteFrameCache: cannot read atlas %s", full.c_str());
    return false;
  }
  Texture* texture = textureFile.empty() ? textureBeside(full, root["metadata"]) : TextureCache::instance().addImage(textureFile);
  if (!texture) {
    log(">> Fail! SpriteFrameCache: no texture %s for atlas %s", textureFile.c_str(), full.c_str());
    return false;
  }
  return loadFrames(root, texture, full);
}

// The texture lies next to the plist: the one its metadata names, else the
// plist's own name with ".png".
Texture* SpriteFrameCache::textureBeside(const std::string& plistPath, const PlistValue& metadata) {
  std::vector<std::string> candidates;
  for (const char* key : {"textureFileName", "realTextureFileName"}) {
    std::string name = metadata[key].asString();
    if (name.empty()) continue;
    if (!FileUtils::isSafeRelativeName(name)) {
      log(">> Fail! SpriteFrameCache: unsafe texture name %s in %s", name.c_str(), plistPath.c_str());
      // A refused name only drops this candidate; the others are still tried.
      continue;
    }
    candidates.push_back(directoryOf(plistPath) + name);
  }
  candidates.push_back(withExtension(plistPath, ".png"));
  // The first candidate that exists and also loads wins, in the order textureFileName,
  // realTextureFileName, ".png"; an image that fails to load gives way to the next.
  for (const std::string& path : candidates) {
    if (!FileUtils::instance().isFileExist(path)) continue;
    if (Texture* texture = TextureCache::instance().addImage(path)) return texture;
  }
  return nullptr;
}

bool SpriteFrameCache::loadFrames(const PlistValue& root, Texture* texture, const std::string& sourceKey) {
  const PlistValue& frames = root["frames"];
  if (!frames.isDict()) {
    log(">> Fail! SpriteFrameCache: %s has no frames", sourceKey.c_str());
    return false;
  }
  // No format given means format 0; a number that is no format is refused.
  const PlistValue& formatValue = root["metadata"]["format"];
  const int64_t format = formatValue.isNull() ? 0 : formatValue.asInt(-1);
  if (format < 0 || format > 3) {
    log(">> Fail! SpriteFrameCache: %s has unknown format %lld", sourceKey.c_str(), static_cast<long long>(format));
    return false;
  }
  // Atlases rendered at more than one pixel per point say so; frame sizes stay
  // in texture pixels.
  const double density = root["metadata"]["pixelsPerPoint"].asReal(1);
  // Stored on the texture itself, so it affects every sprite that takes this texture later: with
  // 2, a 100 pixel frame is 50 points wide. Values outside the range leave the texture's density
  // as it was.
  if (density > 0 && density <= 16) texture->setPixelsPerPoint(static_cast<float>(density));
  const float texW = static_cast<float>(texture->pixelWidth());
  const float texH = static_cast<float>(texture->pixelHeight());
  // Creates the record before any frame is read, so the file counts as loaded even if some or all
  // of its frames are skipped below.
  auto& loaded = framesOfFile_[sourceKey];
  for (const auto& [name, dict] : frames.dict()) {
    FrameData f;
    if (!dict.isDict() || !readFrame(dict, format, f)) {
      log(">> Fail! SpriteFrameCache: frame %s of %s is malformed", name.c_str(), sourceKey.c_str());
      continue;
    }
    // The area covered in the texture (a rotated frame lies on its side).
    float areaW = f.rotated ? f.rect.size.height : f.rect.size.width;
    float areaH = f.rotated ? f.rect.size.width : f.rect.size.height;
    // Touching the far edge is allowed. A rotated 30x20 frame at x 75 in a texture 100 wide fits,
    // because it covers 20 across and ends at 95; upright it would end at 105 and be skipped.
    if (f.rect.size.width <= 0 || f.rect.size.height <= 0 || f.rect.origin.x < 0 || f.rect.origin.y < 0 ||
        f.rect.origin.x + areaW > texW || f.rect.origin.y + areaH > texH) {
      log(">> Fail! SpriteFrameCache: frame %s of %s lies outside its %gx%g texture", name.c_str(),
          sourceKey.c_str(), texW, texH);
      continue;
    }
    if (f.original.width <= 0 || f.original.height <= 0) f.original = f.rect.size;
    SpriteFrame* frame = SpriteFrame::create(texture, f.rect, f.rotated, f.offset, f.original);
    // The latest atlas wins a shared name. The earlier file's record still names its own frame, so
    // the next forgetIncompleteFiles drops that record.
    frames_[name] = frame;
    loaded.emplace_back(name, frame);
    // Aliases share the frame object and are recorded as well, so removing the file removes them
    // too.
    for (const std::string& alias : f.aliases) {
      frames_[alias] = frame;
      loaded.emplace_back(alias, frame);
    }
  }
  return true;
}

void SpriteFrameCache::addSpriteFrame(SpriteFrame* frame, const std::string& name) {
  if (frame) frames_[name] = frame;
}

void SpriteFrameCache::removeSpriteFramesFromFile(const std::string& plist) {
  auto it = framesOfFile_.find(keyFor(plist));
  if (it == framesOfFile_.end()) return;
  for (const auto& [name, frame] : it->second) {
    auto f = frames_.find(name);
    // A later atlas may have taken the name over; leave its frame alone.
    if (f != frames_.end() && f->second.get() == frame) frames_.erase(f);
  }
  framesOfFile_.erase(it);
}

void SpriteFrameCache::removeSpriteFrameByName(const std::string& name) {
  frames_.erase(name);
  forgetIncompleteFiles();
}

// A file that lost frames is no longer "loaded", so adding it again restores them.
void SpriteFrameCache::forgetIncompleteFiles() {
  // One lost or replaced name drops the file's whole record, while its other frames stay in
  // frames_. Until the file is loaded again, removeSpriteFramesFromFile finds no record and does
  // nothing for it.
  for (auto it = framesOfFile_.begin(); it != framesOfFile_.end();) {
    bool complete = true;
    for (const auto& [name, frame] : it->second) {
      auto f = frames_.find(name);
      if (f == frames_.end() || f->second.get() != frame) {
        complete = false;
        break;
      }
    }
    it = complete ? std::next(it) : framesOfFile_.erase(it);
  }
}

void SpriteFrameCache::removeSpriteFrames() {
  frames_.clear();
  framesOfFile_.clear();
}

void SpriteFrameCache::removeUnusedSpriteFrames() {
  for (auto it = frames_.begin(); it != frames_.end();) {
    // A count of 1 means that only frames_ still holds the frame; the plain pointers in
    // framesOfFile_ add nothing to it.
    it = it->second->referenceCount() == 1 ? frames_.erase(it) : std::next(it);
  }
  forgetIncompleteFiles();
}

SpriteFrame* SpriteFrameCache::spriteFrameByName(const std::string& name) const {
  auto it = frames_.find(name);
  if (it == frames_.end()) {
    log(">> Fail! SpriteFrameCache: no frame named %s", name.c_str());
    return nullptr;
  }
  // The pointer is borrowed from the cache: a caller that keeps it past a removal must hold its
  // own reference, as Sprite does.
  return it->second.get();
}

}  // namespace engine

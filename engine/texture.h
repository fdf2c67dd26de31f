#pragma once
// A picture on the Director's renderer. A texture holds pixelsPerPoint()
// pixels per design point (1 unless its atlas says otherwise, see
// SpriteFrameCache); sprites divide its sizes by that.
// When no renderer exists yet the pixels wait and are uploaded on first use;
// when the renderer goes away every texture becomes empty (draws nothing).

#include <SDL.h>

#include <string>

#include "engine/geometry.h"
#include "engine/ref.h"

namespace engine {

class Texture : public Ref {
 public:
  Texture() = default;
  // Decodes an image file (SDL_image); null and a log line on failure.
  static Texture* createFromFile(const std::string& fullPath);
  // Copies the surface's pixels.
  static Texture* createFromSurface(SDL_Surface* surface, const std::string& name = "");

  // The SDL texture, uploaded if needed; null when there is none.
  SDL_Texture* sdl();
  int pixelWidth() const { return width_; }
  int pixelHeight() const { return height_; }
  Size contentSize() const { return {static_cast<float>(width_), static_cast<float>(height_)}; }
  const std::string& name() const { return name_; }
  float pixelsPerPoint() const { return pixelsPerPoint_; }
  void setPixelsPerPoint(float density) { pixelsPerPoint_ = density > 0 ? density : 1; }

  // The renderer new textures are uploaded to (the Director sets it).
  static void setDeviceRenderer(SDL_Renderer* renderer);
  // Destroys every SDL texture, before the renderer they belong to goes.
  static void releaseAllDeviceTextures();

 protected:
  ~Texture() override;

 private:
  bool initWithSurface(SDL_Surface* surface, const std::string& name);

  SDL_Texture* texture_ = nullptr;
  SDL_Surface* pending_ = nullptr;
  int width_ = 0, height_ = 0;
  float pixelsPerPoint_ = 1;
  std::string name_;
};

}  // namespace engine

/*
 * Keeps a picture as an ARGB8888 surface until a renderer is set, then as an SDL texture.
 * initWithSurface converts the pixels into pending_ and enters the object in a shared live set;
 * sdl() swaps pending_ for texture_ when it can. releaseAllDeviceTextures walks that set, so it
 * has to run while the renderer still exists.
 */
#include "engine/texture.h"

#include <SDL_image.h>

#include <unordered_set>

#include "engine/log.h"

namespace engine {

namespace {

// Never destroyed: textures held by other statics die at exit after it would.
std::unordered_set<Texture*>& liveTextures() {
  static auto* textures = new std::unordered_set<Texture*>();
  return *textures;
}

SDL_Renderer*& deviceRenderer() {
  static SDL_Renderer* renderer = nullptr;
  return renderer;
}

}  // namespace

void Texture::setDeviceRenderer(SDL_Renderer* renderer) { deviceRenderer() = renderer; }

Texture* Texture::createFromFile(const std::string& fullPath) {
  SDL_Surface* surface = IMG_Load(fullPath.c_str());
  if (!surface) {
    log(">> Fail! Texture: cannot load %s: %s", fullPath.c_str(), IMG_GetError());
    return nullptr;
  }
  Texture* texture = createFromSurface(surface, fullPath);
  SDL_FreeSurface(surface);
  return texture;
}

Texture* Texture::createFromSurface(SDL_Surface* surface, const std::string& name) {
  if (!surface) {
    log(">> Fail! Texture: no surface for %s", name.c_str());
    return nullptr;
  }
  return createAutoreleased<Texture>([&](Texture* t) { return t->initWithSurface(surface, name); });
}

bool Texture::initWithSurface(SDL_Surface* surface, const std::string& name) {
  name_ = name;
  pending_ = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ARGB8888, 0);
  if (!pending_) {
    log(">> Fail! Texture: cannot convert %s: %s", name.c_str(), SDL_GetError());
    return false;
  }
  width_ = pending_->w;
  height_ = pending_->h;
  liveTextures().insert(this);
  // Uploads at once if a renderer is set. A failed upload does not fail the creation: the sizes
  // stay and sdl() returns null.
  sdl();
  return true;
}

Texture::~Texture() {
  liveTextures().erase(this);
  if (texture_) SDL_DestroyTexture(texture_);
  if (pending_) SDL_FreeSurface(pending_);
}

SDL_Texture* Texture::sdl() {
  if (texture_ || !pending_ || !deviceRenderer()) return texture_;
  texture_ = SDL_CreateTextureFromSurface(deviceRenderer(), pending_);
  if (!texture_) {
    log(">> Fail! Texture: cannot upload %s: %s", name_.c_str(), SDL_GetError());
  } else {
    SDL_SetTextureBlendMode(texture_, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(texture_, SDL_ScaleModeLinear);
  }
  // The pixels go even when the upload failed, so later calls return null without trying or
  // logging again.
  SDL_FreeSurface(pending_);
  pending_ = nullptr;
  return texture_;
}

// Pixels still pending are left alone, so a texture not yet uploaded can go to the next renderer.
void Texture::releaseAllDeviceTextures() {
  for (Texture* t : liveTextures()) {
    if (t->texture_) {
      SDL_DestroyTexture(t->texture_);
      t->texture_ = nullptr;
    }
  }
}

}  // namespace engine

/*
 * Turns quads, triangles and clip rectangles given in design points into SDL draw calls. Quads go
 * through projectQuad(), which maps and culls them, then batch(), which lets vertices pile up
 * while texture and blend mode stay the same. flush() sends the pile to SDL; clip changes,
 * fillPixelRect() and readPixels() call it first so that drawing keeps its order. Clips are stored
 * in pixels, each already cut to the one below it. A frame runs from beginFrame() through the draw
 * calls to present().
 */
#include "engine/renderer.h"

#include <algorithm>
#include <cmath>

#include "engine/log.h"
#include "engine/texture.h"

namespace engine {

namespace {

SDL_BlendMode toSdl(BlendMode mode) {
  switch (mode) {
    case BlendMode::None: return SDL_BLENDMODE_NONE;
    case BlendMode::Alpha: return SDL_BLENDMODE_BLEND;
    case BlendMode::Additive: return SDL_BLENDMODE_ADD;
    case BlendMode::Modulate: return SDL_BLENDMODE_MOD;
    case BlendMode::Multiply: return SDL_BLENDMODE_MUL;
  }
  return SDL_BLENDMODE_BLEND;
}

SDL_Color toSdl(const Color4B& c) { return {c.r, c.g, c.b, c.a}; }

}  // namespace

// Geometry still queued is dropped rather than drawn, as its textures may belong to the previous
// SDL renderer. renderer_ has to be set before outputSize() reads it.
void Renderer::attach(SDL_Renderer* renderer) {
  vertices_.clear();
  indices_.clear();
  clips_.clear();
  renderer_ = renderer;
  Size out = outputSize();
  outputW_ = static_cast<int>(out.width);
  outputH_ = static_cast<int>(out.height);
}

void Renderer::setViewport(float scaleX, float scaleY, float offsetX, float offsetY, float designHeight) {
  flush();
  // A zero or negative scale becomes 1, so toDesign() does not divide by zero.
  scaleX_ = scaleX > 0 ? scaleX : 1;
  scaleY_ = scaleY > 0 ? scaleY : 1;
  offsetX_ = offsetX;
  offsetY_ = offsetY;
  designHeight_ = designHeight;
}

// With scale 2, offsets (10, 0) and design height 320, the design point (5, 20) becomes pixel (10
// + 5 * 2, (320 - 20) * 2) = (20, 600); toDesign() takes it back.
Vec2 Renderer::toPixels(const Vec2& p) const {
  return {offsetX_ + p.x * scaleX_, offsetY_ + (designHeight_ - p.y) * scaleY_};
}

Vec2 Renderer::toDesign(const Vec2& p) const {
  return {(p.x - offsetX_) / scaleX_, designHeight_ - (p.y - offsetY_) / scaleY_};
}

Size Renderer::outputSize() const {
  if (!renderer_) return {};
  int w = 0, h = 0;
  if (SDL_GetRendererOutputSize(renderer_, &w, &h) != 0) return {};
  return {static_cast<float>(w), static_cast<float>(h)};
}

void Renderer::beginFrame(const Color4B& clearColor) {
  if (!renderer_) return;
  vertices_.clear();
  indices_.clear();
  clips_.clear();
  drawCalls_ = quads_ = culled_ = 0;
  // Read again for each frame because cull() tests against these copies and the surface may have
  // been resized.
  Size out = outputSize();
  outputW_ = static_cast<int>(out.width);
  outputH_ = static_cast<int>(out.height);
  SDL_RenderSetClipRect(renderer_, nullptr);
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
  SDL_SetRenderDrawColor(renderer_, clearColor.r, clearColor.g, clearColor.b, clearColor.a);
  SDL_RenderClear(renderer_);
}

bool Renderer::projectQuad(const Vec2 corners[4], SDL_FPoint p[4]) {
  for (int i = 0; i < 4; ++i) {
    Vec2 px = toPixels(corners[i]);
    p[i] = {px.x, px.y};
  }
  if (!cull(p)) return true;
  ++culled_;
  return false;
}

// Tests the bounding box of the corners, so a rotated quad whose box overlaps the visible area is
// kept even if its shape misses it. A box that merely touches an edge is kept too. The top clip,
// if there is one, stands in for the frame.
bool Renderer::cull(const SDL_FPoint p[4]) const {
  float x0 = p[0].x, x1 = p[0].x, y0 = p[0].y, y1 = p[0].y;
  for (int i = 1; i < 4; ++i) {
    x0 = std::min(x0, p[i].x);
    x1 = std::max(x1, p[i].x);
    y0 = std::min(y0, p[i].y);
    y1 = std::max(y1, p[i].y);
  }
  int left = 0, top = 0, right = outputW_, bottom = outputH_;
  if (!clips_.empty()) {
    const SDL_Rect& c = clips_.back();
    left = c.x;
    top = c.y;
    right = c.x + c.w;
    bottom = c.y + c.h;
  }
  return x1 < left || x0 > right || y1 < top || y0 > bottom || right <= left || bottom <= top;
}

void Renderer::batch(SDL_Texture* texture, BlendMode mode) {
  // The flush comes before the new texture and mode are stored, since flush() draws with the
  // stored ones. Only neighbouring draws are merged: textures A, A, B, A make three batches, which
  // keeps overlapping pictures in order.
  if (!vertices_.empty() && (texture != batchTexture_ || mode != batchMode_)) flush();
  batchTexture_ = texture;
  batchMode_ = mode;
}

void Renderer::drawQuad(Texture* texture, const Vec2 corners[4], const Vec2 uv[4], const Color4B& color,
                        BlendMode mode) {
  if (!renderer_ || !texture || color.a == 0) return;
  SDL_Texture* sdlTexture = texture->sdl();
  SDL_FPoint p[4];
  if (!sdlTexture || !projectQuad(corners, p)) return;
  batch(sdlTexture, mode);
  int base = static_cast<int>(vertices_.size());
  SDL_Color c = toSdl(color);
  for (int i = 0; i < 4; ++i) vertices_.push_back({p[i], c, {uv[i].x, uv[i].y}});
  // A picture stored on its side (its left edge runs along the texture's top)
  // is drawn as four triangles around the middle: SDL's software renderer
  // turns two-triangle rectangles into plain copies that lose the quarter turn.
  if (uv[0].y == uv[2].y && uv[0].x != uv[2].x) {
    // The fifth vertex is the middle of a diagonal, in pixels and in texture coordinates alike.
    // The index list walks round the outline, joining each edge to it; with base 8 the first
    // triangle is 8, 9, 12.
    Vec2 mid = (uv[0] + uv[3]) * 0.5f;
    SDL_FPoint centre{(p[0].x + p[3].x) / 2, (p[0].y + p[3].y) / 2};
    vertices_.push_back({centre, c, {mid.x, mid.y}});
    for (int i : {0, 1, 4, 1, 3, 4, 3, 2, 4, 2, 0, 4}) indices_.push_back(base + i);
  } else {
    // bottom-left, bottom-right, top-left, top-right
    for (int i : {0, 1, 2, 2, 1, 3}) indices_.push_back(base + i);
  }
  ++quads_;
}

void Renderer::fillQuad(const Vec2 corners[4], const Color4B& color, BlendMode mode) {
  SDL_FPoint p[4];
  if (!renderer_ || color.a == 0 || !projectQuad(corners, p)) return;
  batch(nullptr, mode);
  int base = static_cast<int>(vertices_.size());
  SDL_Color c = toSdl(color);
  for (int i = 0; i < 4; ++i) vertices_.push_back({p[i], c, {0, 0}});
  for (int i : {0, 1, 2, 2, 1, 3}) indices_.push_back(base + i);
  ++quads_;
}

// Triangles are neither culled nor counted in quads_. Points left over after the last full
// triangle are ignored, so 7 points draw 2 triangles.
void Renderer::fillTriangles(const std::vector<Vec2>& points, const Color4B& color, BlendMode mode) {
  if (!renderer_ || color.a == 0 || points.size() < 3) return;
  batch(nullptr, mode);
  SDL_Color c = toSdl(color);
  size_t count = points.size() - points.size() % 3;
  for (size_t i = 0; i < count; ++i) {
    Vec2 px = toPixels(points[i]);
    indices_.push_back(static_cast<int>(vertices_.size()));
    vertices_.push_back({{px.x, px.y}, c, {0, 0}});
  }
}

void Renderer::fillPixelRect(const SDL_Rect& rect, const Color4B& color) {
  if (!renderer_) return;
  flush();
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
  SDL_SetRenderDrawColor(renderer_, color.r, color.g, color.b, color.a);
  SDL_RenderFillRect(renderer_, &rect);
}

void Renderer::flush() {
  if (!renderer_ || vertices_.empty()) {
    vertices_.clear();
    indices_.clear();
    return;
  }
  // cull() already rejects quads under an empty clip, but fillTriangles() does not cull, so its
  // vertices are dropped here.
  bool clippedAway = !clips_.empty() && (clips_.back().w <= 0 || clips_.back().h <= 0);
  if (!clippedAway) {
    SDL_BlendMode mode = toSdl(batchMode_);
    if (batchTexture_) {
      SDL_SetTextureBlendMode(batchTexture_, mode);
    } else {
      SDL_SetRenderDrawBlendMode(renderer_, mode);
    }
    if (SDL_RenderGeometry(renderer_, batchTexture_, vertices_.data(), static_cast<int>(vertices_.size()),
                           indices_.data(), static_cast<int>(indices_.size())) != 0) {
      log(">> Fail! Renderer: drawing failed: %s", SDL_GetError());
    }
    ++drawCalls_;
  }
  vertices_.clear();
  indices_.clear();
}

void Renderer::applyClip() {
  if (clips_.empty()) {
    SDL_RenderSetClipRect(renderer_, nullptr);
  } else if (clips_.back().w > 0 && clips_.back().h > 0) {
    SDL_RenderSetClipRect(renderer_, &clips_.back());
  }
  // An empty clip draws nothing: flush() skips while it is on top.
}

void Renderer::pushClipRect(const Rect& worldRect) {
  if (!renderer_) return;
  // What is queued belongs to the old clip, so it is drawn before the clip changes.
  flush();
  Vec2 topLeft = toPixels({worldRect.minX(), worldRect.maxY()});
  Vec2 bottomRight = toPixels({worldRect.maxX(), worldRect.minY()});
  // Edges are rounded rather than the width, so rectangles that share an edge in design points
  // share it in pixels: edges at 1.5 and 4.5 become 2 and 5, a width of 3.
  int x0 = static_cast<int>(std::lround(std::min(topLeft.x, bottomRight.x)));
  int x1 = static_cast<int>(std::lround(std::max(topLeft.x, bottomRight.x)));
  int y0 = static_cast<int>(std::lround(std::min(topLeft.y, bottomRight.y)));
  int y1 = static_cast<int>(std::lround(std::max(topLeft.y, bottomRight.y)));
  SDL_Rect rect{x0, y0, x1 - x0, y1 - y0};
  if (!clips_.empty()) {
    SDL_Rect both;
    if (SDL_IntersectRect(&rect, &clips_.back(), &both)) {
      rect = both;
    } else {
      // An empty rectangle is still pushed, so that the matching pop removes this entry and not an
      // outer one. Clips nested inside it stay empty.
      rect = {0, 0, 0, 0};
    }
  }
  clips_.push_back(rect);
  applyClip();
}

void Renderer::popClipRect() {
  if (!renderer_ || clips_.empty()) return;
  flush();
  clips_.pop_back();
  applyClip();
}

SDL_Surface* Renderer::readPixels() {
  if (!renderer_) return nullptr;
  // Pending geometry is drawn while its own clip is still set, before the clip is lifted for the
  // read.
  flush();
  Size out = outputSize();
  int w = static_cast<int>(out.width), h = static_cast<int>(out.height);
  if (w <= 0 || h <= 0) return nullptr;
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
  if (!surface) {
    log(">> Fail! Renderer: cannot make a %dx%d surface: %s", w, h, SDL_GetError());
    return nullptr;
  }
  // The clip rectangle would limit the read on some renderers.
  SDL_RenderSetClipRect(renderer_, nullptr);
  int rc = SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_ARGB8888, surface->pixels, surface->pitch);
  // Restored before the result is checked, so a failed read puts the clip back too.
  applyClip();
  if (rc != 0) {
    log(">> Fail! Renderer: cannot read pixels: %s", SDL_GetError());
    SDL_FreeSurface(surface);
    return nullptr;
  }
  return surface;
}

void Renderer::present() {
  if (!renderer_) return;
  flush();
  SDL_RenderPresent(renderer_);
}

}  // namespace engine

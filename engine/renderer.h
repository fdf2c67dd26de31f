#pragma once
// Draws in design points onto an SDL_Renderer: maps engine coordinates (y up)
// to pixels of the frame (y down) through the design-resolution viewport,
// batches textured and plain triangles, keeps a stack of clip rectangles.

#include <SDL.h>

#include <vector>

#include "engine/blend_func.h"
#include "engine/geometry.h"

namespace engine {

class Texture;

class Renderer {
 public:
  Renderer() = default;
  ~Renderer() = default;
  Renderer(const Renderer&) = delete;
  Renderer& operator=(const Renderer&) = delete;

  // The SDL renderer to draw with (not owned); null detaches.
  void attach(SDL_Renderer* renderer);
  SDL_Renderer* sdl() const { return renderer_; }
  bool isReady() const { return renderer_ != nullptr; }

  // Design point (x, y up) -> pixel: (offsetX + x * scaleX, offsetY + (designHeight - y) * scaleY).
  void setViewport(float scaleX, float scaleY, float offsetX, float offsetY, float designHeight);
  Vec2 toPixels(const Vec2& design) const;
  Vec2 toDesign(const Vec2& pixels) const;
  float scaleX() const { return scaleX_; }
  float scaleY() const { return scaleY_; }
  // Pixels per design point for rendering text crisply.
  float pixelScale() const { return scaleX_ > scaleY_ ? scaleX_ : scaleY_; }
  // Size of the drawing surface in pixels.
  Size outputSize() const;

  void beginFrame(const Color4B& clearColor);
  void endFrame() { flush(); }

  // A textured quad. corners: bottom-left, bottom-right, top-left, top-right in
  // world design points; uv: texture coordinates 0..1 for the same corners.
  void drawQuad(Texture* texture, const Vec2 corners[4], const Vec2 uv[4], const Color4B& color, BlendMode mode);
  // A quad of one colour.
  void fillQuad(const Vec2 corners[4], const Color4B& color, BlendMode mode);
  // Triangles of one colour (world design points, three per triangle).
  void fillTriangles(const std::vector<Vec2>& points, const Color4B& color, BlendMode mode);
  // A rectangle of one colour in pixels (for debug overlays).
  void fillPixelRect(const SDL_Rect& rect, const Color4B& color);

  // Clips drawing to the intersection with the current clip (world design rectangle).
  void pushClipRect(const Rect& worldRect);
  void popClipRect();
  bool isClipping() const { return !clips_.empty(); }

  void flush();
  // The drawn pixels (ARGB8888); the caller frees the surface. Null on failure.
  SDL_Surface* readPixels();
  void present();

  // Counters of the last frame, for benchmarks and tests.
  int drawCalls() const { return drawCalls_; }
  int quadsDrawn() const { return quads_; }
  int quadsCulled() const { return culled_; }

 private:
  // The corners in pixels; false (and counted) when the quad lies outside the
  // frame or the clip.
  bool projectQuad(const Vec2 corners[4], SDL_FPoint p[4]);
  bool cull(const SDL_FPoint p[4]) const;
  void batch(SDL_Texture* texture, BlendMode mode);
  void applyClip();

  SDL_Renderer* renderer_ = nullptr;
  float scaleX_ = 1, scaleY_ = 1, offsetX_ = 0, offsetY_ = 0, designHeight_ = 0;
  int outputW_ = 0, outputH_ = 0;

  std::vector<SDL_Vertex> vertices_;
  std::vector<int> indices_;
  SDL_Texture* batchTexture_ = nullptr;
  BlendMode batchMode_ = BlendMode::Alpha;
  std::vector<SDL_Rect> clips_;
  int drawCalls_ = 0, quads_ = 0, culled_ = 0;
};

}  // namespace engine

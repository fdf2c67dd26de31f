#pragma once
// The one Director: the window or headless surface, the design resolution,
// the running scene, the virtual clock and the frame loop, and touch delivery.
//
// The virtual clock counts ticks of 1/720000 s. A frame (1) steps the actions,
// (2) runs per-frame callbacks, (3) runs interval timers (see Scheduler), then
// draws the running scene, presents it and drains the autorelease pool.
// mainLoop() advances by real elapsed time (the fraction of a tick is carried
// to the next frame; a frame counts at most one second); stepFrame() advances
// exactly one animation interval. While paused, actions and timers stand still
// (the clock too) but frames are still drawn; while the animation is stopped,
// the frame loop does nothing at all.

#include <SDL.h>

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/action_manager.h"
#include "engine/geometry.h"
#include "engine/ref.h"
#include "engine/renderer.h"
#include "engine/scheduler.h"

namespace engine {

class Scene;
class Touch;
class TouchClaimer;
class Layer;

enum class ResolutionPolicy {
  ExactFit,     // stretched to fill the frame
  NoBorder,     // fills the frame keeping the aspect; the overflow is cut
  ShowAll,      // all of the design shows, with borders
  FixedHeight,  // design height kept, width follows the frame's aspect
  FixedWidth,   // design width kept, height follows the frame's aspect
};

// A touch reported by the host, in pixels of the frame (origin top-left).
struct TouchPoint {
  intptr_t id = 0;
  float x = 0;
  float y = 0;
};

class Director {
 public:
  static Director& instance();
  // The instance when one exists (never creates one).
  static Director* existing();
  // Ends the running scene, empties the caches and closes the renderer and
  // window; the next instance() starts afresh. For tests and shutdown.
  static void reset();

  // A window with an accelerated renderer, or a software one when that fails.
  bool initWindow(const std::string& title, int width, int height, bool resizable);
  // A software renderer on an SDL surface; needs no video driver.
  bool initHeadless(int width, int height);
  bool isHeadless() const { return surface_ != nullptr; }
  // The window's renderer waits for the display's refresh when presenting.
  bool hasVsync() const { return vsync_; }
  SDL_Window* window() const { return window_; }

  // The drawing surface in pixels.
  Size frameSize() const { return frameSize_; }
  // The window was resized (pixels of its drawable area).
  void setFrameSize(int width, int height);

  void setDesignResolutionSize(float width, float height, ResolutionPolicy policy);
  Size designResolutionSize() const { return designSize_; }
  ResolutionPolicy resolutionPolicy() const { return policy_; }
  // Design points; the frame size until a design resolution is set.
  Size winSize() const { return designSize_; }
  Size winSizeInPixels() const;
  // The part of the design area that is on screen (smaller than the win size
  // only when NoBorder cuts something off).
  Size visibleSize() const;
  Vec2 visibleOrigin() const;

  float contentScaleFactor() const { return contentScaleFactor_; }
  void setContentScaleFactor(float factor) { contentScaleFactor_ = factor; }

  void setAnimationInterval(double seconds);
  double animationInterval() const { return ticksToSeconds(intervalTicks_); }
  int64_t animationIntervalTicks() const { return intervalTicks_; }

  // Starts the scene at once (entering it). A running scene is replaced.
  void runWithScene(Scene* scene);
  void replaceScene(Scene* scene);
  Scene* runningScene() const { return runningScene_.get(); }

  void pause();
  void resume();
  bool isPaused() const { return paused_; }
  void stopAnimation();
  void startAnimation();
  bool isAnimating() const { return animating_; }

  Scheduler& scheduler() { return *scheduler_; }
  ActionManager& actionManager() { return *actionManager_; }
  Renderer& renderer() { return renderer_; }

  // One frame of the desktop loop.
  void mainLoop(double realElapsedSeconds);
  // One frame of exactly one animation interval.
  void stepFrame();
  void stepFrames(int count);
  // Draws the running scene into the frame without presenting it.
  void drawScene();

  double virtualTime() const { return ticksToSeconds(virtualTicks_); }
  int64_t virtualTicks() const { return virtualTicks_; }
  uint64_t totalFrames() const { return totalFrames_; }

  // Writes the last drawn frame as a PNG. On a software renderer at once; on
  // an accelerated one the next drawn frame is captured before it is
  // presented (true then means "queued"; the outcome is logged).
  bool saveScreenshot(const std::string& path);
  // A copy of the last drawn frame (software renderers), caller frees.
  SDL_Surface* readFramePixels();
  void setClearColor(const Color4B& color) { clearColor_ = color; }
  const Color4B& clearColor() const { return clearColor_; }

  // Touches from the host, in frame pixels. A finger going down is first
  // offered to the TouchClaimer nodes of the running scene (top-most first,
  // hidden subtrees skipped); the one that claims it alone gets its moves and
  // its end. Other fingers go to every touch-enabled layer of the running
  // scene, top-most (last drawn) first.
  void handleTouchesBegan(const std::vector<TouchPoint>& points);
  void handleTouchesMoved(const std::vector<TouchPoint>& points);
  void handleTouchesEnded(const std::vector<TouchPoint>& points);
  void handleTouchesCancelled(const std::vector<TouchPoint>& points);
  size_t activeTouchCount() const { return touches_.size(); }

  // Frame pixels -> view coordinates (design points, y down), and view <-> engine.
  Vec2 frameToView(float px, float py) const;
  Vec2 convertToGL(const Vec2& view) const { return {view.x, designSize_.height - view.y}; }
  Vec2 convertToUI(const Vec2& engine) const { return {engine.x, designSize_.height - engine.y}; }

  ~Director();
  Director(const Director&) = delete;
  Director& operator=(const Director&) = delete;

 private:
  Director();
  void updateViewport();
  void runFrame(int64_t ticks);
  void teardown();
  void deliverTouches(int phase, const std::vector<Touch*>& touches);
  std::vector<Touch*> touchesFor(const std::vector<TouchPoint>& points, int phase);
  void collectTouchLayers(Node* node, std::vector<Layer*>& out) const;
  // Offers a new finger to the claimers under `node`, top-most first.
  bool offerToClaimers(Node* node, Touch* touch);
  // Hands claimed fingers to their claimers; returns the others.
  std::vector<Touch*> routeClaimed(const std::vector<Touch*>& touches, int phase);

  SDL_Window* window_ = nullptr;
  SDL_Renderer* sdlRenderer_ = nullptr;
  SDL_Surface* surface_ = nullptr;
  bool softwareRenderer_ = false;
  bool vsync_ = false;
  Renderer renderer_;
  Size frameSize_;
  Size designSize_;
  Size requestedDesignSize_;
  ResolutionPolicy policy_ = ResolutionPolicy::ExactFit;
  bool designSet_ = false;
  float viewScaleX_ = 1, viewScaleY_ = 1, viewOffsetX_ = 0, viewOffsetY_ = 0;
  float contentScaleFactor_ = 1;

  std::unique_ptr<Scheduler> scheduler_;
  std::unique_ptr<ActionManager> actionManager_;
  RefPtr<Scene> runningScene_;

  int64_t intervalTicks_ = kTicksPerSecond / 60;
  int64_t virtualTicks_ = 0;
  double tickRemainder_ = 0;
  uint64_t totalFrames_ = 0;
  bool paused_ = false;
  bool animating_ = true;
  bool justStarted_ = false;
  Color4B clearColor_{0, 0, 0, 255};
  std::vector<std::string> pendingScreenshots_;

  std::map<intptr_t, RefPtr<Touch>> touches_;
  struct Claim {
    RefPtr<Node> node;
    TouchClaimer* claimer = nullptr;
  };
  std::map<intptr_t, Claim> claims_;
};

}  // namespace engine

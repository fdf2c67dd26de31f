/*
 * Owns the window or headless surface, the renderer, the running scene and the virtual clock, and
 * runs each frame. One of the init methods must succeed before anything is drawn; after that
 * mainLoop() feeds in real time or stepFrame() a fixed interval, and both end in runFrame(), which
 * advances actions and timers, draws, and drains the autorelease pool. The viewport computed from
 * frame and design size serves drawing and, inverted, touch input. Touches go first to claimers in
 * the scene tree, and those left unclaimed go to the touch-enabled layers.
 */
#include "engine/director.h"

#include <SDL_image.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/bmfont_configuration.h"
#include "engine/layer.h"
#include "engine/log.h"
#include "engine/scene.h"
#include "engine/sprite_frame_cache.h"
#include "engine/texture.h"
#include "engine/texture_cache.h"
#include "engine/touch.h"
#include "engine/touch_claimer.h"

namespace engine {

namespace {

Director* g_director = nullptr;

// A frame never counts for more than this (a stall in a debugger, a slow disk).
constexpr double kMaxFrameSeconds = 1.0;

enum TouchPhase { kBegan, kMoved, kEnded, kCancelled };

void startImageAndFontLibraries() {
  // The flag lasts for the whole process, so a Director made after reset() does not start the
  // libraries again.
  static bool started = false;
  if (started) return;
  started = true;
  IMG_Init(IMG_INIT_PNG | IMG_INIT_JPG);
  if (!TTF_WasInit() && TTF_Init() != 0) log(">> Fail! Director: SDL_ttf does not start: %s", TTF_GetError());
}

bool savePng(SDL_Surface* surface, const std::string& path) {
  // Written beside the target and renamed, so a reader never sees half a file.
  std::string temporary = path + ".tmp";
  if (IMG_SavePNG(surface, temporary.c_str()) != 0) {
    log(">> Fail! Director: cannot write %s: %s", temporary.c_str(), IMG_GetError());
    std::remove(temporary.c_str());
    return false;
  }
  if (std::rename(temporary.c_str(), path.c_str()) != 0) {
    log(">> Fail! Director: cannot rename %s to %s", temporary.c_str(), path.c_str());
    std::remove(temporary.c_str());
    return false;
  }
  return true;
}

}  // namespace

// Creates the Director on first use, and again on the first call after reset(). Code that must not
// bring it to life uses existing(), which returns null instead.
Director& Director::instance() {
  if (!g_director) g_director = new Director();
  return *g_director;
}

Director* Director::existing() { return g_director; }

void Director::reset() {
  if (!g_director) return;
  // Nodes that die during the teardown still find this Director.
  g_director->teardown();
  Director* old = g_director;
  g_director = nullptr;
  // The destructor runs teardown() a second time; the device pointers are null by then, so nothing
  // is freed twice.
  delete old;
}

Director::Director()
    : scheduler_(std::make_unique<Scheduler>()), actionManager_(std::make_unique<ActionManager>()) {}

Director::~Director() { teardown(); }

// The order matters: the scene goes first, then actions, timers and caches, then the device
// textures, and only then the renderer they were made with. The surface and window come last
// because the renderer draws into them.
void Director::teardown() {
  touches_.clear();
  claims_.clear();
  if (runningScene_) {
    // The local reference keeps the scene alive through onExit() and cleanup() once the member has
    // been cleared.
    RefPtr<Scene> scene = runningScene_;
    runningScene_.reset();
    if (scene->isRunning()) scene->onExit();
    scene->cleanup();
  }
  // Destroying an object may autorelease others, so one drain may not empty the pool. The limit of
  // 8 stops objects that keep refilling it from hanging the teardown.
  for (int i = 0; i < 8 && AutoreleasePool::size() > 0; ++i) AutoreleasePool::drain();
  if (actionManager_) actionManager_->removeAllActions();
  if (scheduler_) scheduler_->unscheduleAll();
  SpriteFrameCache::instance().removeSpriteFrames();
  TextureCache::instance().removeAllTextures();
  BMFontConfiguration::clearCache();
  Texture::releaseAllDeviceTextures();
  Texture::setDeviceRenderer(nullptr);
  renderer_.attach(nullptr);
  if (sdlRenderer_) SDL_DestroyRenderer(sdlRenderer_);
  sdlRenderer_ = nullptr;
  if (surface_) SDL_FreeSurface(surface_);
  surface_ = nullptr;
  if (window_) SDL_DestroyWindow(window_);
  window_ = nullptr;
  pendingScreenshots_.clear();
}

// Draws in software into a memory surface, with no window. On failure it frees what it made and
// leaves sdlRenderer_ null, so another attempt is possible.
bool Director::initHeadless(int width, int height) {
  if (sdlRenderer_) {
    log(">> Fail! Director: already has a renderer");
    return false;
  }
  if (width <= 0 || height <= 0) {
    log(">> Fail! Director: bad headless size %dx%d", width, height);
    return false;
  }
  startImageAndFontLibraries();
  surface_ = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
  if (!surface_) {
    log(">> Fail! Director: cannot make a %dx%d surface: %s", width, height, SDL_GetError());
    return false;
  }
  sdlRenderer_ = SDL_CreateSoftwareRenderer(surface_);
  if (!sdlRenderer_) {
    log(">> Fail! Director: no software renderer: %s", SDL_GetError());
    SDL_FreeSurface(surface_);
    surface_ = nullptr;
    return false;
  }
  softwareRenderer_ = true;
  renderer_.attach(sdlRenderer_);
  Texture::setDeviceRenderer(sdlRenderer_);
  frameSize_ = {static_cast<float>(width), static_cast<float>(height)};
  updateViewport();
  return true;
}

bool Director::initWindow(const std::string& title, int width, int height, bool resizable) {
  if (sdlRenderer_) {
    log(">> Fail! Director: already has a renderer");
    return false;
  }
  // One finger must not arrive twice, as a touch and as a mouse.
  SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
  if (!SDL_WasInit(SDL_INIT_VIDEO) && SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    log(">> Fail! Director: no video: %s", SDL_GetError());
    return false;
  }
  startImageAndFontLibraries();
  Uint32 flags = SDL_WINDOW_SHOWN | SDL_WINDOW_ALLOW_HIGHDPI | (resizable ? SDL_WINDOW_RESIZABLE : 0);
  window_ = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height, flags);
  if (!window_) {
    log(">> Fail! Director: cannot open a window: %s", SDL_GetError());
    return false;
  }
  // Vsync paces the desktop loop; the game's time comes from the real clock either way.
  sdlRenderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
  // Falls back step by step: accelerated with vsync, accelerated without it, then software.
  if (!sdlRenderer_) sdlRenderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED);
  if (!sdlRenderer_) {
    log(">> Director: no accelerated renderer (%s); drawing in software", SDL_GetError());
    sdlRenderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
  }
  if (!sdlRenderer_) {
    log(">> Fail! Director: no renderer: %s", SDL_GetError());
    SDL_DestroyWindow(window_);
    window_ = nullptr;
    return false;
  }
  SDL_RendererInfo info;
  softwareRenderer_ = SDL_GetRendererInfo(sdlRenderer_, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE);
  vsync_ = (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;
  renderer_.attach(sdlRenderer_);
  Texture::setDeviceRenderer(sdlRenderer_);
  // Taken from the renderer rather than from width and height, because on a high-density display
  // the output has more pixels than the window has units.
  frameSize_ = renderer_.outputSize();
  updateViewport();
  return true;
}

void Director::setFrameSize(int width, int height) {
  if (width <= 0 || height <= 0) return;
  if (surface_) {
    if (width != surface_->w || height != surface_->h) {
      log(">> Director: a headless frame keeps its size %dx%d", surface_->w, surface_->h);
    }
    return;
  }
  Size output = renderer_.outputSize();
  // The arguments count only when the renderer reports no output size.
  frameSize_ = output.width > 0 ? output : Size(static_cast<float>(width), static_cast<float>(height));
  updateViewport();
}

void Director::setDesignResolutionSize(float width, float height, ResolutionPolicy policy) {
  // Written as a negated comparison so that NaN is refused too.
  if (!(width > 0) || !(height > 0)) {
    log(">> Fail! Director: bad design size %gx%g", width, height);
    return;
  }
  requestedDesignSize_ = {width, height};
  policy_ = policy;
  designSet_ = true;
  updateViewport();
}

// Derives scale, offset and final design size from the frame, and must run after any change to the
// frame size, requested size or policy. The examples below use a 1920x1080 frame and a 960x640
// design, which give sx = 2 and sy = 1.6875.
void Director::updateViewport() {
  const float fw = frameSize_.width, fh = frameSize_.height;
  if (!designSet_) {
    designSize_ = frameSize_;
    viewScaleX_ = viewScaleY_ = 1;
    viewOffsetX_ = viewOffsetY_ = 0;
  } else if (fw <= 0 || fh <= 0) {
    designSize_ = requestedDesignSize_;
    viewScaleX_ = viewScaleY_ = 1;
    viewOffsetX_ = viewOffsetY_ = 0;
  } else {
    float dw = requestedDesignSize_.width, dh = requestedDesignSize_.height;
    float sx = fw / dw, sy = fh / dh;
    switch (policy_) {
      // Keeps both scales, so the picture fills the frame but may be stretched.
      case ResolutionPolicy::ExactFit: break;
      // Scale 2 fills the width; the height becomes 1280 pixels, so 100 are cut off at the top and
      // at the bottom.
      case ResolutionPolicy::NoBorder: sx = sy = std::max(sx, sy); break;
      // Scale 1.6875 fits the height; the width takes 1620 pixels, leaving bars of 150 on each
      // side.
      case ResolutionPolicy::ShowAll: sx = sy = std::min(sx, sy); break;
      case ResolutionPolicy::FixedHeight:
        sx = sy;
        // The design height stays 640 and the width grows to 1920 / 1.6875, about 1138.
        dw = fw / sx;
        break;
      case ResolutionPolicy::FixedWidth:
        sy = sx;
        // The design width stays 960 and the height shrinks to 1080 / 2 = 540.
        dh = fh / sy;
        break;
    }
    designSize_ = {dw, dh};
    viewScaleX_ = sx;
    viewScaleY_ = sy;
    // Centres the design area; the offset is negative when the area is larger than the frame.
    viewOffsetX_ = (fw - dw * sx) / 2;
    viewOffsetY_ = (fh - dh * sy) / 2;
  }
  renderer_.setViewport(viewScaleX_, viewScaleY_, viewOffsetX_, viewOffsetY_, designSize_.height);
}

Size Director::winSizeInPixels() const { return {designSize_.width * viewScaleX_, designSize_.height * viewScaleY_}; }

// NoBorder is the policy that pushes part of the design area off the frame, so the others return
// the full design size. A 960x640 design at scale 2 in a 1920x1080 frame shows 960x540, and
// visibleOrigin() is then (0, 50).
Size Director::visibleSize() const {
  if (policy_ != ResolutionPolicy::NoBorder || frameSize_.width <= 0) return designSize_;
  return {std::min(designSize_.width, frameSize_.width / viewScaleX_),
          std::min(designSize_.height, frameSize_.height / viewScaleY_)};
}

Vec2 Director::visibleOrigin() const {
  Size visible = visibleSize();
  return {(designSize_.width - visible.width) / 2, (designSize_.height - visible.height) / 2};
}

void Director::setAnimationInterval(double seconds) {
  // 1/60 s gives 12000 ticks; an interval under half a tick rounds to 0 and is refused.
  int64_t ticks = secondsToTicks(seconds);
  if (ticks <= 0) {
    log(">> Fail! Director: bad animation interval %g", seconds);
    return;
  }
  intervalTicks_ = ticks;
}

void Director::runWithScene(Scene* scene) {
  if (!scene) {
    log(">> Fail! Director: no scene to run");
    return;
  }
  if (runningScene_) {
    replaceScene(scene);
    return;
  }
  runningScene_ = scene;
  scene->onEnter();
}

void Director::replaceScene(Scene* scene) {
  if (!scene) {
    log(">> Fail! Director: no scene to run");
    return;
  }
  // Without this check the running scene would be exited and cleaned up, then entered again.
  if (scene == runningScene_.get()) return;
  // The swap happens at once, not at the next frame, so the old scene is held here until it has
  // exited and been cleaned up.
  RefPtr<Scene> old = runningScene_;
  runningScene_ = scene;
  if (old) {
    if (old->isRunning()) old->onExit();
    old->cleanup();
  }
  scene->onEnter();
}

// Pausing stops the clock, actions and timers, while frames are still drawn. stopAnimation() stops
// the frames as well.
void Director::pause() { paused_ = true; }

void Director::resume() { paused_ = false; }

void Director::stopAnimation() { animating_ = false; }

void Director::startAnimation() {
  // Set only on a real restart, so a repeated call while running does not shorten the next frame.
  if (!animating_) justStarted_ = true;
  animating_ = true;
}

void Director::mainLoop(double realElapsedSeconds) {
  if (!animating_) return;
  // NaN, infinite and negative times count as no time, though a frame is still drawn.
  double seconds = std::isfinite(realElapsedSeconds) && realElapsedSeconds > 0 ? realElapsedSeconds : 0;
  // The time spent stopped (in the background) is not game time.
  if (justStarted_) {
    seconds = std::min(seconds, animationInterval());
    justStarted_ = false;
  }
  seconds = std::min(seconds, kMaxFrameSeconds);
  double exact = seconds * kTicksPerSecond + tickRemainder_;
  // The small allowance keeps 1/90 s from landing a hair under its 8000 ticks.
  int64_t ticks = static_cast<int64_t>(std::floor(exact + 1e-6));
  if (ticks < 0) ticks = 0;
  // The fraction of a tick is carried into the next frame so that it is not lost: 0.016667 s is
  // 12000.24 ticks, which runs 12000 and keeps 0.24. After the allowance has rounded up, the
  // remainder is slightly negative and the next frame repays it.
  tickRemainder_ = exact - static_cast<double>(ticks);
  runFrame(ticks);
}

// Advances by the set interval whatever the real time, so a run of steps covers the same ticks
// each time.
void Director::stepFrame() {
  if (!animating_) return;
  runFrame(intervalTicks_);
}

void Director::stepFrames(int count) {
  for (int i = 0; i < count; ++i) stepFrame();
}

void Director::runFrame(int64_t ticks) {
  if (!paused_) {
    virtualTicks_ += ticks;
    actionManager_->update(static_cast<float>(ticksToSeconds(ticks)));
    scheduler_->update(ticks);
  }
  drawScene();
  if (!pendingScreenshots_.empty()) {
    std::vector<std::string> paths;
    // Emptied before writing, so a failed path is logged once and not retried each frame. One read
    // of the pixels serves all the paths.
    paths.swap(pendingScreenshots_);
    // Must come before present(), since SDL does not keep the back buffer's contents after
    // presenting.
    SDL_Surface* pixels = renderer_.readPixels();
    for (const std::string& path : paths) {
      if (pixels && savePng(pixels, path)) {
        log(">> Director: screenshot written to %s", path.c_str());
      } else {
        log(">> Fail! Director: screenshot %s not written", path.c_str());
      }
    }
    if (pixels) SDL_FreeSurface(pixels);
  }
  renderer_.present();
  ++totalFrames_;
  // Last in the frame, so objects autoreleased by actions, timers or drawing live until the frame
  // is finished.
  AutoreleasePool::drain();
}

void Director::drawScene() {
  if (!renderer_.isReady()) return;
  renderer_.beginFrame(clearColor_);
  if (runningScene_) runningScene_->visit(renderer_, AffineTransform::identity(), 255, Color3B::white());
  renderer_.endFrame();
}

// The caller owns the surface and must free it with SDL_FreeSurface, as saveScreenshot() does;
// null means the read failed.
SDL_Surface* Director::readFramePixels() { return renderer_.readPixels(); }

bool Director::saveScreenshot(const std::string& path) {
  if (!renderer_.isReady()) {
    log(">> Fail! Director: no renderer for the screenshot %s", path.c_str());
    return false;
  }
  if (!softwareRenderer_) {
    // The file is written during the next runFrame(), so true means queued here, not saved. With a
    // software renderer the pixels are read and written at once.
    pendingScreenshots_.push_back(path);
    return true;
  }
  SDL_Surface* pixels = renderer_.readPixels();
  if (!pixels) return false;
  bool ok = savePng(pixels, path);
  SDL_FreeSurface(pixels);
  return ok;
}

// Touches.

Vec2 Director::frameToView(float px, float py) const {
  // Undoes the viewport's offset and scale: with offset 150 and scale 1.6875, frame x 993.75
  // becomes 500 in the design.
  return {(px - viewOffsetX_) / viewScaleX_, (py - viewOffsetY_) / viewScaleY_};
}

// A began point creates the Touch and stores it under its id; later phases move that same object.
// Ended touches stay in touches_ here, and the callers remove them.
std::vector<Touch*> Director::touchesFor(const std::vector<TouchPoint>& points, int phase) {
  std::vector<Touch*> touches;
  for (const TouchPoint& p : points) {
    Vec2 view = frameToView(p.x, p.y);
    if (phase == kBegan) {
      Touch* touch = Touch::create(p.id, view, designSize_.height);
      touches_[p.id] = touch;
      touches.push_back(touch);
      continue;
    }
    auto it = touches_.find(p.id);
    if (it == touches_.end()) continue;  // a finger we never saw go down
    it->second->moveTo(view);
    touches.push_back(it->second.get());
  }
  return touches;
}

// Lists the layers in drawing order: children with negative z, the node, then the rest. It stops
// at the first child that is not negative, so it relies on the children being sorted by z.
// deliverTouches() reverses the list to reach the front layers first.
void Director::collectTouchLayers(Node* node, std::vector<Layer*>& out) const {
  const auto& children = node->children();
  size_t i = 0;
  for (; i < children.size() && children[i]->localZOrder() < 0; ++i) collectTouchLayers(children[i], out);
  if (auto* layer = dynamic_cast<Layer*>(node)) {
    if (layer->isTouchEnabled()) out.push_back(layer);
  }
  for (; i < children.size(); ++i) collectTouchLayers(children[i], out);
}

void Director::deliverTouches(int phase, const std::vector<Touch*>& touches) {
  if (!runningScene_ || touches.empty()) return;
  std::vector<Layer*> found;
  collectTouchLayers(runningScene_.get(), found);
  // Held while delivering: a handler may remove layers or end the scene.
  std::vector<RefPtr<Layer>> layers(found.rbegin(), found.rend());
  std::vector<RefPtr<Touch>> held(touches.begin(), touches.end());
  for (auto& layer : layers) {
    // Checked again at delivery, because an earlier layer's handler may have removed or disabled
    // this one.
    if (!layer->isRunning() || !layer->isTouchEnabled()) continue;
    switch (phase) {
      case kBegan: layer->onTouchesBegan(touches); break;
      case kMoved: layer->onTouchesMoved(touches); break;
      case kEnded: layer->onTouchesEnded(touches); break;
      default: layer->onTouchesCancelled(touches); break;
    }
  }
}

// Returns true as soon as one claimer accepts, so the frontmost taker wins. An invisible node
// rules out its whole subtree.
bool Director::offerToClaimers(Node* node, Touch* touch) {
  if (!node->isVisible()) return false;
  // Reverse drawing order: children above the node, the node, children below.
  std::vector<RefPtr<Node>> children(node->children().begin(), node->children().end());
  size_t below = 0;
  while (below < children.size() && children[below]->localZOrder() < 0) ++below;
  for (size_t i = children.size(); i > below; --i) {
    // The list is a copy, so children removed by an earlier claimer are still in it; the parent
    // check skips them.
    if (children[i - 1]->parent() == node && offerToClaimers(children[i - 1].get(), touch)) return true;
  }
  if (auto* claimer = dynamic_cast<TouchClaimer*>(node)) {
    RefPtr<Node> hold(node);
    if (claimer->claimTouchBegan(touch)) {
      // The claimer pointer does not own its object, so the node reference is stored beside it to
      // keep both valid while the finger is down.
      claims_[touch->id()] = {hold, claimer};
      return true;
    }
  }
  for (size_t i = below; i > 0; --i) {
    if (children[i - 1]->parent() == node && offerToClaimers(children[i - 1].get(), touch)) return true;
  }
  return false;
}

// Sends each touch to the claimer that took it and returns the rest for the layers. Claims last
// through moves and end with the finger.
std::vector<Touch*> Director::routeClaimed(const std::vector<Touch*>& touches, int phase) {
  std::vector<Touch*> unclaimed;
  for (Touch* touch : touches) {
    auto it = claims_.find(touch->id());
    if (it == claims_.end()) {
      unclaimed.push_back(touch);
      continue;
    }
    Claim claim = it->second;  // held: the claimer may remove itself
    // Erased before the callback, which may itself change claims_ and leave the iterator invalid.
    if (phase == kEnded || phase == kCancelled) claims_.erase(it);
    if (phase == kMoved) claim.claimer->claimedTouchMoved(touch);
    if (phase == kEnded) claim.claimer->claimedTouchEnded(touch);
    if (phase == kCancelled) claim.claimer->claimedTouchCancelled(touch);
  }
  return unclaimed;
}

void Director::handleTouchesBegan(const std::vector<TouchPoint>& points) {
  std::vector<Touch*> touches = touchesFor(points, kBegan);
  std::vector<RefPtr<Touch>> held(touches.begin(), touches.end());
  std::vector<Touch*> unclaimed;
  for (Touch* touch : touches) {
    // A finger whose end we missed: its old claimer hears it was cancelled.
    auto stale = claims_.find(touch->id());
    if (stale != claims_.end()) {
      Claim claim = stale->second;
      claims_.erase(stale);
      claim.claimer->claimedTouchCancelled(touch);
    }
    // Read again for each touch, because claiming the previous one may have changed the scene.
    RefPtr<Scene> scene = runningScene_;
    if (!scene || !offerToClaimers(scene.get(), touch)) unclaimed.push_back(touch);
  }
  deliverTouches(kBegan, unclaimed);
}

void Director::handleTouchesMoved(const std::vector<TouchPoint>& points) {
  std::vector<Touch*> touches = touchesFor(points, kMoved);
  std::vector<RefPtr<Touch>> held(touches.begin(), touches.end());
  deliverTouches(kMoved, routeClaimed(touches, kMoved));
}

void Director::handleTouchesEnded(const std::vector<TouchPoint>& points) {
  std::vector<Touch*> touches = touchesFor(points, kEnded);
  std::vector<RefPtr<Touch>> held(touches.begin(), touches.end());
  // Removed before delivery, so a finger with the same id that goes down during a handler is not
  // erased afterwards. `held` keeps the ended touches alive until then.
  for (const TouchPoint& p : points) touches_.erase(p.id);
  deliverTouches(kEnded, routeClaimed(touches, kEnded));
}

void Director::handleTouchesCancelled(const std::vector<TouchPoint>& points) {
  std::vector<Touch*> touches = touchesFor(points, kCancelled);
  std::vector<RefPtr<Touch>> held(touches.begin(), touches.end());
  // As with ended touches, the ids are freed first and `held` carries the objects through
  // delivery.
  for (const TouchPoint& p : points) touches_.erase(p.id);
  deliverTouches(kCancelled, routeClaimed(touches, kCancelled));
}

}  // namespace engine

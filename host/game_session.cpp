#include "host/game_session.h"

#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <unistd.h>

#include "core/app_delegate.h"
#include "core/main_layer.h"
#include "engine/audio.h"
#include "engine/director.h"
#include "engine/file_utils.h"
#include "engine/log.h"
#include "framework/platform/platform.h"
#include "host/input_mapper.h"
#include "host/local_files.h"
#include "presentation/stage.h"

namespace {

AppDelegate s_app;

std::string programDirectory() {
  char path[4096];
  ssize_t n = ::readlink("/proc/self/exe", path, sizeof path - 1);
  if (n <= 0) return ".";
  path[n] = '\0';
  std::string full(path);
  return full.substr(0, full.rfind('/'));
}

// build/bin/varnholt finds the packaged tree at build/assets.
std::string defaultAssetsDir() {
  if (const char* env = std::getenv("VARNHOLT_ASSETS"); env && *env) return env;
  return programDirectory() + "/../assets";
}

std::string withSlash(std::string dir) {
  if (!dir.empty() && dir.back() != '/') dir += '/';
  return dir;
}

// The longest stall the clock catches up on (a dragged window, a dialog):
// beyond it, time is dropped rather than replayed as a burst of ticks.
constexpr double kMaxFrameSeconds = 0.25;

}  // namespace

GameSession::GameSession(HostOptions options) : options_(std::move(options)) {}

GameSession::~GameSession() {
  // The game's own exit first (menu buttons, atlases, units, armies, memory
  // blocks), then the engine; the layer table only borrows the layers.
  if (started_) ExitZorvStage();
  InitLayerAll();
  SetPlatformServices(nullptr);
  engine::Director::reset();
  engine::Audio::reset();
  SDL_Quit();
}

bool GameSession::setUp(std::string& error) {
  if (options_.quiet) engine::setLogToStderr(false);
  if (!options_.scriptFile.empty() && !LoadTouchScript(options_.scriptFile, script_, error)) return false;
  if (options_.screenshotEvery > 0 && !MakeDirectory(options_.outDir)) {
    error = "cannot create the screenshot folder " + options_.outDir;
    return false;
  }

  auto& files = engine::FileUtils::instance();
  std::string assets = options_.assetsDir.empty() ? defaultAssetsDir() : options_.assetsDir;
  if (::access(assets.c_str(), R_OK) != 0) {
    error = "cannot read the asset folder " + assets + " (build the assets or pass --assets DIR)";
    return false;
  }
  files.setAssetRoot(assets);
  std::string dataDir = options_.dataDir;
  if (dataDir.empty()) {
    if (const char* env = std::getenv("VARNHOLT_DATA_DIR"); env && *env) dataDir = env;
  }
  if (!dataDir.empty()) {
    if (!MakeDirectory(dataDir)) {
      error = "cannot create the data folder " + dataDir;
      return false;
    }
    files.setWritablePath(dataDir);
  }

  DesktopSettings settings;
  settings.writableDir = withSlash(files.writablePath());
  settings.language = options_.language;
  settings.interactive = !options_.headless;
  if (const char* answer = std::getenv("VARNHOLT_STORE_ANSWER")) settings.storeAnswer = answer;
  services_ = std::make_unique<DesktopServices>(settings);
  SetPlatformServices(services_.get());

  SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
  auto& director = engine::Director::instance();
  if (options_.headless) {
    if (SDL_Init(0) != 0) {
      error = std::string("SDL_Init failed: ") + SDL_GetError();
      return false;
    }
    engine::Audio::instance().open(false);
    if (!director.initHeadless(options_.width, options_.height)) {
      error = "cannot create the headless renderer";
      return false;
    }
  } else {
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_AUDIO | SDL_INIT_EVENTS) != 0) {
      error = std::string("SDL_Init failed: ") + SDL_GetError();
      return false;
    }
    engine::Audio::instance().open(true);
    if (!director.initWindow("Varnholt", options_.width, options_.height, true)) {
      error = std::string("cannot open the game window: ") + SDL_GetError();
      return false;
    }
  }
  if (!s_app.applicationDidFinishLaunching()) {
    error = "the game failed to start";
    return false;
  }
  // A language asked for on the command line wins over the one the record
  // file restored at start.
  if (options_.language >= 0) mg.language = options_.language;
  started_ = true;
  nextScreenshot_ = options_.screenshotEvery;
  return true;
}

int GameSession::run() {
  std::string error;
  if (!setUp(error)) {
    std::fprintf(stderr, "varnholt: %s\n", error.c_str());
    return 2;
  }
  return options_.headless ? runHeadless() : runWindowed();
}

double GameSession::scriptTime() const { return engine::Director::instance().virtualTime() + idleSeconds_; }

bool GameSession::timeIsUp() const { return options_.seconds > 0 && scriptTime() + 1e-9 >= options_.seconds; }

void GameSession::screenshot(const std::string& name) {
  std::string path = withSlash(options_.outDir) + name + ".png";
  if (!engine::Director::instance().saveScreenshot(path)) engine::log(">> Fail! screenshot %s", path.c_str());
}

void GameSession::takeDueScreenshots() {
  if (options_.screenshotEvery <= 0) return;
  auto& director = engine::Director::instance();
  if (director.virtualTime() + 1e-9 < nextScreenshot_) return;
  char name[64];
  std::snprintf(name, sizeof name, "frame_%06lld", static_cast<long long>(director.totalFrames()));
  screenshot(name);
  while (nextScreenshot_ <= director.virtualTime() + 1e-9) nextScreenshot_ += options_.screenshotEvery;
}

void GameSession::deliverScriptTouch(const ScriptEvent& event) {
  auto& director = engine::Director::instance();
  std::vector<engine::TouchPoint> points;
  for (const ScriptPoint& p : event.points) {
    engine::Vec2 pixel = director.renderer().toPixels(director.convertToGL(engine::Vec2{p.x, p.y}));
    points.push_back(engine::TouchPoint{static_cast<intptr_t>(p.finger + 1), pixel.x, pixel.y});
  }
  if (event.kind == ScriptEvent::TouchDown) director.handleTouchesBegan(points);
  if (event.kind == ScriptEvent::TouchMove) director.handleTouchesMoved(points);
  if (event.kind == ScriptEvent::TouchUp) director.handleTouchesEnded(points);
}

void GameSession::playDueEvents() {
  while (nextEvent_ < script_.size() && script_[nextEvent_].time <= scriptTime() + 1e-9) {
    const ScriptEvent& event = script_[nextEvent_++];
    switch (event.kind) {
      case ScriptEvent::TouchDown:
      case ScriptEvent::TouchMove:
      case ScriptEvent::TouchUp:
        deliverScriptTouch(event);
        break;
      case ScriptEvent::BackKey:
        M_PressedBackButton();
        break;
      case ScriptEvent::Wheel:
        if (auto* layer = dynamic_cast<MainLayer*>(M_GetLayer(0))) layer->zoomByPinchPoints(event.amount * 24.0f);
        break;
      case ScriptEvent::Screenshot:
        screenshot(event.name);
        break;
      case ScriptEvent::Background:
        background_ = true;
        s_app.applicationDidEnterBackground();
        break;
      case ScriptEvent::Foreground:
        background_ = false;
        s_app.applicationWillEnterForeground();
        break;
    }
  }
}

int GameSession::runHeadless() {
  auto& director = engine::Director::instance();
  // The first frame draws the launch state; then the clock steps exactly.
  while (!timeIsUp()) {
    playDueEvents();
    if (background_) {
      // A backgrounded app has no frames and its clock stands; the script's
      // own time still runs so that it can bring the app back.
      idleSeconds_ += director.animationInterval();
    } else {
      director.stepFrame();
    }
    takeDueScreenshots();
    if (options_.seconds <= 0 && nextEvent_ >= script_.size()) break;
  }
  return 0;
}

// Frame pixels per window coordinate (above 1 on HiDPI screens).
static float windowPixelScale() {
  SDL_Window* window = engine::Director::instance().window();
  if (!window) return 1;
  int w = 0, h = 0, pw = 0, ph = 0;
  SDL_GetWindowSize(window, &w, &h);
  SDL_GetRendererOutputSize(SDL_GetRenderer(window), &pw, &ph);
  return w > 0 && pw > 0 ? static_cast<float>(pw) / w : 1.0f;
}

int GameSession::runWindowed() {
  auto& director = engine::Director::instance();
  InputMapper input;
  input.setPixelScale(windowPixelScale());
  Uint64 frequency = SDL_GetPerformanceFrequency();
  Uint64 last = SDL_GetPerformanceCounter();
  bool running = true;
  while (running && !timeIsUp() && !services_->quitRequested()) {
    SDL_Event event;
    // While in the background nothing runs: wait for the window to come back.
    bool gotEvent = background_ ? SDL_WaitEvent(&event) : SDL_PollEvent(&event);
    while (gotEvent) {
      if (event.type == SDL_QUIT) running = false;
      if (event.type == SDL_WINDOWEVENT) {
        switch (event.window.event) {
          case SDL_WINDOWEVENT_MINIMIZED:
            input.cancelAll();
            background_ = true;
            s_app.applicationDidEnterBackground();
            break;
          case SDL_WINDOWEVENT_RESTORED:
            if (background_) {
              background_ = false;
              s_app.applicationWillEnterForeground();
              last = SDL_GetPerformanceCounter();
            }
            break;
          case SDL_WINDOWEVENT_SIZE_CHANGED: {
            int pw = 0, ph = 0;
            SDL_GetRendererOutputSize(SDL_GetRenderer(director.window()), &pw, &ph);
            director.setFrameSize(pw, ph);
            // The game keeps the design size it was laid out for; a window of
            // another shape shows all of it with bars rather than cut its edges.
            engine::Size design = director.designResolutionSize();
            director.setDesignResolutionSize(design.width, design.height, engine::ResolutionPolicy::ShowAll);
            input.setPixelScale(windowPixelScale());
            break;
          }
          case SDL_WINDOWEVENT_FOCUS_LOST:
            input.cancelAll();
            break;
          default:
            break;
        }
      }
      input.handle(event);
      gotEvent = SDL_PollEvent(&event);
    }
    if (!running || background_) continue;
    input.endFrame();
    playDueEvents();

    Uint64 now = SDL_GetPerformanceCounter();
    double elapsed = static_cast<double>(now - last) / static_cast<double>(frequency);
    last = now;
    if (elapsed > kMaxFrameSeconds) elapsed = kMaxFrameSeconds;
    // Game time comes from the real elapsed time, whatever the display's rate.
    director.mainLoop(elapsed);
    takeDueScreenshots();
    // Vsync paces the loop; without it (a virtual display) give the processor
    // back until the next frame is due. The clock does not depend on this wait.
    if (!director.hasVsync()) {
      double spent = static_cast<double>(SDL_GetPerformanceCounter() - now) / static_cast<double>(frequency);
      double rest = director.animationInterval() - spent;
      if (rest > 0.001) SDL_Delay(static_cast<Uint32>(rest * 1000));
    }
  }
  return 0;
}

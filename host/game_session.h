#pragma once
// One run of the game on the desktop: sets up the engine, the host services and
// the game, then plays frames either from real time (window) or from the
// virtual clock alone (headless), feeding scripted input and writing
// screenshots on the way.

#include <memory>
#include <string>
#include <vector>

#include "host/desktop_services.h"
#include "host/options.h"
#include "host/touch_script.h"

class GameSession {
 public:
  explicit GameSession(HostOptions options);
  ~GameSession();

  // Returns the process exit code.
  int run();

 private:
  bool setUp(std::string& error);
  int runHeadless();
  int runWindowed();
  // Script events due at the current virtual time; screenshots due.
  void playDueEvents();
  void takeDueScreenshots();
  void screenshot(const std::string& name);
  void deliverScriptTouch(const ScriptEvent& event);
  bool timeIsUp() const;
  // Game time plus the time spent in the background, which the game's clock skips.
  double scriptTime() const;

  HostOptions options_;
  std::unique_ptr<DesktopServices> services_;
  std::vector<ScriptEvent> script_;
  size_t nextEvent_ = 0;
  double nextScreenshot_ = 0;
  bool started_ = false;
  bool background_ = false;
  double idleSeconds_ = 0;
};

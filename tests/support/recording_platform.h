/*
 * Answers the game's calls to its host without leaving the process. Notices such as state changes,
 * scores and purchases are added as short texts to one list in the order they arrive, so a test
 * can check both content and sequence. Play log entries go to a list of their own. Queries give
 * fixed answers, except the language, which a test can set on the object.
 */
#pragma once
// A host for tests: records the game-state notices and answers like a quiet host.

#include <string>
#include <vector>

#include "framework/platform/platform_services.h"

class RecordingPlatform : public PlatformServices {
 public:
  std::vector<std::string> events;
  std::vector<PlayLogEntry> playLogs;
  int language = 1;

  int getLanguageCode() override { return language; }
  int getCountryCode() override { return 1; }
  std::string appVersion() override { return "1.0.0"; }
  std::string deviceId() override { return "test-device"; }
  // The host's clock stands still at 0, so code that measures time with it sees none pass.
  int64_t timeSec() override { return 0; }
  void showExitWindow(int) override { events.push_back("exit window"); }
  void rankPostScore(int score, int) override { events.push_back("score " + std::to_string(score)); }
  int playLog(const PlayLogEntry& entry) override {
    playLogs.push_back(entry);
    return 0;
  }
  void iapRequest(const std::string& id) override { events.push_back("buy " + id); }
  int iapResult() override { return 0; }
  int vokCheckLogin() override { return 0; }
  int vokLogout() override { return 0; }
  std::string vokUserId() override { return ""; }
  void vokBackupSaveData(const std::string&) override {}
  int vokResultCheckSaveData() override { return 0; }
  int vokResultBackupSaveData() override { return 0; }
  void vokRestoreSaveData(const std::string&) override {}
  int vokResultRestoreSaveData() override { return 0; }
  void updateGameStateSec(int s) override { events.push_back("sec " + std::to_string(s)); }
  void updateGameState(int s) override { events.push_back("update " + std::to_string(s)); }
  // The state comes first and the key second: state 3 with key 75 is recorded as "touch 3 75".
  void touchGameState(int s, int k) override { events.push_back("touch " + std::to_string(s) + " " + std::to_string(k)); }
  void startGameState(int s) override { events.push_back("start " + std::to_string(s)); }
  void finishGameState(int s) override { events.push_back("finish " + std::to_string(s)); }
};

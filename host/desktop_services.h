#pragma once
// The desktop's own implementation of the host services a phone's app would
// give: the language from the command line or the environment, a device id kept
// in the writable directory, a local leaderboard and play log, a desktop store
// that confirms purchases without charging, and a local account service whose
// "cloud" is a folder of the writable directory.

#include <string>

#include "framework/platform/platform_services.h"

struct DesktopSettings {
  std::string writableDir;  // ends with '/'
  int language = -1;        // -1: from LANG
  bool interactive = true;  // false: no dialogs (headless); answers come from the settings below
  // Headless answers: "approve", "cancel" or "fail" for the store; "yes"/"no" to log in.
  std::string storeAnswer = "approve";
  std::string loginAnswer = "yes";
  std::string termsUrl = "https://varnholt.example/terms";
  std::string likeUrl = "https://varnholt.example/like";
};

class DesktopServices : public PlatformServices {
 public:
  explicit DesktopServices(DesktopSettings settings);

  // Set by the exit window when the player chose to quit.
  bool quitRequested() const { return quitRequested_; }

  int getLanguageCode() override;
  int getCountryCode() override;
  std::string appVersion() override;
  std::string deviceId() override;
  int64_t timeSec() override;

  void resetGame() override;
  void showExitWindow(int) override;
  void updateReview() override;
  void openUrl(const std::string& address) override;
  void facebookLike() override;

  void rankPostScore(int score, int board) override;
  void rankShow() override;
  int playLog(const PlayLogEntry& entry) override;

  void iapRequest(const std::string& productId) override;
  int iapResult() override;

  void vokOpen() override;
  int vokCheckLogin() override;
  int vokLogout() override;
  std::string vokUserId() override;
  void vokBackupSaveData(const std::string& fileName) override;
  int vokCheckSaveData() override;
  int vokResultCheckSaveData() override;
  int vokResultBackupSaveData() override;
  void vokRestoreSaveData(const std::string& fileName) override;
  int vokResultRestoreSaveData() override;

  void tapjoyShow() override;
  int tapjoyPoints() override;
  void tapjoySendPoints(int n) override;

 private:
  bool ask(const std::string& title, const std::string& message, const std::string& yes, const std::string& no,
           const std::string& headlessAnswer);
  std::string path(const std::string& name) const { return settings_.writableDir + name; }
  std::string cloudPath(const std::string& fileName) const;

  DesktopSettings settings_;
  bool quitRequested_ = false;
  int iapPending_ = 0;  // result to report on the next poll (0: none)
  int backupResult_ = 0;
  int restoreResult_ = 0;
};

// Language index from a locale name such as "ko_KR.UTF-8": 0 Korean, 1 English,
// 2 Japanese, 3 Traditional Chinese, 4 Simplified Chinese.
int LanguageFromLocale(const std::string& locale);

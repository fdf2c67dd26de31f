#pragma once
// The services of the app's host side: on a phone its Java activity, on the
// desktop the host program. The game reaches them only through the M_ calls of
// platform.h; each host implements this interface once (the JNI bridge and the
// desktop host are two implementations of it).

#include <cstdint>
#include <string>

// One analytics event, in the order the host receives its fields.
struct PlayLogEntry {
  std::string category;
  int stageIndex = 0;
  int gold = 0, goldChange = 0;
  int food = 0, foodChange = 0;
  int crystal = 0, crystalChange = 0;
  float value = 0;
  int score = 0;
  int extra = 0;
  int military = 0;
  int playSeconds = 0;
  std::string reason;
};

class PlatformServices {
 public:
  virtual ~PlatformServices() = default;

  // Device and app.
  virtual int getLanguageCode() = 0;
  virtual int getCountryCode() = 0;
  virtual std::string appVersion() = 0;
  virtual std::string deviceId() = 0;
  virtual int64_t timeSec() = 0;

  // App screens and notices.
  virtual void playGame() {}
  virtual void resetGame() {}
  virtual void showNews() {}
  virtual void hideNews() {}
  virtual void showBanner(int) {}
  virtual void hideBanner() {}
  virtual void showExitWindow(int) {}
  virtual void updateReview() {}
  virtual void openReview() {}
  virtual void openUrl(const std::string&) {}
  virtual void facebookLike() {}

  // Leaderboard.
  virtual void rankPostScore(int score, int board) = 0;
  virtual void rankShow() {}

  // Analytics.
  virtual int playLog(const PlayLogEntry&) { return 0; }

  // Store: request, then poll: 1 bought, -1 cancelled, -2 failed, other: pending.
  virtual void iapRequest(const std::string& productId) = 0;
  virtual int iapResult() = 0;

  // Account service with save backup and restore (results polled like the store;
  // restore also answers -3 when there is no data).
  virtual void vokOpen() {}
  virtual int vokCheckLogin() = 0;
  virtual int vokLogout() = 0;
  virtual std::string vokUserId() = 0;
  virtual void vokBackupSaveData(const std::string& fileName) = 0;
  virtual int vokCheckSaveData() { return 0; }
  virtual int vokResultCheckSaveData() = 0;
  virtual int vokResultBackupSaveData() = 0;
  virtual void vokRestoreSaveData(const std::string& fileName) = 0;
  virtual int vokResultRestoreSaveData() = 0;

  // Game-state notices.
  virtual void updateGameStateSec(int) {}
  virtual void updateGameState(int) {}
  virtual void touchGameState(int, int) {}
  virtual void startGameState(int) {}
  virtual void finishGameState(int) {}
  virtual void startGamePlayState(int) {}
  virtual void finishGamePlayState(int) {}

  // Offer wall.
  virtual void tapjoyConnect() {}
  virtual void tapjoyShow() {}
  virtual int tapjoyPoints() { return 0; }
  virtual void tapjoySendPoints(int) {}
};

// The services in use (not owned). Until a host installs its own, a quiet
// built-in set answers: English, no store, no account, nothing pending.
void SetPlatformServices(PlatformServices* services);
PlatformServices& GetPlatformServices();

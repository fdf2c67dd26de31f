/*
 * Forwards the game's free-function calls to an exchangeable host object and brings the host's
 * events back into the game. A call goes through host(), which answers with the installed services
 * or, until there are some, with a quiet built-in set. Text returned by the host is kept in
 * file-level strings so that callers can hold a plain C pointer, and null text from the game
 * becomes an empty string before it reaches the host. In the other direction, the pause, resume
 * and back-key events set flags in `mg` or act on sound and the director directly.
 */
#include "framework/platform/platform.h"

#include <ctime>
#include <string>

#include "core/game_state.h"
#include "engine/director.h"
#include "framework/log.h"
#include "framework/platform/platform_services.h"
#include "framework/sound.h"
#include "presentation/stage.h"

namespace {

// What answers when no host has installed its services (tests, tools).
class QuietServices : public PlatformServices {
 public:
  // These overrides are the pure virtual methods of PlatformServices; the rest, such as playLog or
  // tapjoyPoints, keep the base versions, which do nothing or return 0.
  int getLanguageCode() override { return 1; }
  int getCountryCode() override { return 0; }
  std::string appVersion() override { return "1.0.0"; }
  std::string deviceId() override { return "local"; }
  // The one answer here that is not fixed: it is the real clock, so time still moves on without a
  // host.
  int64_t timeSec() override { return static_cast<int64_t>(std::time(nullptr)); }
  void rankPostScore(int, int) override {}
  void iapRequest(const std::string&) override {}
  // A final "failed" and not a pending value, so a caller that polls after a request gets an end
  // to its wait.
  int iapResult() override { return -2; }
  int vokCheckLogin() override { return 0; }
  int vokLogout() override { return 0; }
  std::string vokUserId() override { return ""; }
  void vokBackupSaveData(const std::string&) override {}
  int vokResultCheckSaveData() override { return 0; }
  int vokResultBackupSaveData() override { return -2; }
  void vokRestoreSaveData(const std::string&) override {}
  // -3 is the restore result for "no data", whereas the backup result above reports a plain
  // failure.
  int vokResultRestoreSaveData() override { return -3; }
};

QuietServices s_quiet;
// Never null: it starts at the quiet set and SetPlatformServices replaces a null with it. That is
// why host() can dereference it without a check.
PlatformServices* s_services = &s_quiet;

// Text results stay valid for the caller, as the host's strings do.
std::string s_version, s_udid, s_userId;

PlatformServices& host() { return *s_services; }

}  // namespace

// Passing null goes back to the quiet set. The object is not owned, so a host must keep it alive
// while it is installed and should pass null before destroying it.
void SetPlatformServices(PlatformServices* services) { s_services = services ? services : &s_quiet; }

PlatformServices& GetPlatformServices() { return host(); }

int M_GetLanguageCode() { return host().getLanguageCode(); }

int M_GetCountry() { return host().getCountryCode(); }

// The pointer stays good until the next M_GetVersion call, which overwrites the string behind it.
// Version, device id and user id each have their own string, so fetching one does not disturb the
// others.
const char* M_GetVersion() {
  s_version = host().appVersion();
  return s_version.c_str();
}

const char* M_GetUDID() {
  s_udid = host().deviceId();
  return s_udid.c_str();
}

int64_t M_GetTimeSec() { return host().timeSec(); }

int M_GetPlatform() { return 0; }

void M_PlayGame() {
  MLog("M_PlayGame() ");
  host().playGame();
}

void M_ResetGame() {
  MLog("M_ResetGame() ");
  host().resetGame();
}

void M_ShowNews() {
  MLog("M_ShowNews() ");
  host().showNews();
}

void M_HideNews() {
  MLog("M_HideNews() ");
  host().hideNews();
}

void M_ShowBanner(int n) { host().showBanner(n); }

void M_HideBanner() { host().hideBanner(); }

// The game has no say in the host's argument; it is fixed at 0.
void M_ShowExitWindow() { host().showExitWindow(0); }

void M_UpdateReview() { host().updateReview(); }

void M_OpenReview() { host().openReview(); }

void M_Rank_PostScore(int score, int board) {
  MLog1("M_PostScore() %d", score);
  host().rankPostScore(score, board);
}

void M_Rank_Show() { host().rankShow(); }

// Packs the loose arguments into one PlayLogEntry and returns the host's answer, which is 0 when
// the host keeps the default playLog. Eleven neighbouring arguments are numbers that convert
// silently into each other, so a swapped pair at a call site compiles without an error.
int QRV_doPlayLog(const char* category, int stageIndex, int gold, int goldChange, int food, int foodChange,
                  int crystal, int crystalChange, float value, int score, int extra, int military, int playSeconds,
                  const char* reason) {
  MLog1("QRV_doPlayLogForGame() stageIndex = %d", stageIndex);
  PlayLogEntry entry;
  // A std::string must not be built from a null pointer, so a missing category, like a missing
  // reason below, becomes empty text.
  entry.category = category ? category : "";
  entry.stageIndex = stageIndex;
  entry.gold = gold;
  entry.goldChange = goldChange;
  entry.food = food;
  entry.foodChange = foodChange;
  entry.crystal = crystal;
  entry.crystalChange = crystalChange;
  entry.value = value;
  entry.score = score;
  entry.extra = extra;
  entry.military = military;
  entry.playSeconds = playSeconds;
  entry.reason = reason ? reason : "";
  return host().playLog(entry);
}

// Only starts the purchase and returns nothing; the outcome is fetched by polling MIAP_GetResult.
void MIAP_Request(const char* productId) {
  MLog1("MIAP_Request() %s", productId ? productId : "");
  host().iapRequest(productId ? productId : "");
}

int MIAP_GetResult() { return host().iapResult(); }

void MIAP_StartStore() {}

void MIAP_EndStore() {}

void M_Facebook_Ilike() {
  MLog("M_Facebook_Ilike() ");
  host().facebookLike();
}

void M_OpenURL(const char* address) {
  MLog1("M_OpenURL() %s", address ? address : "");
  host().openUrl(address ? address : "");
}

void M_Vok_Open() {
  MLog("M_Vok_Open() ");
  host().vokOpen();
}

// Reduces the host's answer to 0 or 1, so a caller can compare with 1 even when the host reports
// some other non-zero value.
int M_Vok_CheckLogin() { return host().vokCheckLogin() != 0 ? 1 : 0; }

int M_Vok_Logout() { return host().vokLogout(); }

const char* M_Vok_GetUserID() {
  s_userId = host().vokUserId();
  return s_userId.c_str();
}

// Hands over the file name, not the contents. The result comes later through
// M_Vok_GetResultBackupSaveData.
void M_Vok_BackupSaveData(const char* fileName) {
  MLog1("M_Vok_BackupSaveData() %s", fileName ? fileName : "");
  host().vokBackupSaveData(fileName ? fileName : "");
}

int M_Vok_CheckSaveData() { return host().vokCheckSaveData(); }

int M_Vok_GetResultCheckSaveData() { return host().vokResultCheckSaveData(); }

int M_Vok_GetResultBackupSaveData() { return host().vokResultBackupSaveData(); }

// The counterpart of the backup call, polled through M_Vok_GetResultRestoreSaveData, where -3
// tells that there was no data to restore.
void M_Vok_RestoreSaveData(const char* fileName) {
  MLog1("M_Vok_RestoreSaveData() %s", fileName ? fileName : "");
  host().vokRestoreSaveData(fileName ? fileName : "");
}

int M_Vok_GetResultRestoreSaveData() { return host().vokResultRestoreSaveData(); }

void M_UpdateGameStateSec(int state) {
  MLog1("M_UpdateGameStateSec() %d", state);
  host().updateGameStateSec(state);
}

void M_UpdateGameState(int state) {
  MLog1("M_UpdateGameState() %d", state);
  host().updateGameState(state);
}

void M_TouchGameState(int state, int key) {
  MLog1("M_TouchGameState() %d %d", state, key);
  host().touchGameState(state, key);
}

void M_StartGameState(int state) {
  MLog1("M_StartGameState() %d", state);
  host().startGameState(state);
}

void M_FinishGameState(int state) {
  MLog1("M_FinishGameState() %d", state);
  host().finishGameState(state);
}

// Battle states are reported through their own pair of host methods, apart from the start and
// finish notices for game states above.
void M_StartGamePlayState(int battleState) {
  MLog1("M_StartGamePlayState() %d", battleState);
  host().startGamePlayState(battleState);
}

void M_FinishGamePlayState(int battleState) {
  MLog1("M_FinishGamePlayState() %d", battleState);
  host().finishGamePlayState(battleState);
}

void M_Tapjoy_Connect() { host().tapjoyConnect(); }

void M_Tapjoy_Show() { host().tapjoyShow(); }

int M_Tapjoy_GetPoint() { return host().tapjoyPoints(); }

void M_Tapjoy_SendPoint(int n) { host().tapjoySendPoints(n); }

void ShowArchboard() {}

void ShowLeaderboard() {}

// Works on three levels: sound is silenced, the event is left in `mg` for the game logic, and the
// director is paused. M_PauseSound stops effects for good, so after M_ResumeGame only the music
// goes on.
void M_PauseGame() {
  M_PauseSound();
  mg.pauseEvent = 1;
  engine::Director::instance().pause();
}

void M_ResumeGame() {
  M_ResumeSound();
  mg.pauseEvent = 1;
  engine::Director::instance().resume();
}

void M_PressedBackButton() {
  // On the title the host asks whether to quit; elsewhere the next logic tick
  // handles the key.
  if (g.gameState == GAME_STATE_TITLE) {
    M_ShowExitWindow();
  } else {
    // Only a flag is set here, so the key takes effect in the game's own tick and not in the
    // middle of the host's event.
    mg.backPressed = 1;
  }
}

void M_ExitGame() { ExitZorvStage(); }

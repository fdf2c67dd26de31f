/*
 * Provides the game's platform services on a desktop, with scores, play log, account and offer
 * points kept in small local files. Questions to the player go through ask, which shows a message
 * box or, in a run that is not interactive, takes a prepared answer. Purchases, backups and
 * restores are a request followed by a poll: the request finishes at once and stores a code, which
 * the matching result call returns unchanged until the next request. Backup and restore need a
 * login first, and the presence of the "account" file is that login.
 */
#include "host/desktop_services.h"

#include <SDL.h>

#include <algorithm>
#include <cstdlib>
#include <ctime>
#include <iomanip>
#include <random>
#include <sstream>
#include <vector>

#include "engine/log.h"
#include "host/local_files.h"

namespace {

constexpr const char* kVersion = "1.0.0";

// Leaderboard lines: "<score>\t<unix time>\t<board>", best first.
struct ScoreLine {
  int score;
  long long when;
  int board;
};

// Reading stops at the first entry that is not three numbers. Whatever follows is ignored, and is
// lost from the file when rankPostScore next rewrites it.
std::vector<ScoreLine> parseScores(const std::string& text) {
  std::vector<ScoreLine> lines;
  std::istringstream in(text);
  ScoreLine line{};
  while (in >> line.score >> line.when >> line.board) lines.push_back(line);
  return lines;
}

}  // namespace

int LanguageFromLocale(const std::string& locale) {
  auto starts = [&](const char* prefix) { return locale.rfind(prefix, 0) == 0; };
  if (starts("ko")) return 0;
  if (starts("ja")) return 2;
  // These must come before the plain "zh" test, which would match them too: "zh_TW.UTF-8" gives 3,
  // "zh_CN.UTF-8" gives 4.
  if (starts("zh_TW") || starts("zh_HK") || starts("zh_MO") || starts("zh-Hant")) return 3;
  if (starts("zh")) return 4;
  return 1;
}

DesktopServices::DesktopServices(DesktopSettings settings) : settings_(std::move(settings)) {
  // Backups are copied into this folder, so it is made up front. The name is appended directly, so
  // writableDir has to end with a slash.
  MakeDirectory(settings_.writableDir + "cloud");
}

int DesktopServices::getLanguageCode() {
  if (settings_.language >= 0) return settings_.language;
  // The first variable that is set and not empty decides, even if its value is just "C", which
  // gives 1. A language of 0 or more in the settings overrides them all.
  const char* names[] = {"LC_ALL", "LC_MESSAGES", "LANG"};
  for (const char* name : names) {
    const char* value = std::getenv(name);
    if (value && *value) return LanguageFromLocale(value);
  }
  return 1;
}

// Country code 0 stands for Korea (it picks the Korean logo); other places are 1.
int DesktopServices::getCountryCode() {
  const char* lang = std::getenv("LANG");
  std::string locale = lang ? lang : "";
  // Only the region part counts, so "ko_KR.UTF-8" and "en_KR.UTF-8" both give 0, while plain "ko"
  // gives 1.
  return locale.find("_KR") != std::string::npos ? 0 : 1;
}

std::string DesktopServices::appVersion() { return kVersion; }

std::string DesktopServices::deviceId() {
  std::string file = path("device-id");
  // An empty file counts as missing, and a new id is then made and stored.
  if (auto id = ReadWholeFile(file); id && !id->empty()) return *id;
  std::random_device random;
  std::ostringstream id;
  id << std::hex;
  // Four 32-bit words of 8 hex digits make 32 characters. The width applies to one output only, so
  // it is set again for each word; without the zero fill a small word would shorten the id.
  for (int i = 0; i < 4; ++i) id << std::setw(8) << std::setfill('0') << (random() & 0xffffffffu);
  std::string text = id.str().substr(0, 32);
  WriteFileAtomically(file, text);
  return text;
}

int64_t DesktopServices::timeSec() { return static_cast<int64_t>(std::time(nullptr)); }

void DesktopServices::resetGame() {
  // The phone's app forgets its own purchases here; the desktop keeps none but
  // the offer-wall points.
  std::remove(path("offerwall-points").c_str());
}

bool DesktopServices::ask(const std::string& title, const std::string& message, const std::string& yes,
                          const std::string& no, const std::string& headlessAnswer) {
  // Without a player only "yes" and "approve" agree; other text declines. The same rule is the
  // fallback when the message box cannot be shown.
  if (!settings_.interactive) return headlessAnswer == "yes" || headlessAnswer == "approve";
  const SDL_MessageBoxButtonData buttons[] = {
      {SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, 0, no.c_str()},
      {SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT, 1, yes.c_str()},
  };
  SDL_MessageBoxData box{};
  box.flags = SDL_MESSAGEBOX_INFORMATION;
  box.title = title.c_str();
  box.message = message.c_str();
  box.numbuttons = 2;
  box.buttons = buttons;
  int chosen = 0;
  if (SDL_ShowMessageBox(&box, &chosen) != 0) return headlessAnswer == "yes" || headlessAnswer == "approve";
  // SDL reports -1 when the box is closed without pressing a button, so that counts as a no.
  return chosen == 1;
}

void DesktopServices::showExitWindow(int) {
  if (ask("Varnholt", "Quit the game?", "Quit", "Keep playing", "no")) quitRequested_ = true;
}

void DesktopServices::updateReview() { engine::log("desktop: a store review would be asked for here"); }

void DesktopServices::openUrl(const std::string& address) {
  if (!settings_.interactive) return;
  // SDL opens the address with the desktop's handler; no shell is involved.
  if (SDL_OpenURL(address.c_str()) != 0) engine::log(">> Fail! cannot open %s: %s", address.c_str(), SDL_GetError());
}

void DesktopServices::facebookLike() { openUrl(settings_.likeUrl); }

void DesktopServices::rankPostScore(int score, int board) {
  auto lines = parseScores(ReadWholeFile(path("leaderboard.tsv")).value_or(""));
  lines.push_back(ScoreLine{score, static_cast<long long>(std::time(nullptr)), board});
  // The new score was added last and the sort is stable, so on a tie the older entry stays ahead.
  // With 100 entries stored, a score equal to the lowest is therefore cut off again below. The
  // limit covers all boards together.
  std::stable_sort(lines.begin(), lines.end(), [](const ScoreLine& a, const ScoreLine& b) { return a.score > b.score; });
  if (lines.size() > 100) lines.resize(100);
  std::ostringstream out;
  for (const auto& line : lines) out << line.score << '\t' << line.when << '\t' << line.board << '\n';
  if (!WriteFileAtomically(path("leaderboard.tsv"), out.str())) engine::log(">> Fail! cannot write the leaderboard");
}

void DesktopServices::rankShow() {
  auto lines = parseScores(ReadWholeFile(path("leaderboard.tsv")).value_or(""));
  std::ostringstream text;
  text << "Best scores on this computer\n\n";
  if (lines.empty()) text << "No score yet.\n";
  for (size_t i = 0; i < lines.size() && i < 10; ++i) {
    char date[32] = "";
    std::time_t when = static_cast<std::time_t>(lines[i].when);
    std::strftime(date, sizeof date, "%Y-%m-%d", std::localtime(&when));
    text << (i + 1) << ".  " << lines[i].score << "   (" << date << ")\n";
  }
  // Logged in either mode, so a run without dialogs still shows the list.
  engine::log("desktop leaderboard:\n%s", text.str().c_str());
  if (settings_.interactive) SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_INFORMATION, "Leaderboard", text.str().c_str(), nullptr);
}

int DesktopServices::playLog(const PlayLogEntry& e) {
  std::string file = path("playlog.tsv");
  std::string bytes = ReadWholeFile(file).value_or("");
  std::ostringstream line;
  line << std::time(nullptr) << '\t' << e.category << '\t' << e.stageIndex << '\t' << e.gold << '\t' << e.goldChange
       << '\t' << e.food << '\t' << e.foodChange << '\t' << e.crystal << '\t' << e.crystalChange << '\t' << e.value
       << '\t' << e.score << '\t' << e.extra << '\t' << e.military << '\t' << e.playSeconds << '\t' << e.reason << '\n';
  // Keep the local analytics file small: the last 2000 events.
  bytes += line.str();
  size_t lines = std::count(bytes.begin(), bytes.end(), '\n');
  // The oldest events are at the front, so whole lines are removed there: 2001 lines lose one. The
  // count is kept by hand to avoid scanning the text again after each removal.
  while (lines > 2000) {
    bytes.erase(0, bytes.find('\n') + 1);
    --lines;
  }
  WriteFileAtomically(file, bytes);
  return 1;
}

// Stores 1 for a purchase, -1 for a refusal and -2 for a failure. The answer "fail" makes ask
// return false, so it needs its own test to be told apart from a cancel, and it has effect only
// when not interactive.
void DesktopServices::iapRequest(const std::string& productId) {
  bool buy = ask("Desktop store", "Buy \"" + productId + "\"?\n\nThis desktop build charges nothing.", "Buy",
                 "Cancel", settings_.storeAnswer);
  if (!settings_.interactive && settings_.storeAnswer == "fail") {
    iapPending_ = -2;
  } else {
    iapPending_ = buy ? 1 : -1;
  }
}

int DesktopServices::iapResult() { return iapPending_; }

void DesktopServices::vokOpen() {
  if (vokCheckLogin()) return;
  if (!ask("Account", "Log in with this computer's user name?", "Log in", "Cancel", settings_.loginAnswer)) return;
  const char* user = std::getenv("USER");
  std::string name = user && *user ? user : "player";
  WriteFileAtomically(path("account"), name);
}

// Only the file's existence matters; an empty account file still counts as logged in.
int DesktopServices::vokCheckLogin() { return ReadWholeFile(path("account")).has_value() ? 1 : 0; }

int DesktopServices::vokLogout() {
  std::remove(path("account").c_str());
  return 1;
}

std::string DesktopServices::vokUserId() { return ReadWholeFile(path("account")).value_or(""); }

std::string DesktopServices::cloudPath(const std::string& fileName) const {
  // Only a bare file name may name a backup; anything else could leave the folder.
  if (fileName.empty() || fileName.find('/') != std::string::npos || fileName == "." || fileName == "..") return "";
  return settings_.writableDir + "cloud/" + fileName;
}

// Stores 1 on success and -2 for a missing login, an unusable name or a failed copy alike.
void DesktopServices::vokBackupSaveData(const std::string& fileName) {
  std::string target = cloudPath(fileName);
  if (!vokCheckLogin() || target.empty()) {
    backupResult_ = -2;
    return;
  }
  backupResult_ = CopyFileAtomically(path(fileName), target) ? 1 : -2;
}

int DesktopServices::vokCheckSaveData() { return vokResultCheckSaveData(); }

// Looks for this one name only and needs no login; a backup made under another name does not count
// here.
int DesktopServices::vokResultCheckSaveData() {
  std::string file = cloudPath("varnholt0.svd");
  return !file.empty() && ReadWholeFile(file).has_value() ? 1 : 0;
}

int DesktopServices::vokResultBackupSaveData() { return backupResult_; }

void DesktopServices::vokRestoreSaveData(const std::string& fileName) {
  std::string source = cloudPath(fileName);
  if (!vokCheckLogin() || source.empty()) {
    restoreResult_ = -2;
    return;
  }
  // Checked apart from the copy so that a missing backup gives -3, while a login, name or copy
  // problem gives -2.
  if (!ReadWholeFile(source)) {
    restoreResult_ = -3;
    return;
  }
  // The service's copy is used once, as the game tells the player.
  if (CopyFileAtomically(source, path(fileName))) {
    // Removed only after the copy succeeded, so a failed restore can be tried again. A second
    // restore after a good one gives -3.
    std::remove(source.c_str());
    restoreResult_ = 1;
  } else {
    restoreResult_ = -2;
  }
}

int DesktopServices::vokResultRestoreSaveData() { return restoreResult_; }

void DesktopServices::tapjoyShow() {
  if (ask("Offers", "Watch an offer to earn 10 points?", "Earn", "Close", "yes"))
    tapjoySendPoints(-10);
}

int DesktopServices::tapjoyPoints() {
  // A missing file or text that is not a number counts as 0 points.
  return std::atoi(ReadWholeFile(path("offerwall-points")).value_or("0").c_str());
}

// Spending is a positive n; earning passes a negative one.
void DesktopServices::tapjoySendPoints(int n) {
  // With 25 points, passing 10 leaves 15, passing -10 gives 35, and passing 30 stops at 0 rather
  // than going into debt.
  int points = std::max(0, tapjoyPoints() - n);
  WriteFileAtomically(path("offerwall-points"), std::to_string(points));
}

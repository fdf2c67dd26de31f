/*
 * Sends one play-log entry, joining the changes given by the caller with the balances, score,
 * military total and play time as they stand at the moment of the call.
 */
#include "presentation/play_log.h"

#include <cstring>
#include <string>

#include "core/game_state.h"
#include "core/pending_services.h"
#include "framework/platform/platform.h"
#include "world/economy.h"

namespace {
// Item 22 counts as leadership in the log.
constexpr int kLeadershipItem = 22;
}

void SendPlayLog(const char* category, int stageIndex, int goldChange, int foodChange, int crystalChange,
                 float value, int extra, const char* reason, const char* detail) {
  std::string why = reason ? reason : "";
  // A detail of "!" counts as none. Reason "buy" with detail "sword" gives "buy:sword".
  if (detail && std::strcmp(detail, "!") != 0) why += std::string(":") + detail;
  QRV_doPlayLog(category ? category : "", stageIndex, GetGold(), goldChange, GetFood(), foodChange, GetCristal(),
                crystalChange, value, GetScore(), extra, GetMilitary() + GetMyItemCount(kLeadershipItem),
                rec.playSeconds, why.c_str());
}

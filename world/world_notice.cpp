/*
 * Reports each message to one optional listener before handing toasts and talks to the dialogs, so
 * a listener hears of a message before its dialog is requested.
 */
#include "world/world_notice.h"

#include "core/pending_services.h"
#include "framework/local_text.h"
#include "presentation/dialogs.h"

const char* const kTalkNoGold =
    "골드가 부족합니다. 보물 상점에서 부족한 골드를 채울 수 있습니다. 확인해 보시겠습니까?";
const char* const kTalkNoFood =
    "노동력이 부족합니다. 보물 상점에서 부족한 노동력을 확보 수 있습니다. 확인해 보시겠습니까?";
const char* const kTalkNoCrystal =
    "크리스탈이 부족합니다. 보물 상점에서 부족한 크리스탈을 채울 수 있습니다. 확인해 보시겠습니까?";

namespace {
WorldNoticeListener noticeListener;
}

void SetWorldNoticeListener(WorldNoticeListener listener) { noticeListener = std::move(listener); }

void SendWorldNotice(WorldNotice notice, const char* text, int value) {
    // Null text becomes an empty string, so listeners can read it unchecked.
    if (noticeListener) noticeListener(notice, text ? text : "", value);
}

void WorldToast(const char* korean) {
    SendWorldNotice(WORLD_TOAST, korean, 0);
    OpenAlarmToast(M_GetLocalString(korean), 0);
}

void WorldTalk(const char* text) {
    SendWorldNotice(WORLD_TALK, text, 0);
    OpenTalk(text, 0);
}

void WorldShortageTalk(const char* korean) {
    // The listener gets the untranslated key, which stays the same in every language; only the
    // dialog receives translated text.
    SendWorldNotice(WORLD_SHORTAGE_TALK, korean, 0);
    OpenTalkSelect(M_GetLocalString(korean), M_GetLocalString("아니오"), M_GetLocalString("예"), OpenCashShop,
                   nullptr);
}

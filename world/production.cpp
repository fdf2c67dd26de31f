/*
 * Runs the work slots of a territory, from paying for a job to delivering its result. Training
 * takes the first empty slot of the queue, while research and market work need slot 0 to be free.
 * DoProductSlotSec advances slot 0 alone, so after each completion the slots are compacted to
 * bring the next job to the front. Instant completion takes crystals and then either delivers at
 * once or moves the timer to its end, leaving delivery to the next tick.
 */
#include "world/production.h"

#include <algorithm>
#include <cstring>

#include "battle/field/unit_db.h"
#include "core/game_state.h"
#include "core/pending_services.h"
#include "framework/local_text.h"
#include "framework/log.h"
#include "framework/sound.h"
#include "presentation/fx.h"
#include "presentation/play_log.h"
#include "world/economy.h"
#include "world/save_game.h"
#include "world/world_notice.h"

namespace {

const char* const kToastTopLevel = "최고 레벨입니다.";
const char* const kToastOtherResearch = "다른 연구를 진행 중입니다.";
const char* const kToastNoInstant = "즉시 완료를 사용할 수 없습니다.";

const char* RowName(const CastleRule* rule) {
    _CASTLEDB* row = GetCastleRuleDB(rule);
    // The empty string keeps the play log from receiving a null name when a territory has no row.
    return row ? row->name : "";
}

// All zeros means SLOT_EMPTY and id 0, the two marks that other functions test for a free slot.
void ClearSlot(_PRODUCTSLOT& slot) { std::memset(&slot, 0, sizeof slot); }

void AddUnitCard(int unitID) {
    InsertUnitCardInMyCardDeck(unitID, 1);
    SendWorldNotice(WORLD_UNIT_CARD, "trained", unitID);
}

void UpgradeUnitType(int unitID) {
    UpgradeUnit(unitID);
    SendWorldNotice(WORLD_UNIT_UPGRADE, "researched", unitID);
}

// What a slot holds decides how it completes; a slot without a kind (only a
// damaged file makes one) is read the way its territory's class works.
int WorkKind(const CastleRule* rule, const _PRODUCTSLOT& slot) {
    if (slot.slotType >= SLOT_TRAINING && slot.slotType <= SLOT_MARKET) return slot.slotType;
    _CASTLEDB* row = GetCastleRuleDB(rule);
    int castleClass = row ? row->castleClass : 0;
    if (castleClass == CASTLE_CLASS_FORTRESS || castleClass == CASTLE_CLASS_FACTORY) return SLOT_TROOP_RESEARCH;
    if (castleClass == CASTLE_CLASS_TOWER) return SLOT_MAGIC_RESEARCH;
    if (castleClass == CASTLE_CLASS_CITY) return SLOT_MARKET;
    return SLOT_TRAINING;
}

bool PayCrystals(int price) {
    // A balance equal to the price is enough. Nothing is deducted on failure, so callers must stop
    // before changing any state.
    if (GetCristal() < price) {
        WorldShortageTalk(kTalkNoCrystal);
        return false;
    }
    IncreaseCristal(-price);
    return true;
}

// Research and market activity take slot 0 once it is free, no territory of
// `otherClass` works on the same id (0: no such rule) and the gold is there.
// Returns true when the work was started and paid.
bool StartSlotZeroWork(CastleRule* rule, int stage, int kind, int id, int gold, int minutes, int otherClass,
                       const char* otherToast, const char* logWhat, const char* name) {
    _PRODUCTSLOT& slot = rule->state.productSlots[0];
    if (slot.slotType != SLOT_EMPTY) {
        WorldToast(kToastOtherResearch);
        return false;
    }
    if (otherClass != 0 && IsResearchInCastleRule(otherClass, id)) {
        WorldToast(otherToast);
        return false;
    }
    if (GetGold() < gold) {
        WorldShortageTalk(kTalkNoGold);
        return false;
    }
    // Time is kept in seconds: 30 minutes become a total of 1800, with elapsed starting at 0.
    slot = {kind, id, 0, minutes * 60, 1};
    IncreaseGold(-gold, false);
    SendPlayLog("소비", stage, -gold, 0, 0, 0, 0, logWhat, name);
    // Saving after both the slot and the gold have changed keeps the job and its payment together
    // in the file.
    Save();
    M_PlayEffect("equip", 1.0f);
    return true;
}

}  // namespace

// Moves the used slots forward and keeps their order: A, empty, B, empty, C becomes A, B, C. Slot
// pointers taken before the call may refer to a different job afterwards.
void SortProductCardDeck(_CASTLERULESTATE* s) {
    int next = 0;
    for (int i = 0; i < kProductSlotCount; i++) {
        if (s->productSlots[i].slotType == SLOT_EMPTY) continue;
        // Skipped when the slot is already in place, which avoids copying it onto itself.
        if (i != next) s->productSlots[next] = s->productSlots[i];
        next++;
    }
    // The moved jobs still have copies behind the last used slot; without this they would run
    // twice.
    for (int i = next; i < kProductSlotCount; i++) ClearSlot(s->productSlots[i]);
}

void UpdateCastleProduceSlot(int stage) {
    // An unknown stage skips the sorting, but the training display call below still runs.
    if (CastleRule* rule = GetCastleRuleByStageIndex(stage)) SortProductCardDeck(&rule->state);
    UpdateCastleTrain();
}

void ProductMyCardDeck(int stage, int unitID) {
    // Training is priced from the level 0 row whatever the unit's upgrades, and cancelling refunds
    // from that same row.
    _UNITDB* unit = GetUnitDB(unitID, 0);
    CastleRule* rule = GetCastleRuleByStageIndex(stage);
    if (!unit || !rule) {
        MLog(">> Fail ProductMyCardDeck !!");
        return;
    }
    if (GetGold() < unit->goldCost) {
        WorldShortageTalk(kTalkNoGold);
        MLog(">> No Gold");
        return;
    }
    if (GetFood() < unit->foodCost) {
        WorldShortageTalk(kTalkNoFood);
        MLog(">> No Food");
        return;
    }
    _PRODUCTSLOT* free = nullptr;
    // The loop stops at the first empty slot, so a new job lands in a gap if there is one. The
    // sorting below then closes any gap left before it.
    for (int i = 0; i < kTrainingSlots && !free; i++) {
        if (rule->state.productSlots[i].slotType == SLOT_EMPTY) free = &rule->state.productSlots[i];
    }
    if (!free) {
        WorldTalk(M_GetLocalString("부대 훈련을 예약을 할 수 없습니다. 최대 예약 칸은 7칸입니다."));
        return;
    }
    IncreaseGold(-unit->goldCost, false);
    IncreaseFood(-unit->foodCost, false);
    SendPlayLog("소비", stage, -unit->goldCost, -unit->foodCost, 0, 0, 0, "군사생산", unit->name);
    M_PlayEffect("equip", 1.0f);
    *free = {SLOT_TRAINING, unitID, 0, unit->trainSeconds, unit->troopSize};
    UpdateCastleProduceSlot(stage);
    Save();
}

void ResearchCardDeck(int stage, int unitID) {
    int level = GetUnitUpgradeLevel(unitID);
    // The row of the current level sets price and duration, so each further upgrade can cost
    // differently.
    _UNITDB* unit = GetUnitDB(unitID, level);
    CastleRule* rule = GetCastleRuleByStageIndex(stage);
    if (!unit || !rule) return;
    if (level >= kMaxUnitUpgradeLevel) {
        WorldToast(kToastTopLevel);
        return;
    }
    if (StartSlotZeroWork(rule, stage, SLOT_TROOP_RESEARCH, unitID, unit->researchGold, unit->researchMinutes,
                          CASTLE_CLASS_FORTRESS, "다른 군사 연구소에서 연구를 진행 중입니다.", "군사연구", unit->name))
        UpdateCastleProduceSlot(stage);
}

void ResearchMagicCardDeck(int stage, int itemID) {
    // The number of copies owned serves as the research level: it picks the item row, and owning 5
    // ends the research.
    int owned = GetMyItemCount(itemID);
    _ITEMDB* item = GetItemDB(itemID, owned);
    CastleRule* rule = GetCastleRuleByStageIndex(stage);
    if (!item || !rule) return;
    if (owned >= kMaxMagicCopies) {
        WorldToast(kToastTopLevel);
        return;
    }
    if (StartSlotZeroWork(rule, stage, SLOT_MAGIC_RESEARCH, itemID, item->goldPrice, item->timeValue,
                          CASTLE_CLASS_LABORATORY, "다른 마법의 탑에서 연구를 진행 중입니다.", "마법연구", item->name))
        UpdateMagicResearch();
}

void ResearchMarketCardDeck(int stage, int itemID) {
    _ITEMDB* item = GetItemDB(itemID, 0);
    CastleRule* rule = GetCastleRuleByStageIndex(stage);
    if (!item || !rule) return;
    // No other class is checked here, so the null toast is never used. When the start is refused
    // the menus stay open.
    if (!StartSlotZeroWork(rule, stage, SLOT_MARKET, itemID, item->goldPrice, item->timeValue, 0, nullptr, "시장활동",
                           item->name))
        return;
    CloseWorldMapPopUp();
    CloseCastleMenu();
}

void DeleteProductCardDeck(int stage, _PRODUCTSLOT* slot, bool refund) {
    if (!slot) return;
    // The id is copied first because clearing the slot erases it, and the refund still needs it.
    int unitID = slot->slotID;
    ClearSlot(*slot);
    // The refund is the full level 0 price, however much training time has already passed.
    if (refund) {
        if (_UNITDB* unit = GetUnitDB(unitID, 0)) {
            IncreaseGold(unit->goldCost, false);
            IncreaseFood(unit->foodCost, true);
            SendPlayLog("습득", stage, unit->goldCost, unit->foodCost, 0, 0, 0, "생산 취소", unit->name);
        }
    }
    UpdateCastleProduceSlot(stage);
}

void DeleteProductCardDeck(int stage, int slotIndex, bool refund) {
    CastleRule* rule = GetCastleRuleByStageIndex(stage);
    // Checks the index against the whole slot array, not just the 7 slots training can reserve.
    if (!rule || slotIndex < 0 || slotIndex >= kProductSlotCount) return;
    DeleteProductCardDeck(stage, &rule->state.productSlots[slotIndex], refund);
}

int GetFinishProductSlot(int stage) {
    CastleRule* rule = GetCastleRuleByStageIndex(stage);
    if (!rule) return 0;
    int price = 0;
    for (const _PRODUCTSLOT& slot : rule->state.productSlots) {
        // Each used slot costs 5 crystals per 30 seconds left, with one extra step always added.
        // With 100 seconds left this is 5 * (3 + 1) = 20, and with 0 seconds left it is still 5.
        // The prices of all used slots are summed.
        if (slot.slotID != 0) price += 5 * ((slot.total - slot.elapsed) / 30 + 1);
    }
    return price;
}

void FinishUnitCardDeck(int stage) {
    CastleRule* rule = GetCastleRuleByStageIndex(stage);
    if (!rule) return;
    // Must be computed before the loop below, which empties the slots the price is based on.
    int price = GetFinishProductSlot(stage);
    if (price <= 0) {
        WorldToast(kToastNoInstant);
        return;
    }
    if (!PayCrystals(price)) return;
    SendPlayLog("소비", stage, 0, 0, -price, 0, 0, "유닛생산 즉시완료", RowName(rule));
    for (_PRODUCTSLOT& slot : rule->state.productSlots) {
        if (slot.slotID == 0) continue;
        // Delivers the whole queue at once without waiting for a tick; a job of any kind other
        // than training is handled as a unit upgrade.
        if (slot.slotType == SLOT_TRAINING) {
            AddUnitCard(slot.slotID);
        } else {
            UpgradeUnitType(slot.slotID);
        }
        ClearSlot(slot);
    }
    UpdateCastleProduceSlot(stage);
    Save();
}

void FinishMagicCardDeck(int stage) {
    CastleRule* rule = GetCastleRuleByStageIndex(stage);
    if (!rule) return;
    int price = GetFinishProductSlot(stage);
    if (price <= 0) {
        WorldToast(kToastNoInstant);
        return;
    }
    if (!PayCrystals(price)) return;
    SendPlayLog("소비", stage, 0, 0, -price, 0, 0, "마법연구 즉시완료", RowName(rule));
    _PRODUCTSLOT& slot = rule->state.productSlots[0];
    // Only the timer is moved. The next DoProductSlotSec raises elapsed above total and hands over
    // the item there, so the reward is given in one place.
    slot.elapsed = slot.total;
    Save();
    UpdateMagicResearch();
}

int GetCastleRuleFinishUpgradeCost(int) {
    CastleRule* rule = GetCastleRuleByStageIndex(g.stageIndex);
    if (!rule) return 0;
    // Counts whole minutes with a minimum of one: 150 seconds cost 5 * 2 = 10, and 40 seconds cost
    // 5.
    return 5 * std::max(1, rule->state.developSecondsLeft / 60);
}

int GetCastleRuleFinishRepaireCost(int) {
    CastleRule* rule = GetCastleRuleByStageIndex(g.stageIndex);
    if (!rule) return 0;
    // One step per 20 damage, at least one: 90 damage costs 5 * 4 = 20.
    return 5 * std::max(1, rule->state.damage / 20);
}

// Finishes one thing per call, in a fixed order: repair, then development, then the job in slot 0.
// A damaged territory that is also developing therefore pays for the repair first. If the crystals
// are missing, it returns with nothing changed or saved.
void FinishCastleMenu() {
    CastleRule* rule = GetCastleRuleByStageIndex(g.stageIndex);
    if (!rule) return;
    _CASTLERULESTATE& s = rule->state;
    const char* name = RowName(rule);
    if (GetCastleRuleHitPoint(rule) < GetCastleRuleMaxHitPoint(rule, s.level)) {
        int price = GetCastleRuleFinishRepaireCost(0);
        if (!PayCrystals(price)) return;
        SendPlayLog("소비", s.stageIndex, 0, 0, -price, 0, 0, "수리 즉시완료", name);
        // Leaves 1 rather than 0, so the repair is almost done but not ended here; development
        // below is treated the same way.
        s.damage = 1;
    } else if (s.developSecondsLeft > 0) {
        int price = GetCastleRuleFinishUpgradeCost(0);
        if (!PayCrystals(price)) return;
        SendPlayLog("소비", s.stageIndex, 0, 0, -price, 0, 0, "영토개발 즉시완료", name);
        s.developSecondsLeft = 1;
    } else if (s.productSlots[0].slotID != 0) {
        int price = std::max(1, GetFinishProductSlot(s.stageIndex));
        if (!PayCrystals(price)) return;
        SendPlayLog("소비", s.stageIndex, 0, 0, -price, 0, 0, "생산활동 즉시완료", name);
        // As with magic research, the next tick of the slot delivers the result.
        s.productSlots[0].elapsed = s.productSlots[0].total;
    } else {
        return;
    }
    Save();
}

// Slot 0 must hold a job when this is called: on a cleared slot elapsed becomes 1, exceeds the
// total of 0 and counts as done with id 0.
void DoProductSlotSec(CastleRule* rule) {
    _CASTLERULESTATE& s = rule->state;
    _PRODUCTSLOT& slot = s.productSlots[0];
    slot.elapsed += 1;
    // The comparison is strict, so a 60-second job ends on the 61st call. It also lets a timer set
    // to exactly its total finish on the next call.
    const bool done = slot.elapsed > slot.total;
    const bool onMap = g.gameState == GAME_STATE_MAP;
    // Copied because the slot is cleared, and possibly refilled by sorting, before the id is last
    // needed.
    const int id = slot.slotID;

    switch (WorkKind(rule, slot)) {
        case SLOT_TROOP_RESEARCH:
            if (done) {
                UpgradeUnitType(id);
                ClearSlot(slot);
                // Brings the next waiting job into slot 0, where the following tick picks it up.
                SortProductCardDeck(&s);
                UpdateCastleTrain();
                if (onMap) WorldToast("군사 연구가 완료되었습니다.");
                Save();
            }
            UpdateTroopResearch();
            break;
        case SLOT_MAGIC_RESEARCH:
            if (done) {
                InsertMyItem(id, 1);
                SendWorldNotice(WORLD_ITEM, "researched", id);
                ClearSlot(slot);
                SortProductCardDeck(&s);
                if (onMap) WorldToast("마법카드 연구가 완료되었습니다.");
                Save();
            }
            UpdateMagicResearch();
            break;
        case SLOT_MARKET:
            if (done) {
                if (_ITEMDB* item = GetItemDB(id, 0)) {
                    // The yield is not credited here but stored as a harvest with an icon on the
                    // territory. An effect of "add food" fills the food harvest, and every other
                    // effect fills the gold harvest.
                    if (std::strcmp(item->effect, "add food") == 0) {
                        s.foodHarvest.slotType = 1;
                        s.foodHarvest.amount = item->value;
                        AddCastleIcon(s.stageIndex, 0);
                    } else {
                        s.goldHarvest.slotType = 1;
                        s.goldHarvest.amount = item->value;
                        AddCastleIcon(s.stageIndex, 1);
                    }
                } else {
                    MLog1(">> Fail! DoProductSlotSec : no item %d for the market of stage %d", id, s.stageIndex);
                }
                // Runs for an unknown item too; otherwise the finished job would stay in slot 0
                // and block it.
                ClearSlot(slot);
                SortProductCardDeck(&s);
                Save();
            }
            break;
        // Training ends up here, including slots that WorkKind classes as training for lack of a
        // better match.
        default:
            if (done) {
                AddUnitCard(id);
                ClearSlot(slot);
                SortProductCardDeck(&s);
                UpdateCastleTrain();
                if (onMap) {
                    WorldToast("군사 훈련이 완료되었습니다!!");
                    M_AddFX("ccbi/fx_starlight.ccbi", s.x, s.y);
                }
                Save();
            }
            break;
    }
}

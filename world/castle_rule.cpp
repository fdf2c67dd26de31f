/*
 * Keeps the territories in one owning array and runs their links, sieges, development and loading
 * on the records in it. Territories are named by stage index, also in each other's links, so an
 * index has to be unique and above 0; insertion and loading see to that. Siege and development
 * count their seconds in the record and update the map node when the owner or level changes. A
 * block is decoded into a separate list and swapped in only when it was read whole. Pointers to a
 * record survive additions, but not its removal or a load.
 */
#include "world/castle_rule.h"

#include <algorithm>
#include <cstring>

#include "core/game_state.h"
#include "core/pending_services.h"
#include "framework/local_text.h"
#include "framework/log.h"
#include "presentation/fx.h"
#include "presentation/play_log.h"
#include "world/economy.h"
#include "world/record_block.h"
#include "world/save_game.h"
#include "world/stored_stream.h"
#include "world/world_notice.h"

std::vector<std::unique_ptr<CastleRule>> __castleRuleArray;

// Only the record is zeroed, not the whole object, which has virtual functions.
// DecodeCastleRuleState lays stored bytes over this state, so these zeros are what a short record
// leaves in the fields it does not reach.
CastleRule::CastleRule() { std::memset(&state, 0, sizeof state); }

void InitCastleRule() { __castleRuleArray.clear(); }

void FreeCastleRule() {
    __castleRuleArray.clear();
    __castleRuleArray.shrink_to_fit();
}

int GetCastleRuleCount() { return static_cast<int>(__castleRuleArray.size()); }

CastleRule* GetCastleRuleByStageIndex(int stageIndex) {
    for (auto& rule : __castleRuleArray) {
        if (rule->state.stageIndex == stageIndex) return rule.get();
    }
    return nullptr;
}

bool HaveStageIndex(int stageIndex, const CastleRule* except) {
    for (auto& rule : __castleRuleArray) {
        if (rule.get() != except && rule->state.stageIndex == stageIndex) return true;
    }
    return false;
}

// Gives the lowest unused index, or one past the highest: 1, 2 and 4 in use give 3. Because n
// starts at 1, an empty array gives 2, the home index, so the first territory inserted becomes the
// home.
int GetUniqStageIndex() {
    int n = 1;
    for (auto& rule : __castleRuleArray) n = std::max(n, rule->state.stageIndex);
    for (int i = 1; i < n; i++) {
        if (!HaveStageIndex(i, nullptr)) return i;
    }
    return n + 1;
}

// With indexes 2, 3, 3 the last record is looked at first, finds another holder and takes 1, the
// lowest free number. Links that name 3 are not rewritten and so mean the record that kept it.
void FixUniqStageIndex() {
    // From the back, so the earliest holder of an index keeps it. An index below
    // 1 is no index at all (0 is the empty link) and gets a fresh one too.
    for (size_t i = __castleRuleArray.size(); i-- > 0;) {
        CastleRule* rule = __castleRuleArray[i].get();
        if (rule->state.stageIndex < 1 || HaveStageIndex(rule->state.stageIndex, rule)) {
            int fresh = GetUniqStageIndex();
            MLog1("FixUniqStageIndex: %d -> %d", rule->state.stageIndex, fresh);
            rule->state.stageIndex = fresh;
        }
    }
}

int GetCastleRuleLevel(int stageIndex) {
    CastleRule* rule = GetCastleRuleByStageIndex(stageIndex);
    return rule ? rule->state.level : 1;
}

int GetCastleRule_Total(int whos) {
    int total = 0;
    for (auto& rule : __castleRuleArray) {
        if (rule->state.whos == whos) total++;
    }
    return total;
}

_CASTLEDB* GetCastleRuleDB(const CastleRule* rule) {
    return rule ? GetCastleDBByUniqID(rule->state.uniqID, rule->state.level) : nullptr;
}

namespace {

_CASTLEDB* RowAt(const CastleRule* rule, int level) {
    return rule ? GetCastleDBByUniqID(rule->state.uniqID, level) : nullptr;
}

int RowClass(const CastleRule* rule) {
    _CASTLEDB* row = GetCastleRuleDB(rule);
    return row ? row->castleClass : 0;
}

// Drops the queue, the harvest timers and the siege mark when a territory changes hands. Level,
// damage and development time are left to the caller.
void ClearTerritoryWork(_CASTLERULESTATE& s) {
    std::memset(s.productSlots, 0, sizeof s.productSlots);
    std::memset(&s.goldHarvest, 0, sizeof s.goldHarvest);
    std::memset(&s.foodHarvest, 0, sizeof s.foodHarvest);
    s.attackedBy = 0;
}

}  // namespace

int GetCastleRuleMaxHitPoint(const CastleRule* rule, int level) {
    _CASTLEDB* row = RowAt(rule, level);
    return row ? row->maxHitPoint : 0;
}

int GetCastleRuleGainFood(const CastleRule* rule, int level) {
    _CASTLEDB* row = RowAt(rule, level);
    return row ? row->foodGain : 0;
}

int GetCastleRuleWarehouse(const CastleRule* rule, int level) {
    _CASTLEDB* row = RowAt(rule, level);
    return row ? row->warehouse : 0;
}

int GetCastleRuleGainGold(const CastleRule* rule, int level) {
    _CASTLEDB* row = RowAt(rule, level);
    return row ? row->goldGain : 0;
}

// Damage is stored, not the points left, so a level with a higher maximum also raises what is
// left: 30 damage leaves 70 of 100, or 120 of 150.
int GetCastleRuleHitPoint(const CastleRule* rule) {
    if (!rule) return 0;
    return GetCastleRuleMaxHitPoint(rule, rule->state.level) - rule->state.damage;
}

bool IsResearchInCastleRule(int castleClass, int id) {
    for (auto& rule : __castleRuleArray) {
        if (RowClass(rule.get()) == castleClass && rule->state.productSlots[0].slotID == id) return true;
    }
    return false;
}

bool IsMyCastleRuleClass(int castleClass) {
    for (auto& rule : __castleRuleArray) {
        if (RowClass(rule.get()) == castleClass) return true;
    }
    return false;
}

// The row lists restrictions, so a unit it does not name is allowed, and so is any unit when the
// kind is unknown. A pair of level 3 and unit 12 refuses unit 12 at levels 1 and 2 and allows it
// from level 3.
bool CanTrainUnitInCastleRule(const CastleRule* rule, int unitID) {
    _CASTLEDB* row = GetCastleRuleDB(rule);
    if (!row) return true;
    for (const _TRAINUNIT& pair : row->trainUnits) {
        if (pair.unitID == unitID && pair.level > rule->state.level) return false;
    }
    return true;
}

CastleRule* InsertCastleRule(int uniqID, int level, float x, float y, float placeValue) {
    auto rule = std::make_unique<CastleRule>();
    _CASTLERULESTATE& s = rule->state;
    s.stageIndex = GetUniqStageIndex();
    _CASTLEDB* row = GetCastleDBByUniqID(uniqID, level);
    // Kind and level come from the row that was found, so a level the table lacks becomes the
    // level of the fallback row and the record agrees with it. Without a row the arguments are
    // kept.
    s.uniqID = row ? row->uniqID : uniqID;
    s.level = row ? row->level : level;
    // Has to be decided before push_back: the first territory is the player's, later ones are the
    // enemy's.
    s.whos = __castleRuleArray.empty() ? WHOS_PLAYER : WHOS_ENEMY;
    s.x = x;
    s.y = y;
    s.placeValue = placeValue;
    CastleRule* added = rule.get();
    __castleRuleArray.push_back(std::move(rule));
    AddCastle(s.whos, s.uniqID, s.level, s.stageIndex, x, y, 0.3f);
    return added;
}

void RemoveCastleRuleByStageIndex(int stageIndex) {
    for (size_t i = __castleRuleArray.size(); i-- > 0;) {
        if (__castleRuleArray[i]->state.stageIndex == stageIndex) {
            __castleRuleArray.erase(__castleRuleArray.begin() + static_cast<long>(i));
            return;
        }
    }
}

void AddCastleRuleAll() {
    for (auto& rule : __castleRuleArray) {
        const _CASTLERULESTATE& s = rule->state;
        AddCastle(s.whos, s.uniqID, s.level, s.stageIndex, s.x, s.y, 0.3f);
    }
}

void LinkCastleRuleOneSide(CastleRule* a, CastleRule* b) {
    if (!a || !b) return;
    int target = b->state.stageIndex;
    // The entries are searched for the target before a free one is used. With links 0, 5 a single
    // pass would store a second 5 in the first gap instead of clearing the one already there.
    for (int32_t& link : a->state.links) {
        if (link == target) {
            link = 0;
            return;
        }
    }
    for (int32_t& link : a->state.links) {
        if (link == 0) {
            link = target;
            return;
        }
    }
}

void LinkCastleRuleByStageIndex(int a, int b) {
    CastleRule* ruleA = GetCastleRuleByStageIndex(a);
    CastleRule* ruleB = GetCastleRuleByStageIndex(b);
    LinkCastleRuleOneSide(ruleA, ruleB);
    LinkCastleRuleOneSide(ruleB, ruleA);
}

bool CanCastleRuleLinkFindByStageIndex(int stageIndex) {
    CastleRule* rule = GetCastleRuleByStageIndex(stageIndex);
    if (!rule) return false;
    if (rule->state.whos == WHOS_PLAYER) return true;
    for (int32_t link : rule->state.links) {
        if (link == 0) continue;
        CastleRule* other = GetCastleRuleByStageIndex(link);
        // A link can outlive its territory, because removal does not clear the links of others;
        // the lookup then gives null and the link leads nowhere.
        if (other && other->state.whos == WHOS_PLAYER && other->state.attackedBy == 0) return true;
    }
    return false;
}

void ChangeStageWhos(int stageIndex, int whos) {
    for (auto& rule : __castleRuleArray) {
        if (rule->state.stageIndex != stageIndex) continue;
        rule->state.whos = whos;
        ClearTerritoryWork(rule->state);
    }
}

// Price and time come from the row of the level being left. Both stocks are checked before either
// is charged, so a lack of crystal costs no gold. A time of 10 minutes becomes 600 seconds, which
// DoCastleRule_Develop counts down.
bool UpgradeCastleRule(int stageIndex) {
    CastleRule* rule = GetCastleRuleByStageIndex(stageIndex);
    _CASTLEDB* row = GetCastleRuleDB(rule);
    if (!row) return false;
    if (GetGold() < row->upgradeGold) {
        WorldShortageTalk(kTalkNoGold);
        return false;
    }
    if (GetCristal() < row->upgradeCrystal) {
        WorldShortageTalk(kTalkNoCrystal);
        return false;
    }
    IncreaseGold(-row->upgradeGold, false);
    IncreaseCristal(-row->upgradeCrystal);
    SendPlayLog("소비", stageIndex, -row->upgradeGold, 0, -row->upgradeCrystal, 0, 0, "영토 개발", row->name);
    RemoveCastleUI(stageIndex);
    rule->state.developSecondsLeft = row->upgradeMinutes * 60;
    Save();
    return true;
}

void DoCastleRule_Develop(CastleRule* rule) {
    _CASTLERULESTATE& s = rule->state;
    _CASTLEDB* row = GetCastleRuleDB(rule);
    // The development marker never shows more than the row's full time.
    int full = row ? row->upgradeMinutes * 60 : 0;
    if (full > 0 && s.developSecondsLeft > full) s.developSecondsLeft = full;
    AddCastleIcon(s.stageIndex, 3);
    // The level rises in the same second that takes the counter from 1 to 0, so a counter of 600
    // needs 600 calls.
    s.developSecondsLeft -= 1;
    if (s.developSecondsLeft > 0) return;

    s.developSecondsLeft = 0;
    s.level += 1;
    if (g.gameState == GAME_STATE_MAP) {
        WorldToast("개발이 완료되었습니다.");
        RemoveCastleIcon(s.stageIndex);
        M_AddFX("ccbi/fx_starlight.ccbi", s.x, s.y);
        if (Castle* node = GetCastleByStageIndex(s.stageIndex)) UpdateCastle(node, s.x, s.y);
    }
    CloseCastleMenu();
    // A finished development is progress the player must not lose to a crash.
    Save();
}

// One second of siege adds one damage: with a maximum of 100 and 40 damage already taken, the
// territory falls on the 60th call. An unknown kind has a maximum of 0 and falls on the first.
void DoCastleRule_Attacked(CastleRule* rule) {
    _CASTLERULESTATE& s = rule->state;
    AddCastleIcon(s.stageIndex, 2);
    s.damage += 1;
    if (s.damage < GetCastleRuleMaxHitPoint(rule, s.level)) return;

    // The territory falls to the enemy.
    CloseCastleMenu();
    s.whos = WHOS_ENEMY;
    s.damage = 0;
    ClearTerritoryWork(s);
    RemoveCastleIcon(s.stageIndex);
    // The owner is passed in when a node is made, so an existing node is removed and made again
    // after whos has changed. Without a node there is nothing to replace.
    if (GetCastleByStageIndex(s.stageIndex)) {
        RemoveCastleByStageIndex(s.stageIndex);
        AddCastle(s.whos, s.uniqID, s.level, s.stageIndex, s.x, s.y, 0.3f);
    }
    M_AddFX("ccbi/fx_explosion.ccbi", s.x, s.y);
    MLog1("DoCastleRule_Attacked: stage %d fell", s.stageIndex);
    WorldTalk(M_GetLocalString("성이 적에게 함락되었습니다!!"));
}

// Can be run repeatedly: a reward is handed over only while the player lacks it, and the notice
// goes out only with a handover.
void UpdateStageReward() {
    for (auto& rule : __castleRuleArray) {
        if (rule->state.whos == WHOS_ENEMY) continue;
        _STAGEREWARDDB* reward = GetCastleRewardDB(rule->state.stageIndex);
        if (!reward) continue;
        if (std::strcmp(reward->rewardType, "unit") == 0) {
            if (!IsUnitCardInMyCardDeck(reward->rewardID)) {
                InsertUnitCardInMyCardDeck(reward->rewardID, 1);
                SendWorldNotice(WORLD_UNIT_CARD, "stage reward", reward->rewardID);
            }
        } else if (!IsMyItem(reward->rewardID)) {
            InsertMyItem(reward->rewardID, 0);
            SendWorldNotice(WORLD_ITEM, "stage reward", reward->rewardID);
        }
    }
}

// The territory block.

namespace {

enum class BlockUse { Saved, NewGame };

// Reads the whole block into `out`; false when it is cut short or damaged.
bool ReadCastleRuleBlock(StoredReader& in, BlockUse use, std::vector<std::unique_ptr<CastleRule>>* out,
                         const char* where) {
    return ReadRecordBlock(in, kMaxCastleRules, kCastleRuleStateSize, where, "territory",
                           [&](const uint8_t* bytes, size_t length) {
                               auto rule = std::make_unique<CastleRule>();
                               _CASTLERULESTATE& s = rule->state;
                               if (use == BlockUse::NewGame) {
                                   // Stopping at 60 bytes leaves the queue, timers, siege mark and
                                   // damage at the constructor's zeros, even if the map data holds
                                   // more.
                                   DecodeCastleRuleState(bytes, std::min(length, kCastleRuleMapBytes), &s);
                                   s.whos = s.stageIndex == kHomeStageIndex ? WHOS_PLAYER : WHOS_ENEMY;
                                   s.level = 1;
                               } else {
                                   DecodeCastleRuleState(bytes, length, &s);
                                   if (s.whos != WHOS_PLAYER && s.whos != WHOS_ENEMY) {
                                       MLog1(">> Fail! %s : territory %d has unknown owner %d, given to the enemy",
                                             where, s.stageIndex, s.whos);
                                       s.whos = WHOS_ENEMY;
                                   }
                               }
                               out->push_back(std::move(rule));
                           });
}

bool LoadCastleRuleBlock(StoredReader& in, BlockUse use, const char* where) {
    // Decoded apart from the live array, so a damaged block leaves the current territories alone.
    // The move then destroys the old records, and FixUniqStageIndex has to follow it because it
    // works on the live array.
    std::vector<std::unique_ptr<CastleRule>> loaded;
    if (!ReadCastleRuleBlock(in, use, &loaded, where)) return false;
    __castleRuleArray = std::move(loaded);
    FixUniqStageIndex();
    return true;
}

}  // namespace

void WriteCastleRuleBlock(StoredWriter& out) {
    WriteRecordBlock(out, GetCastleRuleCount(), kCastleRuleStateSize, [](int i, uint8_t* bytes) {
        EncodeCastleRuleState(__castleRuleArray[static_cast<size_t>(i)]->state, bytes);
    });
}

// Indexes in the list may still be duplicates. The caller moves the list into the array and then
// calls FixUniqStageIndex, as ReadEconomySection does.
bool ReadSavedCastleRuleBlock(StoredReader& in, std::vector<std::unique_ptr<CastleRule>>* out) {
    return ReadCastleRuleBlock(in, BlockUse::Saved, out, "LoadCastleRule");
}

void SaveCastleRule(long file) {
    SCFileWriter out(file);
    WriteCastleRuleBlock(out);
}

bool LoadCastleRule(long file) {
    SCFileReader in(file);
    return LoadCastleRuleBlock(in, BlockUse::Saved, "LoadCastleRule");
}

bool LoadCastleRuleRes(long resource) {
    ResFileReader in(resource);
    return LoadCastleRuleBlock(in, BlockUse::Saved, "LoadCastleRuleRes");
}

bool LoadCastleStageFromFile(long file) {
    SCFileReader in(file);
    return LoadCastleRuleBlock(in, BlockUse::NewGame, "LoadCastleStageFromFile");
}

bool LoadCastleStageFromRes(long resource) {
    ResFileReader in(resource);
    return LoadCastleRuleBlock(in, BlockUse::NewGame, "LoadCastleStageFromRes");
}

bool LoadCastleStageBlock(StoredReader& in) { return LoadCastleRuleBlock(in, BlockUse::NewGame, "LoadCastleStage"); }

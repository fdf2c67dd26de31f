/*
 * Holds the player's stocks and runs the second-by-second economy of the territories. The counters
 * lie in eco XORed with a key chosen at run time, so they are reached through Get and Set, and
 * InitEconomy or a load has to come before the first read. Each second the territories are walked,
 * each of the player's does at most one job besides food, and the food limit is recomputed; then
 * enemy armies act if the map is open. A save holds plain values followed by the territory block,
 * and loading replaces both or neither.
 */
#include "world/economy.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstring>
#include <random>

#include "core/game_state.h"
#include "core/pending_services.h"
#include "framework/local_text.h"
#include "framework/log.h"
#include "presentation/play_log.h"
#include "world/castle_rule.h"
#include "world/enemy_army.h"
#include "world/le_bytes.h"
#include "world/production.h"
#include "world/stored_stream.h"
#include "world/world_notice.h"

EcoRecord eco;

namespace {

enum EcoField { F_PLAYLEVEL, F_SCORE, F_GOLD, F_FOOD, F_CRYSTAL, F_MAXFOOD, F_MILITARY };

// Picked once and kept for the whole process: a new key would turn the values already stored into
// other numbers.
uint32_t RunKey() {
    static const uint32_t key = [] {
        std::random_device device;
        uint32_t k = device();
        return k ? k : 0x5A17C3E9u;
    }();
    return key;
}

// Each field has its own mask, so equal values do not look equal in memory.
uint32_t Mask(int field) { return RunKey() ^ (0x9E3779B9u * static_cast<uint32_t>(field + 1)); }

uint32_t* Slot(int field) {
    switch (field) {
        case F_PLAYLEVEL: return &eco.playLevel;
        case F_SCORE: return &eco.score;
        case F_GOLD: return &eco.gold;
        case F_FOOD: return &eco.food;
        case F_CRYSTAL: return &eco.crystal;
        case F_MAXFOOD: return &eco.maxFood;
        default: return &eco.military;
    }
}

// XOR with the same mask twice gives the value back. Raw zero bits read as the mask, not as 0, so
// ZeroEco has to write its zeros through Set.
int Get(int field) { return static_cast<int32_t>(*Slot(field) ^ Mask(field)); }
void Set(int field, int v) { *Slot(field) = static_cast<uint32_t>(v) ^ Mask(field); }

uint8_t TaxMask() { return static_cast<uint8_t>(RunKey() >> 24); }

// Callers add in long long, so the sum cannot wrap: gold at INT_MAX plus 100 stays at INT_MAX, and
// 30 less 50 gives 0.
int Clamp(long long v, long long lo, long long hi) { return static_cast<int>(std::min(std::max(v, lo), hi)); }

void ZeroEco() {
    for (int f = F_PLAYLEVEL; f <= F_MILITARY; f++) Set(f, 0);
    eco.taxDue = TaxMask();
}

}  // namespace

int GetScore() { return Get(F_SCORE); }
void SetScore(int v) { Set(F_SCORE, v); }
void IncreaseScore(int d) { Set(F_SCORE, Clamp(static_cast<long long>(GetScore()) + d, 0, kMaxScore)); }

int GetGold() { return Get(F_GOLD); }
void SetGold(int v) { Set(F_GOLD, v); }
void IncreaseGold(int d, bool) { Set(F_GOLD, Clamp(static_cast<long long>(GetGold()) + d, 0, INT_MAX)); }

int GetFood() { return Get(F_FOOD); }
void SetFood(int v) { Set(F_FOOD, v); }
// The cap refuses a gain when the store is already full but does not trim one: food 95 of 100 plus
// 20 gives 115.
void IncreaseFood(int d, bool capped) {
    if (capped && d > 0 && GetFood() >= GetMaxFood()) return;
    Set(F_FOOD, Clamp(static_cast<long long>(GetFood()) + d, 0, INT_MAX));
}

int GetMaxFood() { return Get(F_MAXFOOD); }
void SetMaxFood(int v) { Set(F_MAXFOOD, v); }

int GetCristal() { return Get(F_CRYSTAL); }
void SetCristal(int v) { Set(F_CRYSTAL, v); }
void IncreaseCristal(int d) { Set(F_CRYSTAL, Clamp(static_cast<long long>(GetCristal()) + d, 0, INT_MAX)); }

int GetMilitary() {
    int v = Get(F_MILITARY);
    if (v >= 1) return v;
    Set(F_MILITARY, 5);
    return 5;
}
void SetMilitary(int v) { Set(F_MILITARY, v); }
void IncreaseMilitary(int d) {
    int v = Clamp(static_cast<long long>(Get(F_MILITARY)) + d, INT_MIN, INT_MAX);
    // 5 is the floor after a change, so the 3 that InitEconomy adds to 0 gives 5.
    Set(F_MILITARY, v <= 4 ? 5 : v);
}

int GetPlayLevel() { return Get(F_PLAYLEVEL); }
void SetPlayLevel(int v) { Set(F_PLAYLEVEL, v); }

int GetTaxDue() { return static_cast<uint8_t>(eco.taxDue ^ TaxMask()); }
void SetTaxDue(int due) { eco.taxDue = static_cast<uint8_t>(due) ^ TaxMask(); }

void EncodeEcoStored(uint8_t out[kEcoStoredSize]) {
    le::Writer w(out, kEcoStoredSize);
    // Written unmasked, because the key is drawn anew in each run.
    for (int f = F_PLAYLEVEL; f <= F_MILITARY; f++) w.i32(Get(f));
    uint8_t tail[4] = {static_cast<uint8_t>(GetTaxDue()), 0, 0, 0};
    w.bytes(tail, 4);
}

// Play level, food limit and military are taken as stored: the limit is recomputed by the next
// economy pass, and GetMilitary replaces values below 1.
void DecodeEcoStored(const uint8_t in[kEcoStoredSize]) {
    le::Reader r(in, kEcoStoredSize);
    for (int f = F_PLAYLEVEL; f <= F_MILITARY; f++) Set(f, r.i32());
    uint8_t tail[4];
    r.bytes(tail, 4);
    SetTaxDue(tail[0]);
    // A damaged file must not bring values the rules never make.
    SetScore(Clamp(GetScore(), 0, kMaxScore));
    SetGold(std::max(0, GetGold()));
    SetFood(std::max(0, GetFood()));
    SetCristal(std::max(0, GetCristal()));
}

void InitEconomy() {
    ZeroEco();
    IncreaseGold(100, false);
    // The food limit is still 0 here, so a capped call would find the store full and add nothing.
    IncreaseFood(50, false);
    IncreaseCristal(10);
    IncreaseMilitary(3);
    SendPlayLog("습득", 0, 100, 50, 10, 0, 0, "초기값", "!");
    // Empties the territory array, so a new game's territories have to be loaded after this.
    InitCastleRule();
}

void LoadEconomyResAll() { InitEconomy(); }

void UpdateResourceAll() {
    int sum = 0;
    for (auto& rule : __castleRuleArray) {
        if (rule->state.whos != WHOS_PLAYER) {
            rule->state.attackedBy = 0;
            continue;
        }
        _CASTLEDB* row = GetCastleRuleDB(rule.get());
        if (row && row->warehouse > 0) sum += row->warehouse;
    }
    SetMaxFood(sum + g.extraMaxFood);
}

namespace {

// Food comes in only while a battle is being fought.
void DeliverFood(CastleRule* rule, const _CASTLEDB* row) {
    if (!(g.gameState == GAME_STATE_PLAY && g.battleState == 3)) return;
    if (!row || row->foodGain <= 0) return;
    _PRODUCTSLOT& timing = rule->state.foodHarvest;
    // Amount and time are fixed when a round starts, so a level gained midway counts from the next
    // round. With 10 seconds and a gain of 5, the tenth call adds 5.
    if (timing.elapsed == 0) {
        timing.amount = row->foodGain;
        timing.total = row->foodSeconds;
    }
    timing.elapsed += 1;
    // With a full store the timer waits and the food comes as soon as there is room.
    if (timing.elapsed >= timing.total && GetFood() < GetMaxFood()) {
        IncreaseFood(timing.amount, true);
        timing.elapsed = 0;
    }
}

}  // namespace

void ProductResourceAllForSec() {
    const bool taxDue = GetTaxDue() != 0;
    // Tax stays due until the map is open, and the sum starts afresh each second: three seconds
    // elsewhere at 200 gold each still pay 200, not 600.
    if (taxDue) g.pendingGold = 0;
    int sum = 0;
    for (size_t i = 0; i < __castleRuleArray.size(); i++) {
        CastleRule* rule = __castleRuleArray[i].get();
        _CASTLERULESTATE& s = rule->state;
        if (s.whos != WHOS_PLAYER) {
            s.attackedBy = 0;
            continue;
        }
        _CASTLEDB* row = GetCastleRuleDB(rule);
        if (row && row->warehouse > 0) sum += row->warehouse;
        DeliverFood(rule, row);

        // The order of the branches is the priority: siege, repair, development, queue, tax. A
        // territory with 40 damage repairs for 40 seconds while its other work waits and it pays
        // no tax. A siege off the map adds no damage but still holds up the rest.
        if (s.attackedBy > 0) {
            if (g.gameState == GAME_STATE_MAP) DoCastleRule_Attacked(rule);
        } else if (s.damage > 0) {
            s.damage -= 1;
            AddCastleIcon(s.stageIndex, 4);
        } else if (s.developSecondsLeft > 0) {
            DoCastleRule_Develop(rule);
        } else if (s.productSlots[0].slotID != 0) {
            DoProductSlotSec(rule);
        } else if (taxDue && row && row->goldGain > 0) {
            g.pendingGold += row->goldGain;
            AddCastleIcon_ShowCost(GetCastleByStageIndex(s.stageIndex), row->goldGain, 0);
        }
    }
    if (taxDue && g.gameState == GAME_STATE_MAP) {
        IncreaseGold(g.pendingGold, false);
        char text[512];
        std::snprintf(text, sizeof text,
                      M_GetLocalString("세금이 들어왔습니다. 총 합계 %d 골드입니다. 세금을 늘리려면 마을, 시장을 "
                                       "업그레이드 하세요."),
                      g.pendingGold);
        WorldTalk(text);
        g.pendingGold = 0;
        SetTaxDue(0);
    }
    SetMaxFood(sum + g.extraMaxFood);
}

void DoEconomySec() {
    ProductResourceAllForSec();
    if (g.gameState == GAME_STATE_MAP) AIEnemyArmyForSec();
}

void NextTurn() {}
void InitTurn() {}

void WriteEconomySection(StoredWriter& out) {
    uint8_t stored[kEcoStoredSize];
    EncodeEcoStored(stored);
    out.writeInt(kEcoStoredSize);
    out.write(stored, kEcoStoredSize);
    WriteCastleRuleBlock(out);
}

bool ReadEconomySection(StoredReader& in) {
    int32_t length = 0;
    if (!in.readInt(&length) || length < 0) {
        MLog(">> Fail! LoadEconomy : no economy record");
        return false;
    }
    uint8_t stored[kEcoStoredSize] = {};
    // A shorter record leaves zeros in the missing fields. A longer one is read up to the known
    // size and its rest skipped, so the reader stands at the territory block.
    size_t take = std::min<size_t>(static_cast<size_t>(length), kEcoStoredSize);
    if (!in.read(stored, take)) {
        MLog(">> Fail! LoadEconomy : economy record cut short");
        return false;
    }
    if (length > kEcoStoredSize) {
        MLog1(">> Fail! LoadEconomy : economy record of %d bytes, above %d", length, kEcoStoredSize);
        if (!in.skip(static_cast<size_t>(length - kEcoStoredSize))) return false;
    }
    std::vector<std::unique_ptr<CastleRule>> territories;
    // The last step that can fail. Up to here only locals were filled, so a failed load leaves
    // stocks and territories as they were.
    if (!ReadSavedCastleRuleBlock(in, &territories)) return false;

    DecodeEcoStored(stored);
    __castleRuleArray = std::move(territories);
    FixUniqStageIndex();
    return true;
}

void SaveEconomy(long file) {
    SCFileWriter out(file);
    WriteEconomySection(out);
}

bool LoadEconomy(long file) {
    SCFileReader in(file);
    return ReadEconomySection(in);
}

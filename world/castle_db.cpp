/*
 * Copies two game tables into fixed arrays and answers lookups by scanning them. Loading zeroes an
 * array, then puts each usable table line into the first free row, so filled rows stand at the
 * front in table order. A territory lookup goes from the stage index to the live territory record,
 * and from that record's kind and level to a row. Returned pointers lead into the static arrays,
 * so a reload changes what they show.
 */
#include "world/castle_db.h"

#include <cstring>

#include "battle/field/define_words.h"
#include "core/game_state.h"
#include "core/pending_services.h"
#include "framework/log.h"
#include "framework/table.h"
#include "world/castle_rule.h"

_CASTLEDB __stCastleDB[kCastleDBSize];
_STAGEREWARDDB __CastleRewardDB[kCastleDBSize];
int __CaslteDBCnt = 0;
int __CaslteRewardDBCnt = 0;

namespace {

// An empty name marks a free row, so a row filled without a name would be handed out again for the
// next line.
_CASTLEDB* FirstFreeCastleDB() {
    for (_CASTLEDB& row : __stCastleDB) {
        if (row.name[0] == '\0') return &row;
    }
    return nullptr;
}

_STAGEREWARDDB* FirstFreeRewardDB() {
    for (_STAGEREWARDDB& row : __CastleRewardDB) {
        if (row.stageIndex == 0) return &row;
    }
    return nullptr;
}

}  // namespace

void FillCastleDBFromTable(_CASTLEDB* r, int line) {
    CopyTableStr(line, 0, r->name, sizeof r->name);
    r->uniqID = GetTableInt(line, 1);
    r->level = GetTableInt(line, 2);
    CopyTableStr(line, 3, r->ccbiName, sizeof r->ccbiName);
    r->kindName = GetDefineInt(GetTableStr(line, 4));
    r->castleClass = GetDefineInt(GetTableStr(line, 5));
    r->upgradeGold = GetTableInt(line, 6);
    r->upgradeCrystal = GetTableInt(line, 7);
    r->upgradeMinutes = GetTableInt(line, 8);
    r->warehouse = GetTableInt(line, 9);
    r->foodSeconds = GetTableInt(line, 10);
    r->foodGain = GetTableInt(line, 11);
    r->goldSeconds = GetTableInt(line, 12);
    r->goldGain = GetTableInt(line, 13);
    r->maxHitPoint = GetTableInt(line, 14);
    r->attackMinutes = GetTableInt(line, 15);
    r->victoryCrystal = GetTableInt(line, 16);
    r->cellWidth = GetTableInt(line, 17);
    r->cellHeight = GetTableInt(line, 18);
    r->anchorX = GetTableFloat(line, 19);
    r->anchorY = GetTableFloat(line, 20);
    // The pairs start at column 21: i = 0 reads columns 21 and 22, i = 9 reads 39 and 40, which
    // puts the description at 41.
    for (int i = 0; i < kCastleTrainUnits; i++) {
        r->trainUnits[i].level = GetTableInt(line, 21 + 2 * i);
        r->trainUnits[i].unitID = GetTableInt(line, 22 + 2 * i);
    }
    CopyTableStr(line, 41, r->description, sizeof r->description);
}

void FillCastleRewardDBFromTable(_STAGEREWARDDB* r, int line) {
    r->stageIndex = GetTableInt(line, 0);
    CopyTableStr(line, 1, r->rewardType, sizeof r->rewardType);
    r->rewardID = GetTableInt(line, 2);
    CopyTableStr(line, 3, r->rewardText, sizeof r->rewardText);
}

void LoadCastleRewardDBAll() {
    std::memset(__CastleRewardDB, 0, sizeof __CastleRewardDB);
    __CaslteRewardDBCnt = 0;
    if (!LoadTableSCRes("data/DB_StageReward.scs")) {
        MLog("No Castle DB Data!!");
        return;
    }
    __CaslteRewardDBCnt = GetTableCol() - 1;
    for (int line = 1; line <= __CaslteRewardDBCnt; line++) {
        // A row for stage 0 would stay free; the file's final empty line is one.
        if (GetTableInt(line, 0) == 0) continue;
        _STAGEREWARDDB* row = FirstFreeRewardDB();
        if (!row) {
            MLog("!>ERROR: No more stUnitDB Size.");
            return;
        }
        FillCastleRewardDBFromTable(row, line);
    }
}

int LoadCastleDBAll() {
    // The table getters take no table handle, so the reward rows are copied out before the castle
    // table is loaded.
    LoadCastleRewardDBAll();
    std::memset(__stCastleDB, 0, sizeof __stCastleDB);
    __CaslteDBCnt = 0;
    if (!LoadTableSCRes("data/DB_Castle.scs")) {
        MLog("No Castle DB Data!!");
        return 0;
    }
    __CaslteDBCnt = GetTableCol() - 1;
    for (int line = 1; line <= __CaslteDBCnt; line++) {
        const char* name = GetTableStr(line, 0);
        if (!name || name[0] == '\0') continue;
        _CASTLEDB* row = FirstFreeCastleDB();
        if (!row) {
            MLog("!>ERROR: No more stUnitDB Size.");
            return 1;
        }
        FillCastleDBFromTable(row, line);
    }
    return 1;
}

int GetCastleDBCount() { return __CaslteDBCnt; }

_CASTLEDB* GetCastleDBByName(const char* name, int level) {
    // Free rows are zeroed, so an empty name asked for at level 0 would otherwise match one of
    // them.
    if (!name || name[0] == '\0') return nullptr;
    for (_CASTLEDB& row : __stCastleDB) {
        if (row.level == level && std::strcmp(row.name, name) == 0) return &row;
    }
    return nullptr;
}

_CASTLEDB* GetCastleDBByUniqID(int uniqID, int level) {
    for (_CASTLEDB& row : __stCastleDB) {
        if (row.name[0] != '\0' && row.uniqID == uniqID && row.level == level) return &row;
    }
    // Without a row for that level, table order decides: a kind with rows for levels 1 to 5, asked
    // for level 9, gives whichever of them stands first.
    for (_CASTLEDB& row : __stCastleDB) {
        if (row.name[0] != '\0' && row.uniqID == uniqID) return &row;
    }
    return nullptr;
}

_CASTLEDB* GetCastleDBByStageIndex(int stageIndex) {
    if (stageIndex == 0) stageIndex = 2;
    CastleRule* rule = GetCastleRuleByStageIndex(stageIndex);
    if (!rule) return nullptr;
    return GetCastleDBByUniqID(rule->state.uniqID, rule->state.level);
}

_STAGEREWARDDB* GetCastleRewardDB(int stageIndex) {
    if (stageIndex == 0) return nullptr;
    for (_STAGEREWARDDB& row : __CastleRewardDB) {
        if (row.stageIndex == stageIndex) return &row;
    }
    return nullptr;
}

// The reward type picks where ownership is looked up: the card deck for "unit", the items for the
// rest. A stage without a reward row has nothing new to give.
bool IsNewReward(int stageIndex) {
    if (g.battleMode != 0) return false;
    _STAGEREWARDDB* reward = GetCastleRewardDB(stageIndex);
    if (!reward) return false;
    if (std::strcmp(reward->rewardType, "unit") == 0) return !IsUnitCardInMyCardDeck(reward->rewardID);
    return !IsMyItem(reward->rewardID);
}

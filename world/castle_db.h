#pragma once
// The castle database (one row per territory kind and level, plus the stage-field
// objects at level 0) and the stage reward database.
#include <cstdint>

constexpr int kCastleDBSize = 200;
constexpr int kCastleTrainUnits = 10;

// Castle classes (define words of the castle table's class column).
enum {
    CASTLE_CLASS_TOWER = 5,
    CASTLE_CLASS_WALL = 6,
    CASTLE_CLASS_WALLSIDE = 7,
    CASTLE_CLASS_GATE = 8,
    CASTLE_CLASS_BASE = 9,
    CASTLE_CLASS_TREE = 10,
    CASTLE_CLASS_WATER = 11,
    CASTLE_CLASS_CASTLE = 13,
    CASTLE_CLASS_FARM = 14,
    CASTLE_CLASS_CAMP = 15,
    CASTLE_CLASS_FORTRESS = 16,
    CASTLE_CLASS_VILLAGE = 17,
    CASTLE_CLASS_CITY = 18,
    CASTLE_CLASS_FACTORY = 19,
    CASTLE_CLASS_LABORATORY = 20,
    CASTLE_CLASS_NEST = 21,
};

struct _TRAINUNIT {
    int32_t level;   // minimum territory level
    int32_t unitID;
};

struct _CASTLEDB {
    char name[48];
    int32_t uniqID;
    int32_t level;
    char ccbiName[48];
    int32_t kindName;
    int32_t castleClass;
    int32_t upgradeGold;
    int32_t upgradeCrystal;
    int32_t upgradeMinutes;
    int32_t warehouse;
    int32_t foodSeconds;
    int32_t foodGain;
    int32_t goldSeconds;
    int32_t goldGain;
    int32_t maxHitPoint;
    int32_t attackMinutes;
    int32_t victoryCrystal;
    int32_t cellWidth;
    int32_t cellHeight;
    float anchorX;
    float anchorY;
    _TRAINUNIT trainUnits[kCastleTrainUnits];
    char description[128];
};

struct _STAGEREWARDDB {
    int32_t stageIndex;  // 0 marks a free row
    char rewardType[64]; // "unit", else an item
    int32_t rewardID;
    char rewardText[128];
};

extern _CASTLEDB __stCastleDB[kCastleDBSize];
extern _STAGEREWARDDB __CastleRewardDB[kCastleDBSize];
extern int __CaslteDBCnt;
extern int __CaslteRewardDBCnt;

// Loads the reward table, then the castle table. Returns 1 when the castle table
// was found: the world map cannot run without it.
int LoadCastleDBAll();
void LoadCastleRewardDBAll();

int GetCastleDBCount();
_CASTLEDB* GetCastleDBByName(const char* name, int level);
// Exact kind and level; else the kind's first row; null only for an unknown kind.
_CASTLEDB* GetCastleDBByUniqID(int uniqID, int level);
// The row of the territory's kind at its current level; 0 means the home (2).
_CASTLEDB* GetCastleDBByStageIndex(int stageIndex);
_STAGEREWARDDB* GetCastleRewardDB(int stageIndex);
// An ordinary stage battle whose reward the player does not own yet.
bool IsNewReward(int stageIndex);

// Fill one row from line `line` of the loaded table grid (exposed for tests).
void FillCastleDBFromTable(_CASTLEDB* row, int line);
void FillCastleRewardDBFromTable(_STAGEREWARDDB* row, int line);

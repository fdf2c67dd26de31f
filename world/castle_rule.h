#pragma once
// Territories: the ordered array of CastleRule records, their lookups, links,
// owners, stage indexes, development, siege second and stage rewards, and the
// territory block of the map data and save files.
#include <memory>
#include <vector>

#include "world/castle_db.h"
#include "world/castle_rule_state.h"

class Castle;

// One territory. Kept by __castleRuleArray; never drawn.
class CastleRule {
public:
    CastleRule();
    virtual ~CastleRule() = default;
    _CASTLERULESTATE state;
};

// Array order is creation order and the order of every per-territory pass.
extern std::vector<std::unique_ptr<CastleRule>> __castleRuleArray;

enum { WHOS_PLAYER = 1, WHOS_ENEMY = 2 };
constexpr int kHomeStageIndex = 2;

// Most territories a file may bring; more marks a damaged file.
constexpr int kMaxCastleRules = 1024;

void InitCastleRule();
void FreeCastleRule();
int GetCastleRuleCount();

CastleRule* GetCastleRuleByStageIndex(int stageIndex);
bool HaveStageIndex(int stageIndex, const CastleRule* except);
int GetUniqStageIndex();
void FixUniqStageIndex();
int GetCastleRuleLevel(int stageIndex);
int GetCastleRule_Total(int whos);

// The row of the territory's kind at its current level, or null.
_CASTLEDB* GetCastleRuleDB(const CastleRule* rule);
int GetCastleRuleMaxHitPoint(const CastleRule* rule, int level);
int GetCastleRuleGainFood(const CastleRule* rule, int level);
int GetCastleRuleWarehouse(const CastleRule* rule, int level);
int GetCastleRuleGainGold(const CastleRule* rule, int level);
int GetCastleRuleHitPoint(const CastleRule* rule);

bool IsResearchInCastleRule(int castleClass, int id);
bool IsMyCastleRuleClass(int castleClass);
bool CanTrainUnitInCastleRule(const CastleRule* rule, int unitID);

// Editor placement: a new territory with a fresh index; its node is made too.
CastleRule* InsertCastleRule(int uniqID, int level, float x, float y, float placeValue);
// Removes the last territory with that index.
void RemoveCastleRuleByStageIndex(int stageIndex);
// A node for every territory (the world map opens).
void AddCastleRuleAll();

// Toggles b in a's links: an existing entry is cleared, else the first empty
// entry takes it; with all 8 taken nothing changes.
void LinkCastleRuleOneSide(CastleRule* a, CastleRule* b);
// Both sides; linking twice unlinks.
void LinkCastleRuleByStageIndex(int a, int b);
// The player can reach it: it is the player's, or a link names a territory of
// the player's that is not besieged.
bool CanCastleRuleLinkFindByStageIndex(int stageIndex);

void ChangeStageWhos(int stageIndex, int whos);
bool UpgradeCastleRule(int stageIndex);
// One development second; completes the development at 0.
void DoCastleRule_Develop(CastleRule* rule);
void DoCastleRule_Attacked(CastleRule* rule);
void UpdateStageReward();

// The territory block: count, then per territory its length and record.
class StoredReader;
class StoredWriter;
void WriteCastleRuleBlock(StoredWriter& out);
// Reads a saved block whole into `out`; false when it is cut short or damaged
// (counts past the data, negative lengths). Longer records are cut to 2136
// bytes and unknown owners become the enemy.
bool ReadSavedCastleRuleBlock(StoredReader& in, std::vector<std::unique_ptr<CastleRule>>* out);
// The map data's block for a new game, replacing the array when it is whole.
bool LoadCastleStageBlock(StoredReader& in);

void SaveCastleRule(long file);
// Saved territories, used whole. Returns false when the block is cut short or
// damaged; the array is then left as it was.
bool LoadCastleRule(long file);
bool LoadCastleRuleRes(long resource);
// The map data's territories for a new game: all but index 2 the enemy's, all
// level 1, only the first 60 bytes used.
bool LoadCastleStageFromFile(long file);
bool LoadCastleStageFromRes(long resource);

#pragma once
// Enemy armies on the world map: the per-second enemy decision, army flags that
// march along map paths (or straight) and besiege, the effects of a won battle,
// and the army section of the save file.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace engine {
class Node;
}
class Castle;
class mappath;
class StoredReader;
class StoredWriter;

enum {
    FLAG_NEW = 0,
    FLAG_MARCH_STRAIGHT = 1,
    FLAG_MARCH_PATH = 2,
    FLAG_BESIEGING = 3,
    FLAG_SEEKING = 5,
    FLAG_FINISHED = 6,
};

// The stored state of an army flag (88 bytes).
struct _ATTACKTROOPFLAG {
    int32_t flagState;
    int32_t originStage;
    int32_t legFrom;
    int32_t targetStage;
    int32_t pathDirection;  // 0 along the path's point order, 1 against it
    int32_t pointIndex;     // last point reached; -1 before the first
    int32_t nextPoint;      // point being marched to
    int32_t reserved0;
    uint8_t reserved[48];
    float savedX;  // top-left map coordinates
    float savedY;
};
constexpr size_t kAttackTroopFlagSize = 88;
static_assert(sizeof(_ATTACKTROOPFLAG) == kAttackTroopFlagSize, "army record is 88 bytes");
static_assert(offsetof(_ATTACKTROOPFLAG, reserved) == 32, "reserved at 32");
static_assert(offsetof(_ATTACKTROOPFLAG, savedX) == 80, "savedX at 80");

void EncodeAttackTroopFlagState(const _ATTACKTROOPFLAG& state, uint8_t out[kAttackTroopFlagSize]);
void DecodeAttackTroopFlagState(const uint8_t* bytes, size_t length, _ATTACKTROOPFLAG* state);

// Most armies a file may bring; more marks a damaged file.
constexpr int kMaxAttackTroopFlags = 1024;
// A march to the next path point takes half a second per map point; a straight
// march a tenth of a second per point.
constexpr float kPathSecondsPerPoint = 0.5f;
constexpr float kStraightSecondsPerPoint = 0.1f;
constexpr float kLogicTickSeconds = 0.2f;
constexpr int kEnemyAttackMinScore = 100;

// One army. Its position is in top-left map coordinates; it moves by straight
// timed moves stepped with the world map's logic ticks.
class attackTroopflag {
public:
    attackTroopflag();
    virtual ~attackTroopflag() = default;
    float getX() const { return x; }
    float getY() const { return y; }
    void setPosition(float px, float py);
    // Moves in a straight line to (tx, ty) over `seconds`.
    void moveTo(float tx, float ty, float seconds);
    void stopMove() { moving = false; }
    // Advances the running move.
    void stepMove(float dt);

    _ATTACKTROOPFLAG state;
    float x = 0, y = 0;
    bool visible = true;
    bool moving = false;
    float moveFromX = 0, moveFromY = 0, moveToX = 0, moveToY = 0;
    float moveSeconds = 0, moveElapsed = 0;
    // Not stored.
    engine::Node* flagScene = nullptr;  // drawn by the world-map screen
    Castle* targetCastle = nullptr;
    mappath* path = nullptr;  // the leg's path, looked up again each tick
};

extern std::vector<std::unique_ptr<attackTroopflag>> __attackTroopFlagArray;

void InitAttackTroopFlagAll();
void FreeAttackTroopFlagAll();
void AIEnemyArmyForSec();
void DoEnemyCastleForSec();
void AddAttackTroopFlag(int originStage, int targetStage);
attackTroopflag* GetAttackTroopFlag(int originStage);
attackTroopflag* GetAttackTroopFlagFromStage(int originStage);
void SetAttackTroopFlag(attackTroopflag* flag, const _ATTACKTROOPFLAG* state);
void UpdateAttackTroopFlag();
// Every logic tick on the world map: advances the marches by one tick, then
// works each flag's state.
void RunTroopFlag();
void RemoveAttackTroopFlag(int stage);
void RemoveAttackTroopFlag(attackTroopflag* flag);
void RemoveAttackTroopFlagForVictory(int stage);
void SetVictory();
void SetDefeat();

void WriteArmySection(StoredWriter& out);
// Replaces the armies only when the whole section is there.
bool ReadArmySection(StoredReader& in);
void SaveAttackTroopFlag(long file);
bool LoadAttackTroopFlag(long file);

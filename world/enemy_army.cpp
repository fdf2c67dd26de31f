/*
 * Runs the enemy's campaign on the world map. Once a second, enemy territories count down a
 * preparation kept in their product slot 0, then add an army to the shared array. On each logic
 * tick RunTroopFlag moves the armies and works their states, from new through marching to
 * besieging, after which an army marches on or is removed. SetAttackTroopFlag plans each leg and
 * must run again after a load, since running moves are not stored. Battle victories remove armies
 * and lift sieges.
 */
#include "world/enemy_army.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "core/game_state.h"
#include "core/pending_services.h"
#include "framework/log.h"
#include "framework/platform/platform.h"
#include "world/castle_rule.h"
#include "world/economy.h"
#include "world/le_bytes.h"
#include "world/map_path.h"
#include "world/record_block.h"
#include "world/save_game.h"
#include "world/stored_stream.h"

// Owns the armies. A pointer to one stays valid while the vector grows, but not past that army's
// removal or a load.
std::vector<std::unique_ptr<attackTroopflag>> __attackTroopFlagArray;

void EncodeAttackTroopFlagState(const _ATTACKTROOPFLAG& s, uint8_t out[kAttackTroopFlagSize]) {
    le::Writer w(out, kAttackTroopFlagSize);
    w.i32(s.flagState);
    w.i32(s.originStage);
    w.i32(s.legFrom);
    w.i32(s.targetStage);
    w.i32(s.pathDirection);
    w.i32(s.pointIndex);
    w.i32(s.nextPoint);
    w.i32(s.reserved0);
    w.bytes(s.reserved, sizeof s.reserved);
    w.f32(s.savedX);
    w.f32(s.savedY);
}

void DecodeAttackTroopFlagState(const uint8_t* bytes, size_t length, _ATTACKTROOPFLAG* s) {
    uint8_t buf[kAttackTroopFlagSize];
    // Starting from the encoded present state lets a short record change only the fields it
    // covers: 32 bytes replace the eight leading integers and leave the reserved bytes and the
    // position alone.
    EncodeAttackTroopFlagState(*s, buf);
    if (length > kAttackTroopFlagSize) length = kAttackTroopFlagSize;
    if (bytes && length > 0) std::memcpy(buf, bytes, length);
    le::Reader r(buf, kAttackTroopFlagSize);
    s->flagState = r.i32();
    s->originStage = r.i32();
    s->legFrom = r.i32();
    s->targetStage = r.i32();
    s->pathDirection = r.i32();
    s->pointIndex = r.i32();
    s->nextPoint = r.i32();
    s->reserved0 = r.i32();
    r.bytes(s->reserved, sizeof s->reserved);
    s->savedX = r.f32();
    s->savedY = r.f32();
}

attackTroopflag::attackTroopflag() { std::memset(&state, 0, sizeof state); }

void attackTroopflag::setPosition(float px, float py) {
    x = px;
    y = py;
}

void attackTroopflag::moveTo(float tx, float ty, float seconds) {
    // A negative or non-finite duration becomes 0, so the next stepMove lands on the goal and no
    // NaN gets into the position.
    if (!std::isfinite(seconds) || seconds < 0) seconds = 0;
    moving = true;
    moveFromX = x;
    moveFromY = y;
    moveToX = tx;
    moveToY = ty;
    moveSeconds = seconds;
    moveElapsed = 0;
}

void attackTroopflag::stepMove(float dt) {
    if (!moving) return;
    moveElapsed += dt;
    if (moveSeconds <= 0 || moveElapsed >= moveSeconds) {
        // The end of a move lands exactly on its goal: arrival tests compare exactly.
        x = moveToX;
        y = moveToY;
        moving = false;
        return;
    }
    float t = moveElapsed / moveSeconds;
    x = moveFromX + (moveToX - moveFromX) * t;
    y = moveFromY + (moveToY - moveFromY) * t;
}

void InitAttackTroopFlagAll() { __attackTroopFlagArray.clear(); }

void FreeAttackTroopFlagAll() {
    __attackTroopFlagArray.clear();
    __attackTroopFlagArray.shrink_to_fit();
}

void AIEnemyArmyForSec() { DoEnemyCastleForSec(); }

namespace {

// A territory an army may march on: the player's, not besieged, not the home.
bool IsArmyTarget(int stage) {
    if (stage == 0 || stage == kHomeStageIndex) return false;
    CastleRule* rule = GetCastleRuleByStageIndex(stage);
    return rule && rule->state.whos == WHOS_PLAYER && rule->state.attackedBy == 0;
}

// An attackMinutes of 3 gives 180 seconds, or 90 when the target is a camp, fortress or city.
int PreparationSeconds(const _CASTLEDB* row, int target) {
    int total = row->attackMinutes * 60;
    _CASTLEDB* targetRow = GetCastleDBByStageIndex(target);
    int targetClass = targetRow ? targetRow->castleClass : 0;
    if (targetClass == CASTLE_CLASS_CAMP || targetClass == CASTLE_CLASS_FORTRESS || targetClass == CASTLE_CLASS_CITY)
        total /= 2;
    return total;
}

float Distance(float ax, float ay, float bx, float by) { return std::hypot(bx - ax, by - ay); }

// Gives the array's size when the flag is not found, so callers must compare before using the
// index.
size_t IndexOf(const attackTroopflag* flag) {
    for (size_t i = 0; i < __attackTroopFlagArray.size(); i++) {
        if (__attackTroopFlagArray[i].get() == flag) return i;
    }
    return __attackTroopFlagArray.size();
}

}  // namespace

// Slot 0 of an enemy territory is its preparation record: slotID names the target, elapsed and
// total hold the countdown. A slot with a nonzero slotType is left alone.
void DoEnemyCastleForSec() {
    if (GetScore() < kEnemyAttackMinScore) return;
    for (size_t i = 0; i < __castleRuleArray.size(); i++) {
        CastleRule* rule = __castleRuleArray[i].get();
        _CASTLERULESTATE& s = rule->state;
        _CASTLEDB* row = GetCastleRuleDB(rule);
        if (s.whos != WHOS_ENEMY || !row || row->attackMinutes <= 0) continue;
        _PRODUCTSLOT& prep = s.productSlots[0];
        if (prep.slotType != 0) continue;

        int target = prep.slotID;
        if (target != 0) {
            // A target that is no longer the player's (or no longer there) is dropped.
            CastleRule* named = GetCastleRuleByStageIndex(target);
            if (!named || named->state.whos == WHOS_ENEMY) {
                std::memset(&prep, 0, sizeof prep);
                target = 0;
            }
        } else {
            // All links are tried and the last suitable one wins. A target dropped above is
            // replaced only on the next call, because this branch needs a slot that was empty from
            // the start.
            for (int32_t link : s.links) {
                if (IsArmyTarget(link)) target = link;
            }
            prep.slotID = target;
        }
        // One army per territory at a time.
        if (GetAttackTroopFlag(s.stageIndex)) target = 0;
        if (target == 0 || target == kHomeStageIndex) continue;

        prep.elapsed = std::max(0, prep.elapsed);
        // Worked out anew on each call; with a total of 90, the army leaves on the 90th counted
        // second.
        prep.total = PreparationSeconds(row, target);
        prep.elapsed += 1;
        if (prep.elapsed >= prep.total) {
            AddAttackTroopFlag(s.stageIndex, target);
            std::memset(&prep, 0, sizeof prep);
        }
    }
}

// The army gets its first leg on the next RunTroopFlag. An army already out from this origin is
// not checked for here; DoEnemyCastleForSec does that first.
void AddAttackTroopFlag(int originStage, int targetStage) {
    if (targetStage == 0) return;
    auto flag = std::make_unique<attackTroopflag>();
    flag->state.targetStage = targetStage;
    flag->state.originStage = originStage;
    flag->state.legFrom = originStage;
    flag->state.pointIndex = -1;
    flag->state.nextPoint = -1;
    flag->state.flagState = FLAG_NEW;
    if (CastleRule* origin = GetCastleRuleByStageIndex(originStage)) flag->setPosition(origin->state.x, origin->state.y);
    MLog1("AddAttackTroopFlag: %d -> %d", originStage, targetStage);
    __attackTroopFlagArray.push_back(std::move(flag));
}

attackTroopflag* GetAttackTroopFlag(int originStage) {
    for (auto& flag : __attackTroopFlagArray) {
        if (flag->state.originStage == originStage) return flag.get();
    }
    return nullptr;
}

attackTroopflag* GetAttackTroopFlagFromStage(int originStage) { return GetAttackTroopFlag(originStage); }

// Plans the next leg from where the army stands. A null state keeps the army's own; a given one is
// copied, but its savedX and savedY do not move the army. Outside the two marching states only
// targetCastle is refreshed, so a march needs a marching state set beforehand.
void SetAttackTroopFlag(attackTroopflag* flag, const _ATTACKTROOPFLAG* state) {
    if (!flag) return;
    if (state) flag->state = *state;
    _ATTACKTROOPFLAG& s = flag->state;
    flag->targetCastle = GetCastleByStageIndex(s.targetStage);
    if (s.flagState != FLAG_MARCH_STRAIGHT && s.flagState != FLAG_MARCH_PATH) return;

    CastleRule* target = GetCastleRuleByStageIndex(s.targetStage);
    if (!target) {
        s.flagState = FLAG_FINISHED;
        return;
    }
    const float targetX = target->state.x;
    const float targetY = target->state.y;
    mappath* path = GetMapPath(s.legFrom, s.targetStage);
    flag->path = path;
    if (!path) {
        // Without a path the army marches straight and is found by the straight test.
        s.flagState = FLAG_MARCH_STRAIGHT;
        // Time follows the distance still to go, so planning again in mid-march keeps the speed:
        // 50 map points take 5 seconds straight, or 25 at the path rate.
        flag->moveTo(targetX, targetY, Distance(flag->x, flag->y, targetX, targetY) * kStraightSecondsPerPoint);
        return;
    }
    const int count = MapPathUsablePoints(path->state);
    // A stored index outside the path (damaged or changed map data) restarts the leg.
    if (s.pointIndex < -1 || s.pointIndex >= count) s.pointIndex = -1;
    bool arrived;
    // One path serves both directions, and its starting point counts as reached. With 4 usable
    // points, a forward march aims at 1, 2, 3 and arrives when nextPoint is 4; a backward one aims
    // at 2, 1, 0 and arrives at -1. A path with fewer than two points arrives at once.
    if (path->state.fromStage == s.legFrom) {
        s.pathDirection = 0;
        if (s.pointIndex == -1) s.pointIndex = 0;
        s.nextPoint = s.pointIndex + 1;
        arrived = s.nextPoint >= count;
    } else {
        s.pathDirection = 1;
        if (s.pointIndex == -1) s.pointIndex = count - 1;
        s.nextPoint = s.pointIndex - 1;
        arrived = s.nextPoint < 0;
    }
    if (arrived) {
        // The last path point need not be the territory's own position, so the army is placed
        // there.
        flag->setPosition(targetX, targetY);
        s.flagState = FLAG_BESIEGING;
        flag->stopMove();
        return;
    }
    const _MAPPATHPOINT& p = path->state.points[s.nextPoint];
    flag->moveTo(p.x, p.y, Distance(flag->x, flag->y, p.x, p.y) * kPathSecondsPerPoint);
    s.flagState = FLAG_MARCH_PATH;
}

// Gives loaded armies the move that is not stored. Progress survives, because stopMove leaves the
// position alone and a valid pointIndex is kept.
void UpdateAttackTroopFlag() {
    for (auto& flag : __attackTroopFlagArray) {
        flag->stopMove();
        SetAttackTroopFlag(flag.get(), nullptr);
    }
}

void RunTroopFlag() {
    for (size_t i = 0; i < __attackTroopFlagArray.size();) {
        attackTroopflag* flag = __attackTroopFlagArray[i].get();
        // Moving first lets the tests below notice an arrival in the same tick.
        flag->stepMove(kLogicTickSeconds);
        _ATTACKTROOPFLAG& s = flag->state;
        s.savedX = flag->x;
        s.savedY = flag->y;
        CastleRule* target = GetCastleRuleByStageIndex(s.targetStage);

        switch (s.flagState) {
            case FLAG_NEW:
                // SetAttackTroopFlag plans nothing for FLAG_NEW, so the straight state is set
                // first; if a path exists, that call turns it into FLAG_MARCH_PATH or, on arrival,
                // a siege.
                s.flagState = FLAG_MARCH_STRAIGHT;
                s.pointIndex = -1;
                SetAttackTroopFlag(flag, nullptr);
                break;
            case FLAG_MARCH_STRAIGHT:
                if (!target) {
                    s.flagState = FLAG_FINISHED;
                } else if (flag->x == target->state.x && flag->y == target->state.y) {
                    s.flagState = FLAG_BESIEGING;
                    flag->stopMove();
                }
                break;
            case FLAG_MARCH_PATH: {
                // The map data may have been read anew since the leg started, which
                // frees the old paths: never trust the pointer kept from then.
                mappath* path = flag->path = GetMapPath(s.legFrom, s.targetStage);
                if (!path || s.nextPoint < 0 || s.nextPoint >= MapPathUsablePoints(path->state)) {
                    SetAttackTroopFlag(flag, nullptr);
                    break;
                }
                const _MAPPATHPOINT& p = path->state.points[s.nextPoint];
                if (flag->x == p.x && flag->y == p.y) {
                    // Recording the reached point first is what makes the planning advance: from
                    // index 1 going forward it aims at 2.
                    s.pointIndex = s.nextPoint;
                    flag->stopMove();
                    SetAttackTroopFlag(flag, nullptr);
                }
                break;
            }
            case FLAG_BESIEGING: {
                flag->visible = false;
                if (!target) {
                    s.flagState = FLAG_FINISHED;
                    break;
                }
                flag->targetCastle = GetCastleByStageIndex(s.targetStage);
                // Written again on each tick of the siege, which keeps IsArmyTarget from choosing
                // this territory. Lifting a siege therefore means removing the army too, or the
                // mark returns.
                target->state.attackedBy = s.originStage;
                if (CastleRule* from = GetCastleRuleByStageIndex(s.legFrom)) {
                    if (Castle* node = GetCastleByStageIndex(s.legFrom)) UpdateCastle(node, from->state.x, from->state.y);
                }
                if (target->state.whos == WHOS_ENEMY) {
                    // The target fell: march on to the next territory of the player's.
                    s.flagState = FLAG_SEEKING;
                    for (int32_t link : target->state.links) {
                        if (IsArmyTarget(link)) {
                            s.flagState = FLAG_NEW;
                            // Must come before targetStage is overwritten, or the leg would start
                            // at its own goal. originStage stays, so the territory that sent the
                            // army still cannot prepare another.
                            s.legFrom = s.targetStage;
                            s.reserved0 = 0;
                            s.targetStage = link;
                            flag->visible = true;
                            break;
                        }
                    }
                    if (s.flagState == FLAG_SEEKING) s.flagState = FLAG_FINISHED;
                }
                break;
            }
            // Takes FLAG_FINISHED and any value without its own case. After the erase the next
            // army sits at index i, so the increment is skipped; otherwise that army would miss a
            // tick.
            default:
                __attackTroopFlagArray.erase(__attackTroopFlagArray.begin() + static_cast<long>(i));
                continue;
        }
        i++;
    }
}

// Removes armies sent from the territory as well as those marching on it or besieging it.
void RemoveAttackTroopFlag(int stage) {
    auto& flags = __attackTroopFlagArray;
    flags.erase(std::remove_if(flags.begin(), flags.end(),
                               [stage](const std::unique_ptr<attackTroopflag>& f) {
                                   return f->state.originStage == stage || f->state.targetStage == stage;
                               }),
                flags.end());
}

void RemoveAttackTroopFlag(attackTroopflag* flag) {
    size_t i = IndexOf(flag);
    if (i < __attackTroopFlagArray.size())
        __attackTroopFlagArray.erase(__attackTroopFlagArray.begin() + static_cast<long>(i));
}

// Armies still marching towards the territory are kept; only its besiegers go.
void RemoveAttackTroopFlagForVictory(int stage) {
    auto& flags = __attackTroopFlagArray;
    flags.erase(std::remove_if(flags.begin(), flags.end(),
                               [stage](const std::unique_ptr<attackTroopflag>& f) {
                                   return f->state.flagState == FLAG_BESIEGING && f->state.targetStage == stage;
                               }),
                flags.end());
}

void SetVictory() {
    const int stage = g.stageIndex;
    CastleRule* rule = GetCastleRuleByStageIndex(stage);
    switch (g.battleMode) {
        case 0:
            ChangeStageWhos(stage, WHOS_PLAYER);
            break;
        case 1:
            if (rule) {
                // Armies go before the mark is cleared, since a besieger left in the array would
                // set attackedBy again on the next tick. This call removes by the besieger's
                // origin, the next one takes any other besieger.
                if (rule->state.attackedBy != 0) RemoveAttackTroopFlag(rule->state.attackedBy);
                RemoveAttackTroopFlagForVictory(stage);
                rule->state.attackedBy = 0;
                rule->state.damage = 0;
            }
            break;
        case 2:
            RemoveAttackTroopFlag(stage);
            // Also discards a preparation under way, so no army leaves on the old countdown.
            if (rule) std::memset(&rule->state.productSlots[0], 0, sizeof rule->state.productSlots[0]);
            break;
        default:
            break;
    }
    M_UpdateReview();
    SetTaxDue(1);
    // Saving comes last, after the territory, army and tax changes.
    Save();
}

void SetDefeat() { Save(); }

void WriteArmySection(StoredWriter& out) {
    WriteRecordBlock(out, static_cast<int>(__attackTroopFlagArray.size()), kAttackTroopFlagSize,
                     [](int i, uint8_t* bytes) {
                         EncodeAttackTroopFlagState(__attackTroopFlagArray[static_cast<size_t>(i)]->state, bytes);
                     });
}

bool ReadArmySection(StoredReader& in) {
    std::vector<std::unique_ptr<attackTroopflag>> loaded;
    bool whole = ReadRecordBlock(
        in, kMaxAttackTroopFlags, kAttackTroopFlagSize, "LoadAttackTroopFlag", "army",
        [&](const uint8_t* bytes, size_t length) {
            auto flag = std::make_unique<attackTroopflag>();
            DecodeAttackTroopFlagState(bytes, length, &flag->state);
            flag->setPosition(flag->state.savedX, flag->state.savedY);
            // A damaged position would never arrive anywhere: start from the origin.
            if (!std::isfinite(flag->x) || !std::isfinite(flag->y)) {
                CastleRule* origin = GetCastleRuleByStageIndex(flag->state.originStage);
                flag->setPosition(origin ? origin->state.x : 0.0f, origin ? origin->state.y : 0.0f);
            }
            loaded.push_back(std::move(flag));
        });
    if (!whole) return false;
    // The earlier armies are destroyed here. Loaded ones have no running move, so those on the
    // march stand still until their leg is planned again.
    __attackTroopFlagArray = std::move(loaded);
    return true;
}

void SaveAttackTroopFlag(long file) {
    SCFileWriter out(file);
    WriteArmySection(out);
}

bool LoadAttackTroopFlag(long file) {
    SCFileReader in(file);
    return ReadArmySection(in);
}

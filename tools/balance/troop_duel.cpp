/*
 * Simulates fights in fixed ticks along one line: the sides share a single gap, and soldiers have
 * places only within their own formation. MakeSide expands a setup into soldiers, then each tick
 * closes the gap, notes who can reach, lets soldiers swing and finally runs down the hit
 * cooldowns. RunDuel plays two sides until one is gone or time runs out, while RunSiege uses the
 * same swings against one passive body. There is no randomness, so equal input gives equal
 * results.
 */
#include "tools/balance/troop_duel.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "battle/units/damage_formula.h"

namespace {

// A struck soldier ignores hits for the rest of that tick and the next three. Strike sets 4 and
// CoolDown takes one off at the end of each tick, so the fifth tick can hurt again.
constexpr int kHitImmunityTicks = 4;
constexpr float kFormationStep = 16.0f;

// The row is borrowed and must outlive the fight. A dead soldier stays in the vector, so indices
// and the starting hit points remain valid.
struct Soldier {
    const _UNITDB* row = nullptr;
    float hp = 0;
    float fullHP = 0;
    float x = 0;  // across the front line
    float y = 0;  // depth behind the front
    int swingTicks = -1;  // ticks to the next hit; -1 while out of range
    int hitCooldown = 0;
    bool chargeHit = true;  // troops start rested, so their first hit is a charge
    bool alive() const { return hp > 0; }
};

struct Side {
    std::vector<Soldier> soldiers;
    const _UNITDB* flagRow = nullptr;
    float front = 0;     // distance advanced towards the other side
    // Set by the first impact and never cleared, so a side rides in at most once per duel.
    bool impactDone = false;

    // Includes the dead, which makes the reported share one of the starting strength.
    float fullHP() const {
        float sum = 0;
        for (const Soldier& s : soldiers) sum += s.fullHP;
        return sum;
    }
    float hpLeft() const {
        float sum = 0;
        for (const Soldier& s : soldiers) sum += std::max(0.0f, s.hp);
        return sum;
    }
    int aliveCount() const {
        int n = 0;
        for (const Soldier& s : soldiers) n += s.alive();
        return n;
    }
};

bool IsShooter(const _UNITDB* row) { return row->armorType == ARMOR_MISSILE; }
// Units whose reach is beyond a sword's length hit through a missile (its area test).
bool UsesMissile(const _UNITDB* row) { return row->attackRange > 48.0f; }
// The test on unused20 matters beyond damage: CycleTicks reads it as the seconds per attack, and
// soldiers failing here never reach that division.
bool DealsDamage(const _UNITDB* row) {
    return row->unused20 > 0 && row->attackType != ATTACK_HEAL && row->attackType != ATTACK_REST &&
           row->attack + row->attackBonus > 0;
}

// Lays the troops side by side and fills each row by row. The setup's row must not be null. With a
// footWidth of 4 a troop is 4 * 16 + 24 = 88 wide, so the second one starts at x = 88, and soldier
// 5 of a troop stands one column in (16) and one row back (16).
Side MakeSide(const DuelSide& sideSetup) {
    Side side;
    side.flagRow = sideSetup.row;
    const int columns = std::max(1, sideSetup.row->footWidth);
    const float troopWidth = columns * kFormationStep + 24.0f;
    for (int t = 0; t < sideSetup.troops; t++) {
        for (int i = 0; i < std::max(1, sideSetup.row->troopSize); i++) {
            Soldier s;
            // A siege troop is its engine and a crew of basic soldiers.
            s.row = (i > 0 && sideSetup.row->unitClass == UNIT_CLASS_SIEGE && sideSetup.crew) ? sideSetup.crew : sideSetup.row;
            // Taken from the soldier's own row, so crew members have their own hit points and not
            // the engine's.
            s.hp = s.fullHP = s.row->maxHP;
            s.x = t * troopWidth + (i % columns) * kFormationStep;
            s.y = (i / columns) * kFormationStep;
            side.soldiers.push_back(s);
        }
    }
    return side;
}

// How far the side's front wants to be from the enemy's: shooters and engines
// stop at their range, everybody else walks into contact.
float WantedGap(const Side& side) {
    // The flag's row decides for the whole side; a crew of swordsmen therefore halts with its
    // engine, out of its own reach.
    const _UNITDB* lead = side.flagRow;
    if (IsShooter(lead) || UsesMissile(lead)) return lead->attackRange;
    return 0.0f;
}

bool CanReach(const Soldier& s, float gap) {
    if (!DealsDamage(s.row)) return false;
    if (IsShooter(s.row)) return gap <= s.row->attackRange;
    // Besides its range, a missile user has a shortest distance. Nobody steps back in these
    // fights, so once the gap is below it the soldier stays idle.
    if (UsesMissile(s.row)) return gap <= s.row->attackRange && gap >= s.row->minAttackRange;
    // Contact is a gap near zero; the small margin absorbs rounding.
    return gap <= 0.5f;
}

HitAttacker AttackerOf(const _UNITDB* row, bool charging) {
    HitAttacker a;
    a.attack = row->attack;
    a.attackBonus = row->attackBonus;
    a.attackType = row->attackType;
    a.armorType = row->armorType;
    a.unitClass = row->unitClass;
    a.splashRadius = row->splashRadius;
    a.charging = charging;
    return a;
}

HitTarget TargetOf(const _UNITDB* row, bool attacking) {
    HitTarget t;
    t.armor = row->armor;
    t.holdArmor = row->holdArmor;
    t.frontArmor = row->frontArmor;
    t.armorType = row->armorType;
    t.unitClass = row->unitClass;
    t.attacking = attacking;
    return t;
}

void Strike(Soldier& target, float damage) {
    target.hp = std::max(0.0f, target.hp - damage);
    // The cooldown starts even when the damage is zero.
    target.hitCooldown = kHitImmunityTicks;
}

// One hit of `s` on the other side, with the area test of missiles.
void Hit(Soldier& s, int index, Side& enemy, const std::vector<bool>& enemyAttacking) {
    std::vector<int> alive;
    for (size_t i = 0; i < enemy.soldiers.size(); i++)
        if (enemy.soldiers[i].alive()) alive.push_back(static_cast<int>(i));
    if (alive.empty()) return;
    // Spreads the attackers over the living: soldier 7 against five survivors takes number 7 % 5 =
    // 2 of the list. The list is rebuilt for each hit, so those killed earlier in the tick are not
    // chosen again.
    const int targetIndex = alive[index % alive.size()];
    Soldier& target = enemy.soldiers[targetIndex];
    const HitAttacker attacker = AttackerOf(s.row, s.chargeHit);
    // The charge is spent on the first swing, even if the target is still immune and takes
    // nothing. The attacker values were copied before this, so the splash below keeps the charge.
    s.chargeHit = false;
    if (target.hitCooldown <= 0) {
        Strike(target, GetHitDamage(attacker, TargetOf(target.row, enemyAttacking[targetIndex]), HitSituation{}));
    }
    // The splash is worked out around the target even when the target itself was immune.
    if (!UsesMissile(s.row)) return;
    const int radius = static_cast<int>(s.row->splashRadius);
    int count = 0;
    for (int i : alive) {
        if (i == targetIndex) continue;
        Soldier& other = enemy.soldiers[i];
        const float d = std::hypot(other.x - target.x, other.y - target.y);
        // Distance is measured to the edge of the body, and immune soldiers don't use up an
        // arrow's count.
        if (d > radius + other.row->bodyRadius || other.hitCooldown > 0) continue;
        HitSituation at;
        at.distance = d;
        Strike(other, GetHitDamage(attacker, TargetOf(other.row, enemyAttacking[i]), at));
        count++;
        // For arrows the radius also limits the number of extra victims: a radius of 4 stops after
        // three besides the target.
        if (s.row->attackType == ATTACK_ARROW && count >= radius - 1) break;
    }
}

// A charging cavalry troop runs into the enemy's front row with its flag.
void Impact(Side& rider, Side& enemy, const std::vector<bool>& enemyAttacking) {
    if (rider.impactDone || rider.flagRow->unitClass != UNIT_CLASS_CAVALRY) return;
    rider.impactDone = true;
    // Always counts as charging, and leaves the soldiers' own chargeHit alone, so the first
    // regular swing is a charge as well.
    const HitAttacker attacker = AttackerOf(rider.flagRow, true);
    for (size_t i = 0; i < enemy.soldiers.size(); i++) {
        Soldier& s = enemy.soldiers[i];
        // Only the front row (y of 0) is struck. The cooldown this starts also shields it from the
        // swings of the same tick.
        if (!s.alive() || s.y > 0.5f || s.hitCooldown > 0) continue;
        Strike(s, GetHitDamage(attacker, TargetOf(s.row, enemyAttacking[i]), HitSituation{}));
    }
}

// At least one tick, so that a very short cycle can't drop to zero.
int CycleTicks(const _UNITDB* row) { return std::max(1, static_cast<int>(std::lround(row->unused20 / kDuelTick))); }

// The fraction is dropped, so speeds between two whole numbers walk alike.
int Speed(const _UNITDB* row) { return static_cast<int>(row->moveSpeed); }

void AttackersOf(const Side& side, float gap, std::vector<bool>& out) {
    out.assign(side.soldiers.size(), false);
    for (size_t i = 0; i < side.soldiers.size(); i++) out[i] = side.soldiers[i].alive() && CanReach(side.soldiers[i], gap);
}

void Swing(Side& side, float gap, Side& enemy, const std::vector<bool>& enemyAttacking) {
    for (size_t i = 0; i < side.soldiers.size(); i++) {
        Soldier& s = side.soldiers[i];
        if (!s.alive() || !CanReach(s, gap)) {
            // Losing reach resets the swing, and a new one has to begin from its half-way wait.
            s.swingTicks = -1;
            continue;
        }
        // The hit lands half-way through the first swing, then once per cycle.
        if (s.swingTicks < 0) s.swingTicks = CycleTicks(s.row) / 2;
        // With a cycle of 10 ticks the counter starts at 5, so the hit lands five ticks after
        // reach is gained. It is then set to 9, and the next hit follows exactly 10 ticks later.
        if (s.swingTicks-- > 0) continue;
        Hit(s, static_cast<int>(i), enemy, enemyAttacking);
        s.swingTicks = CycleTicks(s.row) - 1;
    }
}

void CoolDown(Side& side) {
    for (Soldier& s : side.soldiers)
        if (s.hitCooldown > 0) s.hitCooldown--;
}

}  // namespace

DuelResult RunDuel(const DuelSide& specA, const DuelSide& specB) {
    Side a = MakeSide(specA);
    Side b = MakeSide(specB);
    float gap = kDuelStartGap;
    float t = 0;
    std::vector<bool> attackingA, attackingB;
    while (t < kDuelTimeLimit && a.aliveCount() > 0 && b.aliveCount() > 0) {
        // Walk: each side closes the gap until it has what it wants.
        const float wantA = WantedGap(a), wantB = WantedGap(b);
        float step = 0;
        // Each side walks only while the gap exceeds its own wish, so against archers the
        // swordsmen alone close the last stretch.
        if (gap > wantA) step += Speed(a.flagRow) * 10.0f * kDuelTick;
        if (gap > wantB) step += Speed(b.flagRow) * 10.0f * kDuelTick;
        const float floor = std::min(wantA, wantB);
        // The smaller wish is the floor, which keeps a long step from overshooting and the gap
        // from going negative.
        if (step > 0) gap = std::max(floor, gap - step);

        // Both lists are taken before any blow of this tick, so neither side's posture depends on
        // who strikes first.
        AttackersOf(a, gap, attackingA);
        AttackersOf(b, gap, attackingB);
        if (gap <= 0.5f) {
            Impact(a, b, attackingB);
            Impact(b, a, attackingA);
        }
        // Side A goes first: a soldier of B killed here no longer swings in this tick.
        Swing(a, gap, b, attackingB);
        Swing(b, gap, a, attackingA);
        CoolDown(a);
        CoolDown(b);
        t += kDuelTick;
    }
    DuelResult r;
    r.seconds = t;
    r.soldiersLeftA = a.aliveCount();
    r.soldiersLeftB = b.aliveCount();
    // The lower bound of 1 prevents a division by zero for a side without hit points.
    r.hpLeftA = a.hpLeft() / std::max(1.0f, a.fullHP());
    r.hpLeftB = b.hpLeft() / std::max(1.0f, b.fullHP());
    // Exactly one side must survive; otherwise winner keeps its initial value.
    if (r.soldiersLeftA > 0 && r.soldiersLeftB == 0) r.winner = 1;
    if (r.soldiersLeftB > 0 && r.soldiersLeftA == 0) r.winner = 2;
    return r;
}

// Returns the seconds until the building falls, or -1 if it outlasts the time limit. The building
// is a made-up unit row that lives on this stack frame, which is enough because the target
// pointing to it is local too.
float RunSiege(const DuelSide& sideSetup, float hitPoints, int armor, int targetArmorType) {
    Side side = MakeSide(sideSetup);
    _UNITDB building{};
    building.armor = armor;
    building.armorType = targetArmorType;
    building.unitClass = UNIT_CLASS_DEFENSE;
    building.maxHP = hitPoints;
    building.bodyRadius = 36;
    building.troopSize = 1;
    building.footWidth = 1;
    Side target;
    target.flagRow = &building;
    Soldier body;
    body.row = &building;
    body.hp = body.fullHP = hitPoints;
    target.soldiers.push_back(body);

    float gap = kDuelStartGap;
    float t = 0;
    // The building never attacks, so its single entry stays false.
    std::vector<bool> none(1, false);
    while (t < kDuelTimeLimit && target.soldiers[0].alive()) {
        const float want = WantedGap(side);
        if (gap > want) gap = std::max(want, gap - Speed(side.flagRow) * 10.0f * kDuelTick);
        // Impact isn't called here, so cavalry gets only the charge of its first swing. The shared
        // cooldown limits the building to one hit per four ticks, however many soldiers swing.
        Swing(side, gap, target, none);
        CoolDown(target);
        t += kDuelTick;
    }
    return target.soldiers[0].alive() ? -1.0f : t;
}

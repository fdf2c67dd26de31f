/*
 * Prints two Markdown tables that estimate the campaign's pace: one row per battle, then one row
 * per chosen realm size. LoadStages joins the world map with each stage's field and fixes a
 * conquest order by walking links outwards from the home. The first table simulates the waves of
 * each battle and keeps the victory gold by realm size; the second reads that gold back, so the
 * tables must be built in this order. The unit and castle tables have to be loaded before the
 * call.
 */
#include "tools/balance/economy.h"

#include <algorithm>
#include <cstdio>
#include <map>
#include <queue>
#include <set>
#include <vector>

#include "battle/field/unit_db.h"
#include "engine/file_utils.h"
#include "framework/scramble.h"
#include "framework/table.h"
#include "tools/assetc/stage_field_file.h"
#include "tools/assetc/world_map_file.h"
#include "world/castle_db.h"

namespace {

// Must stay equal to kHomeStage in the world map source.
constexpr int kHome = 2;
// A won attack usually ends before its time runs out; the map between two
// battles (collecting, training, tapping) takes about a minute.
constexpr double kShareOfTimeUsed = 0.7;
// Added once to each battle's minutes, which also keeps the divisor of the gold per minute above
// zero.
constexpr double kMapMinutesPerBattle = 1.0;

// What the report needs of one territory. LoadStages fills it in two passes: distance stays 0
// until the walk from the home reaches the stage.
struct Stage {
    int stage = 0, kind = 0, distance = 0;
    std::vector<int> links;
    std::vector<int> waves;     // unit types of the wave entries (the first 10 plain troops)
    std::vector<int> presets;   // every troop standing on the field at the start
    int buildings = 0;
};

// Loads a packaged file and unscrambles it, leaving the decoding to the caller. A missing file
// returns false and leaves `out` untouched.
bool ReadPackaged(const std::string& name, std::vector<uint8_t>& out) {
    auto bytes = engine::FileUtils::instance().getFileData(name);
    if (!bytes) return false;
    out = std::move(*bytes);
    ScrambleBytes(out.data(), static_cast<int32_t>(out.size()), 0);
    return true;
}

// The enemy's level for a realm of `owned` territories (the wave rules).
int EnemyLevel(int owned) {
    // The bounds are inclusive: 10 territories still meet level 1, 11 meet level 2, 22 level 3 and
    // 33 level 4.
    if (owned <= 10) return 1;
    if (owned <= 21) return 2;
    if (owned <= 32) return 3;
    return 4;
}

// Longest wait between two waves, in seconds; it shrinks as the enemy's level rises.
int WaveGapCap(int level) { return level == 1 ? 45 : level == 2 ? 40 : level == 3 ? 35 : 30; }

// Enemy troops that arrive within `seconds` of a mode-0 fight with these entries,
// second by second as the wave rules send them (the 16-troop cap left out).
std::vector<int> WaveTroops(const std::vector<int>& entries, int level, int seconds) {
    std::vector<int> sent;
    if (entries.empty()) return sent;
    int waveIndex = 0, waveSec = 0, waveNextSec = 10;
    for (int t = 0; t < seconds; t++) {
        // The wait must be exceeded, not just reached. With the opening wait of 10 the first wave
        // leaves at t = 10, when waveSec becomes 11. At level 1 the next wait is min(35, 45) = 35,
        // so the second wave leaves at t = 46.
        if (++waveSec <= waveNextSec) continue;
        if (waveIndex >= static_cast<int>(entries.size())) waveIndex = 0;
        // Wave k sends the first k entries again, so three entries give 1, 2, 3 and then 1 troops.
        // The wrap above keeps waveIndex below the number of entries, so n never runs past the end
        // of the list.
        const int n = std::min(waveIndex + 1, 12);
        for (int i = 0; i < n; i++) sent.push_back(entries[i]);
        waveIndex++;
        waveSec = 0;
        // Bigger waves earn a longer wait until the cap: at level 4 even a single troop's 35 s is
        // cut to 30 s.
        waveNextSec = std::min(10 * n + 25, WaveGapCap(level));
    }
    return sent;
}

int VictoryGold(int gold) {
    if (gold > 2000) return (gold - 1000) / 4 + 2000;
    if (gold > 1000) return (gold - 1000) / 2 + 1000;
    return gold;
}

// Counts each soldier of the troop at the row's own hit points; a type without a row at this level
// adds nothing.
int TroopHitPoints(int type, int level) {
    const _UNITDB* row = GetUnitDB(type, level);
    return row ? static_cast<int>(row->troopSize * row->maxHP) : 0;
}

// Fails only when the world map itself is missing or can't be decoded. A stage whose field can't
// be read is kept with no troops, waves or buildings, so its links still carry the walk.
bool LoadStages(std::map<int, Stage>& stages, std::vector<int>& order) {
    std::vector<uint8_t> bytes;
    if (!ReadPackaged("data/map/worldmap.mdt", bytes)) return false;
    assetc::WorldMapFile map;
    std::string why;
    if (!assetc::DecodeWorldMap(bytes, map, why)) return false;
    for (const _CASTLERULESTATE& t : map.territories) {
        Stage s;
        s.stage = t.stageIndex;
        s.kind = t.uniqID;
        // Zero marks an unused link slot.
        for (int link : t.links)
            if (link) s.links.push_back(link);
        std::vector<uint8_t> field;
        assetc::StageFieldFile file;
        if (ReadPackaged("data/map/stagefield.m" + std::to_string(s.stage), field) &&
            assetc::DecodeStageField(field, file, why)) {
            for (const assetc::FieldObjectRecord& r : file.troops) {
                // Level 1 is enough here, as the row only tells buildings from troops.
                const _UNITDB* row = GetUnitDB(r.uniqID, 1);
                if (!row) continue;
                if (row->cardKind == CARD_BUILD) {
                    s.buildings++;
                    continue;
                }
                s.presets.push_back(r.uniqID);
                // The first ten troops in file order double as wave entries while also standing on
                // the field, so they are counted both as presets and as waves.
                if (s.waves.size() < 10) s.waves.push_back(r.uniqID);
            }
        }
        stages[s.stage] = s;
    }
    // Conquest order: nearest to the home first (links walked breadth first).
    std::set<int> seen{kHome};
    std::queue<int> next;
    next.push(kHome);
    while (!next.empty()) {
        const int at = next.front();
        next.pop();
        order.push_back(at);
        std::vector<int> links = stages[at].links;
        // Sorting makes the order repeatable: among equally near neighbours of a stage, the lowest
        // index is conquered first.
        std::sort(links.begin(), links.end());
        for (int link : links) {
            // A stage is marked as seen when it is queued, not when it is taken out, so two
            // neighbours can't queue it twice. Links to stages absent from the map are dropped
            // first.
            if (!stages.count(link) || !seen.insert(link).second) continue;
            stages[link].distance = stages[at].distance + 1;
            next.push(link);
        }
    }
    return true;
}

const _CASTLEDB* Row(int kind, int level) { return GetCastleDBByUniqID(kind, level); }

// Gold per minute of a city's first trade (item 110), read from the packaged
// item table with the game's table reader (there is no item loader to ask).
double FirstTradeGoldPerMinute() {
    // Cached between calls, with -1 meaning not read yet. It is set to 0 before the load, so a
    // missing table or item isn't looked up again for each realm size.
    static double perMinute = -1;
    if (perMinute >= 0) return perMinute;
    perMinute = 0;
    if (!LoadTableSCRes("data/DB_Item.scs")) return perMinute;
    for (int line = 1; line < GetTableCol(); line++) {
        if (GetTableInt(line, 1) != 110) continue;
        const int value = GetTableInt(line, 6), minutes = GetTableInt(line, 7), price = GetTableInt(line, 8);
        // The profit is what remains after the price: a value of 120 at a price of 60 over 30
        // minutes gives 2 gold per minute.
        if (minutes > 0) perMinute = static_cast<double>(value - price) / minutes;
        break;
    }
    return perMinute;
}

}  // namespace

int PrintEconomy(std::ostream& out) {
    std::map<int, Stage> stages;
    std::vector<int> order;
    if (!LoadStages(stages, order)) {
        out << "(no packaged world map)\n";
        return -1;
    }

    out << "The campaign in conquest order (nearest to the home first). Waves: the entries that repeat in an "
           "attack; time: the attack's limit (60 + 30 per entry); troops: the enemy troops a fight at that point "
           "meets in 70% of its time (presets and waves); enemy HP: their hit points at the enemy level of the "
           "realm size reached; gold: the victory's gold for killing them (after the cut above 1000).\n\n";
    out << "| # | stage | kind | links from home | waves | time s | troops | enemy HP | base HP | armour | walls | "
           "gold | crystals |\n|---|---|---|---|---|---|---|---|---|---|---|---|---|\n";
    std::map<int, int> rewardGoldAt;  // by realm size before the battle
    // order[0] is the home, which is never attacked. The position n is therefore also the number
    // of territories held before the battle, and so decides the enemy's level.
    for (size_t n = 1; n < order.size(); n++) {
        const Stage& s = stages[order[n]];
        const int level = EnemyLevel(static_cast<int>(n));
        // Ten wave entries give 60 + 300 = 360 s, of which 252 s are simulated.
        const int seconds = 60 + 30 * static_cast<int>(s.waves.size());
        std::vector<int> met = s.presets;
        const std::vector<int> waves = WaveTroops(s.waves, level, static_cast<int>(seconds * kShareOfTimeUsed));
        met.insert(met.end(), waves.begin(), waves.end());
        int hp = 0, gold = 0;
        for (int type : met) {
            hp += TroopHitPoints(type, level);
            const _UNITDB* row = GetUnitDB(type, level);
            // Only unit and king cards pay gold, half their cost rounded down for each troop;
            // other kinds still count towards the hit points.
            if (row && (row->cardKind == CARD_UNIT || row->cardKind == CARD_KING)) gold += row->goldCost / 2;
        }
        rewardGoldAt[static_cast<int>(n)] = VictoryGold(gold);
        const _CASTLEDB* row = Row(s.kind, 1);
        // The base's armour comes from the unit table, where castle kind k has type 200 + k, while
        // its hit points come from the castle table.
        const _UNITDB* base = GetUnitDB(200 + s.kind, 1);
        char line[256];
        std::snprintf(line, sizeof line, "| %zu | %d | %s | %d | %zu | %d | %zu | %d | %d | %d | %d | %d | %d |\n", n,
                      s.stage, row ? row->name : "?", s.distance, s.waves.size(), seconds, met.size(), hp,
                      row ? row->maxHitPoint : 0, base ? base->armor : 0, s.buildings, VictoryGold(gold),
                      row ? row->victoryCrystal : 0);
        out << line;
    }

    out << "\nIncome by realm size (the first territories of that order held). Taxes: gold of one victory's "
           "taxes, paid by every idle own territory (at level 1, and with every territory developed to level 3); "
           "food/min: food delivered per minute of fighting; store: the food capacity; gold/min: taxes and the "
           "next victory's gold over that battle's minutes plus one minute on the map; market: what the cities' "
           "first trade earns per minute on top.\n\n";
    out << "| realm | enemy level | taxes L1 | taxes L3 | food/min L1 | store L1 | store L3 | next battle gold | "
           "gold/min | market gold/min | attackers nearby |\n|---|---|---|---|---|---|---|---|---|---|---|\n";
    for (int realm : {1, 2, 4, 7, 11, 16, 22, 29, 33, 40}) {
        // The sizes rise, so the first one larger than the reachable map ends the table.
        if (realm > static_cast<int>(order.size())) break;
        int taxes1 = 0, taxes3 = 0, store1 = 0, store3 = 0, cities = 0;
        double food = 0;
        std::set<int> owned(order.begin(), order.begin() + realm);
        for (int stage : owned) {
            const Stage& s = stages[stage];
            const _CASTLEDB* r1 = Row(s.kind, 1);
            const _CASTLEDB* r3 = Row(s.kind, 3);
            if (!r1 || !r3) continue;
            // A negative gain or store counts as zero instead of lowering the realm's total.
            taxes1 += std::max(0, r1->goldGain);
            taxes3 += std::max(0, r3->goldGain);
            store1 += std::max(0, r1->warehouse);
            store3 += std::max(0, r3->warehouse);
            // Food arrives in lots: 5 food every 30 s counts as 10 per minute.
            if (r1->foodGain > 0 && r1->foodSeconds > 0) food += 60.0 * r1->foodGain / r1->foodSeconds;
            cities += r1->castleClass == CASTLE_CLASS_CITY;
        }
        // Enemy territories next to the realm that raise armies against it.
        std::set<int> attackers;
        for (int stage : owned) {
            // Links of the home are left out, so an enemy that borders only the home isn't
            // counted.
            if (stage == kHome) continue;
            for (int link : stages[stage].links) {
                const _CASTLEDB* r = owned.count(link) ? nullptr : Row(stages[link].kind, 1);
                // A set, because one enemy territory may border several of the realm's own and
                // must count once.
                if (r && r->attackMinutes > 0) attackers.insert(link);
            }
        }
        // With n territories held the next battle is order[n], the key used by the first table.
        // Once the whole order is held there is no next battle, and its gold is 0.
        const int next = realm < static_cast<int>(order.size()) ? rewardGoldAt[realm] : 0;
        double minutes = kMapMinutesPerBattle;
        // For ten wave entries this adds 360 * 0.7 / 60 = 4.2 minutes to the one on the map, 5.2
        // in all.
        if (realm < static_cast<int>(order.size()))
            minutes += (60 + 30 * static_cast<double>(stages[order[realm]].waves.size())) * kShareOfTimeUsed / 60;
        const double market = cities * FirstTradeGoldPerMinute();
        char line[256];
        std::snprintf(line, sizeof line, "| %d | %d | %d | %d | %.0f | %d | %d | %d | %.0f | %.0f | %zu |\n", realm,
                      EnemyLevel(realm), taxes1, taxes3, food, store1, store3, next, (taxes1 + next) / minutes, market,
                      attackers.size());
        out << line;
    }
    return 0;
}

#pragma once
// Shared set-up of the world tests: a fresh writable directory, small castle and
// unit databases written into the global arrays, and a notice recorder.
#include <string>
#include <utility>
#include <vector>

#include "world/castle_rule.h"
#include "world/world_notice.h"

class mappath;

// Castle kinds of the test database (kind id = class-like role below).
enum {
    KIND_CAPITAL = 1,   // class 13, levels 1..3
    KIND_FARM = 2,      // class 14
    KIND_FORTRESS = 3,  // class 16
    KIND_VILLAGE = 4,   // class 17
    KIND_FACTORY = 5,   // class 19
    KIND_NEST = 6,      // class 21
    KIND_CITY = 7,      // class 18
};
enum { UNIT_SOLDIER = 1, UNIT_ARCHER = 2 };

struct Notice {
    WorldNotice kind;
    std::string text;
    int value;
};

// Resets every world record to a new game over the test databases, in a fresh
// writable directory, and records the notices.
class WorldTest {
public:
    WorldTest();
    ~WorldTest();
    // Appends a territory as it would be after loading.
    CastleRule* addTerritory(int stageIndex, int kind, int whos, float x = 0, float y = 0, int level = 1);
    int count(WorldNotice kind, const std::string& text = "") const;
    std::string writable;
    std::vector<Notice> notices;
};

// Appends a map path from `from` to `to` through `points`.
mappath* AddTestPath(int from, int to, const std::vector<std::pair<float, float>>& points);

void FillTestCastleDB();
void FillTestUnitDB();
std::string MakeTempDir(const char* tag);
std::vector<unsigned char> ReadWholeFile(const std::string& path);
void WriteWholeFile(const std::string& path, const std::vector<unsigned char>& bytes);

/*
 * Tests saving and loading of a whole game and of the small play record. The fixture writes a
 * world map and loads it without a save to get the new-game state; Play then changes the state,
 * and snapshots taken before and after loading are compared. A load starts from the map data and
 * lays the saved sections over it, so damaged or cut files must fall back to new-game values.
 * Further tests cover a failed write, deletion of the save, and the actions that save by
 * themselves.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <cstring>

#include <sys/resource.h>

#include "core/game_state.h"
#include "engine/log.h"
#include "framework/sc_file.h"
#include "presentation/stage.h"
#include "world/economy.h"
#include "world/enemy_army.h"
#include "world/map_path.h"
#include "world/production.h"
#include "world/save_game.h"
#include "world_test_support.h"

namespace {

// A copy of the game state that outlives a reload. A new saved value has to be added here, in the
// comparison and in Take, or the tests will not notice its loss.
struct Snapshot {
    int gold, food, crystal, score, military, maxFood, playLevel, taxDue;
    std::vector<_CASTLERULESTATE> territories;
    std::vector<_ATTACKTROOPFLAG> armies;
    std::vector<_MAPPATHSTATE> paths;

    bool operator==(const Snapshot& o) const {
        // Records are compared byte by byte. The empty case is answered first because data() of an
        // empty vector may be null, which memcmp must not be given.
        auto sameBytes = [](const auto& a, const auto& b) {
            return a.size() == b.size() && (a.empty() || std::memcmp(a.data(), b.data(), a.size() * sizeof a[0]) == 0);
        };
        return gold == o.gold && food == o.food && crystal == o.crystal && score == o.score &&
               military == o.military && maxFood == o.maxFood && playLevel == o.playLevel && taxDue == o.taxDue &&
               sameBytes(territories, o.territories) && sameBytes(armies, o.armies) && sameBytes(paths, o.paths);
    }
};

Snapshot Take() {
    // Values are matched to the members by position, so the order has to follow the declaration;
    // two swapped ints would still compile.
    Snapshot s{GetGold(), GetFood(), GetCristal(), GetScore(), GetMilitary(), GetMaxFood(), GetPlayLevel(),
               GetTaxDue(), {}, {}, {}};
    for (auto& rule : __castleRuleArray) s.territories.push_back(rule->state);
    for (auto& flag : __attackTroopFlagArray) s.armies.push_back(flag->state);
    for (auto& path : __mapPathList) s.paths.push_back(path->state);
    return s;
}

class SaveGameTest : public ::testing::Test, public WorldTest {
protected:
    void SetUp() override {
        // The map data of a new game: home, two enemy territories, one path.
        CastleRule* home = addTerritory(2, KIND_CAPITAL, 1, 40, 40);
        CastleRule* farm = addTerritory(3, KIND_FARM, 2, 80, 40);
        CastleRule* fortress = addTerritory(1, KIND_FORTRESS, 2, 120, 60);
        LinkCastleRuleByStageIndex(2, 3);
        LinkCastleRuleByStageIndex(3, 1);
        AddTestPath(1, 3, {{120, 60}, {100, 50}, {80, 40}});
        // The map file has to exist before LoadGame, which finds no save at this point and builds
        // the new game from it.
        SaveCastleFile();
        (void)home;
        (void)farm;
        (void)fortress;
        LoadGame(0);
        newGame = Take();
    }

    // A game in progress that uses every field the save keeps.
    void Play() {
        SetGold(4321);
        SetFood(77);
        SetCristal(55);
        SetScore(1234);
        SetMilitary(9);
        SetPlayLevel(3);
        SetTaxDue(1);
        CastleRule* farm = GetCastleRuleByStageIndex(3);
        ChangeStageWhos(3, 1);
        farm->state.level = 2;
        farm->state.damage = 4;
        farm->state.productSlots[0] = {1, UNIT_SOLDIER, 3, 10, 8};
        farm->state.productSlots[1] = {1, UNIT_ARCHER, 0, 30, 6};
        farm->state.goldHarvest = {1, 0, 0, 0, 250};
        GetCastleRuleByStageIndex(2)->state.developSecondsLeft = 42;
        AddAttackTroopFlag(1, 3);
        // The first tick starts the leg and the next seven move the army along it, so the save
        // holds an army in the middle of its march and not one at rest.
        RunTroopFlag();
        for (int t = 0; t < 7; t++) RunTroopFlag();
    }

    Snapshot newGame;
};

}  // namespace

TEST_F(SaveGameTest, NewGameComesFromTheMapData) {
    ASSERT_EQ(newGame.territories.size(), 3u);
    EXPECT_EQ(newGame.territories[0].whos, 1);
    EXPECT_EQ(newGame.territories[1].whos, 2);
    EXPECT_EQ(newGame.paths.size(), 1u);
    EXPECT_EQ(newGame.gold, 100);
    EXPECT_FALSE(IsSaveFile());
}

TEST_F(SaveGameTest, EverySectionSurvivesSaveAndLoad) {
    Play();
    Snapshot played = Take();
    ASSERT_EQ(played.armies.size(), 1u);
    Save();
    ASSERT_TRUE(IsSaveFile());
    LoadGame(0);
    Snapshot loaded = Take();
    EXPECT_TRUE(loaded == played);
    // The loaded army resumes from its saved place.
    EXPECT_EQ(__attackTroopFlagArray[0]->getX(), played.armies[0].savedX);
}

// The file begins with the raw version block, followed by the length of the economy record as an
// integer. The loader depends on this order to recognise a save before it reads any further.
TEST_F(SaveGameTest, SaveWritesTheVersionBlockThenTheEconomy) {
    Save();
    int file = SCFileOpen(kSaveFileName, 0);
    ASSERT_GE(file, 0);
    char version[kVersionBlockSize];
    char expected[kVersionBlockSize];
    MakeVersionBlock(expected);
    ASSERT_EQ(SCFileRead(file, version, sizeof version), kVersionBlockSize);
    EXPECT_EQ(std::memcmp(version, expected, sizeof version), 0);
    EXPECT_EQ(SCFileReadInt(file), kEcoStoredSize);
    SCFileClose(file);
}

TEST_F(SaveGameTest, LoadingLogsTheTerritoryCountsAndWhatItFound) {
    std::vector<std::string> lines;
    // The sink refers to the local vector, so it has to be removed before the test returns.
    engine::setLogSink([&](const std::string& line) { lines.push_back(line); });
    auto logged = [&](const char* line) { return std::find(lines.begin(), lines.end(), line) != lines.end(); };
    LoadGame(0);
    LoadRecord();
    // The territory list is logged at three points: 0 after clearing, 3 after the map data, and
    // still 3 at the end because there is no save to change it.
    EXPECT_TRUE(logged("LoadGame1: __castleRuleArray->count() = 0"));
    EXPECT_TRUE(logged("LoadGame2: __castleRuleArray->count() = 3"));
    EXPECT_TRUE(logged(">> Fail! No Save File"));
    EXPECT_TRUE(logged("LoadGame3: __castleRuleArray->count() = 3"));
    EXPECT_TRUE(logged(">> Fail! No Rec File"));

    Play();
    Save();
    lines.clear();
    LoadGame(0);
    LoadRecord();
    engine::setLogSink(nullptr);
    EXPECT_TRUE(logged(">> Success! Load Saved File!"));
    EXPECT_TRUE(logged(">> Success! Load Rec File!"));
}

TEST_F(SaveGameTest, EveryCutOfASaveFallsBackSectionBySection) {
    Play();
    Snapshot played = Take();
    Save();
    const std::string path = writable + kSaveFileName;
    const std::vector<unsigned char> whole = ReadWholeFile(path);
    // The economy section ends after the version, the eco record and the
    // territory block; the other sections follow (the armies among them).
    const size_t economyEnd = 16 + 4 + kEcoStoredSize + 4 + played.territories.size() * (4 + kCastleRuleStateSize);
    ASSERT_GE(whole.size(), economyEnd + 4 + played.armies.size() * (4 + kAttackTroopFlagSize));

    Snapshot economyOnly = played;
    economyOnly.armies.clear();
    int economyOnlyCuts = 0;
    // Tries every length from an empty file to the full one. Below economyEnd the whole economy is
    // refused, so gold and territories never come from different games. Beyond it only the armies
    // can be missing. A cut behind them may still equal the full state, since Play leaves the
    // paths as the map has them.
    for (size_t cut = 0; cut <= whole.size(); cut++) {
        WriteWholeFile(path, std::vector<unsigned char>(whole.begin(), whole.begin() + static_cast<long>(cut)));
        LoadGame(0);
        Snapshot got = Take();
        if (cut < economyEnd) {
            ASSERT_TRUE(got == newGame) << "cut at " << cut;
        } else if (cut < whole.size()) {
            // A cut army section keeps the new game's (no armies).
            ASSERT_TRUE(got == economyOnly || got == played) << "cut at " << cut;
            economyOnlyCuts += got == economyOnly;
        } else {
            ASSERT_TRUE(got == played);
        }
    }
    // Guards the looser check above, which would also pass if no cut ever dropped the army: at
    // least each byte of one army's length and record has to give the state without it.
    EXPECT_GE(economyOnlyCuts, static_cast<int>(4 + kAttackTroopFlagSize));
}

TEST_F(SaveGameTest, DamagedLengthsAndCountsNeverReadOutsideARecord) {
    Play();
    Save();
    const std::string path = writable + kSaveFileName;
    const std::vector<unsigned char> whole = ReadWholeFile(path);
    // Flip every byte of every length and count field (and a few others) to
    // extreme values; each load must finish and leave a playable game.
    const unsigned char values[] = {0x00, 0x7f, 0x80, 0xff};
    // The first 200 bytes are tried one by one and the rest in steps of 97. As 97 is one more than
    // a multiple of 4, successive hits fall on different bytes of four-byte fields.
    for (size_t at = 0; at < whole.size(); at += (at < 200 ? 1 : 97)) {
        for (unsigned char v : values) {
            std::vector<unsigned char> bad = whole;
            // The value is combined by exclusive or: 0x00 leaves the file as it was, 0x80 flips
            // the top bit and 0xff inverts the byte.
            bad[at] ^= v;
            WriteWholeFile(path, bad);
            LoadGame(0);
            ASSERT_LE(GetCastleRuleCount(), kMaxCastleRules);
            // Loading alone would not reveal a bad index that was taken over, so both clocks run
            // for a few steps on the loaded state.
            for (int s = 0; s < 3; s++) DoEconomySec();
            for (int t = 0; t < 3; t++) RunTroopFlag();
        }
    }
}

TEST_F(SaveGameTest, AFailedWriteKeepsThePreviousSave) {
    Play();
    Save();
    const std::string path = writable + kSaveFileName;
    const std::vector<unsigned char> before = ReadWholeFile(path);

    // Make the disk "full" half way through the next save.
    SetGold(999);
    // Fifty more territories, each a record of over 2000 bytes, take the file far beyond the 4096
    // bytes allowed below.
    for (int i = 0; i < 50; i++) {
        auto rule = std::make_unique<CastleRule>();
        rule->state.stageIndex = 100 + i;
        rule->state.whos = 2;
        __castleRuleArray.push_back(std::move(rule));
    }
    struct rlimit old;
    getrlimit(RLIMIT_FSIZE, &old);
    struct rlimit small = old;
    small.rlim_cur = 4096;
    // By default the signal for exceeding the file size ends the process. Ignored, it lets the
    // write return an error that Save can handle. Only the soft limit is lowered, so it can be
    // raised again, and both settings are restored before anything else is written.
    auto previous = std::signal(SIGXFSZ, SIG_IGN);
    setrlimit(RLIMIT_FSIZE, &small);
    Save();
    setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, previous);

    ASSERT_FALSE(notices.empty());
    EXPECT_EQ(notices.back().kind, WORLD_SAVED);
    // A failed save is still announced, with value 0. The old file must be unchanged byte for
    // byte, so the load brings back 4321 gold and not 999.
    EXPECT_EQ(notices.back().value, 0);
    EXPECT_EQ(ReadWholeFile(path), before);
    LoadGame(0);
    EXPECT_EQ(GetGold(), 4321);
}

// Only mg.language is set here, so rec.language being 3 after the load shows that SaveRecord
// copies the current language into the record. Both are overwritten in between, so the values can
// only come from the file.
TEST_F(SaveGameTest, PlayRecordKeepsLanguageAndPlayTime) {
    mg.language = 3;
    rec.playSeconds = 4567;
    SaveRecord();
    mg.language = 1;
    std::memset(&rec, 0, sizeof rec);
    LoadRecord();
    EXPECT_EQ(mg.language, 3);
    EXPECT_EQ(rec.language, 3);
    EXPECT_EQ(rec.playSeconds, 4567);
}

// Three cases must leave the current language alone: no file at all, a stored language of 9, and a
// file cut to 18 bytes.
TEST_F(SaveGameTest, MissingOrDamagedRecordKeepsThePlatformLanguage) {
    mg.language = 2;
    LoadRecord();
    EXPECT_EQ(mg.language, 2);
    EXPECT_EQ(rec.playSeconds, 0);

    mg.language = 9;  // stored language the game does not have
    rec.playSeconds = 5;
    SaveRecord();
    mg.language = 1;
    LoadRecord();
    EXPECT_EQ(mg.language, 1);

    const std::string path = writable + kRecordFileName;
    std::vector<unsigned char> bytes = ReadWholeFile(path);
    bytes.resize(18);
    WriteWholeFile(path, bytes);
    LoadRecord();
    EXPECT_EQ(mg.language, 1);
}

// No save is requested here: ordering a unit saves by itself, and that has to write the play
// record along with the game.
TEST_F(SaveGameTest, TheFirstSaveCreatesBothFiles) {
    ProductMyCardDeck(2, UNIT_SOLDIER);
    EXPECT_TRUE(IsSaveFile());
    EXPECT_FALSE(ReadWholeFile(writable + kRecordFileName).empty());
}

TEST_F(SaveGameTest, EmptyEditedMapFallsBackToTheResource) {
    WriteWholeFile(writable + kWorldMapFileName, {});
    std::vector<std::string> lines;
    engine::setLogSink([&](const std::string& line) { lines.push_back(line); });
    LoadWorldMapDataFromFile();
    engine::setLogSink(nullptr);
    EXPECT_NE(std::find(lines.begin(), lines.end(), ">> Fail! LoadWorldMapDataFromFile : No file!"), lines.end());
}

TEST_F(SaveGameTest, DeletingTheSaveReturnsToTheTitleAndStartsANewGame) {
    Play();
    Save();
    ASSERT_TRUE(IsSaveFile());
    DelSaveFile();
    EXPECT_FALSE(IsSaveFile());
    // Deleting also asks for the change to the title state. The next load finds no save and must
    // give exactly the new game, with nothing left over from the one played.
    EXPECT_EQ(g.statePhase, 2);
    EXPECT_EQ(g.nextGameState, GAME_STATE_TITLE);
    LoadGame(0);
    EXPECT_TRUE(Take() == newGame);
}

// Save is not called here, because SetVictory stores the result itself. The load would otherwise
// return territory 3 to the enemy, as the map data has it, and lose the tax that has become due.
TEST_F(SaveGameTest, ConqueredTerritoryStaysThePlayersAfterReloading) {
    g.stageIndex = 3;
    g.battleMode = 0;
    SetVictory();
    LoadGame(0);
    EXPECT_EQ(GetCastleRuleByStageIndex(3)->state.whos, 1);
    EXPECT_EQ(GetTaxDue(), 1);
}

/*
 * Pins the byte layout of the stored territory, path and army records. Each test fills a state,
 * encodes it, reads single fields at fixed offsets and decodes the bytes back for comparison. A
 * moved field would still survive the round trip, so the offsets are what protects existing saves.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "world/castle_rule_state.h"
#include "world/enemy_army.h"
#include "world/map_path_state.h"

namespace {

// Builds the number from the lowest byte up, so the check is the same on any host byte order; the
// shifts are done unsigned because a high top byte would overflow a signed int.
int32_t I32At(const uint8_t* b, size_t at) {
    return static_cast<int32_t>(uint32_t(b[at]) | uint32_t(b[at + 1]) << 8 | uint32_t(b[at + 2]) << 16 |
                                uint32_t(b[at + 3]) << 24);
}

}  // namespace

TEST(RecordLayout, TerritoryFieldsSitAtTheirStoredOffsets) {
    _CASTLERULESTATE s;
    // The states are compared with memcmp below, so every byte has to start out defined, including
    // any padding.
    std::memset(&s, 0, sizeof s);
    s.stageIndex = 7;
    s.uniqID = 3;
    s.whos = 2;
    s.level = 4;
    s.x = 1.5f;
    s.links[7] = 9;
    s.productSlots[0] = {1, 101, 2, 30, 8};
    s.productSlots[97].amount = 55;
    s.goldHarvest.amount = 66;
    s.foodHarvest.total = 77;
    s.attackedBy = 5;
    s.damage = 12;
    s.developSecondsLeft = 600;
    uint8_t b[kCastleRuleStateSize];
    EncodeCastleRuleState(s, b);
    EXPECT_EQ(I32At(b, 0), 7);
    EXPECT_EQ(I32At(b, 8), 2);
    EXPECT_EQ(I32At(b, 12), 4);
    float x;
    std::memcpy(&x, b + 16, 4);
    EXPECT_EQ(x, 1.5f);
    EXPECT_EQ(I32At(b, 28 + 7 * 4), 9);
    EXPECT_EQ(I32At(b, 60 + 4), 101);
    // Slots start at 60 and take 20 bytes each, so slot 97 begins at 2000 and its amount lies at
    // 2016. The 98 slots end at 2020, where the gold harvest follows.
    EXPECT_EQ(I32At(b, 60 + 97 * 20 + 16), 55);
    EXPECT_EQ(I32At(b, 2020 + 16), 66);
    EXPECT_EQ(I32At(b, 2040 + 12), 77);
    EXPECT_EQ(I32At(b, 2060), 5);
    EXPECT_EQ(I32At(b, 2064), 12);
    EXPECT_EQ(I32At(b, 2068), 600);

    _CASTLERULESTATE back;
    std::memset(&back, 0, sizeof back);
    DecodeCastleRuleState(b, sizeof b, &back);
    EXPECT_EQ(std::memcmp(&back, &s, sizeof s), 0);
}

// Six bytes cover stageIndex at offset 0 and reach two bytes further. The index changes from 1 to
// 4, while damage, far behind the cut, keeps its 33.
TEST(RecordLayout, ShortTerritoryRecordReplacesOnlyItsLeadingBytes) {
    _CASTLERULESTATE s;
    std::memset(&s, 0, sizeof s);
    s.stageIndex = 4;
    s.damage = 9;
    uint8_t b[kCastleRuleStateSize];
    EncodeCastleRuleState(s, b);
    _CASTLERULESTATE into;
    std::memset(&into, 0, sizeof into);
    into.damage = 33;
    into.stageIndex = 1;
    DecodeCastleRuleState(b, 6, &into);  // part of the first field only
    EXPECT_EQ(into.stageIndex, 4);
    EXPECT_EQ(into.damage, 33);
}

TEST(RecordLayout, MapPathRoundTripsAndClampsItsPointCount) {
    _MAPPATHSTATE p;
    std::memset(&p, 0, sizeof p);
    p.fromStage = 3;
    p.toStage = 5;
    p.pointCount = 2;
    p.points[1] = {10.25f, -4.5f};
    uint8_t b[kMapPathStateSize];
    EncodeMapPathState(p, b);
    EXPECT_EQ(I32At(b, 4), 5);
    EXPECT_EQ(I32At(b, 8), 2);
    _MAPPATHSTATE back;
    std::memset(&back, 0, sizeof back);
    DecodeMapPathState(b, sizeof b, &back);
    EXPECT_EQ(std::memcmp(&back, &p, sizeof p), 0);

    // A stored count is not bounded by the format, so readers have to go through the clamp: 5000
    // becomes the maximum and -3 becomes 0.
    back.pointCount = 5000;
    EXPECT_EQ(MapPathUsablePoints(back), kMapPathMaxPoints);
    back.pointCount = -3;
    EXPECT_EQ(MapPathUsablePoints(back), 0);
}

TEST(RecordLayout, ArmyRecordRoundTrips) {
    _ATTACKTROOPFLAG f;
    std::memset(&f, 0, sizeof f);
    f.flagState = 2;
    f.targetStage = 6;
    // A negative index shows that the sign survives storage. The two coordinates are exact in
    // binary, so they compare equal byte for byte.
    f.pointIndex = -1;
    f.savedX = 120.5f;
    f.savedY = 80.25f;
    uint8_t b[kAttackTroopFlagSize];
    EncodeAttackTroopFlagState(f, b);
    EXPECT_EQ(I32At(b, 12), 6);
    EXPECT_EQ(I32At(b, 20), -1);
    _ATTACKTROOPFLAG back;
    std::memset(&back, 0, sizeof back);
    DecodeAttackTroopFlagState(b, sizeof b, &back);
    EXPECT_EQ(std::memcmp(&back, &f, sizeof f), 0);
}

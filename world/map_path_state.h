#pragma once
// The stored state of a world-map path (1036 bytes), as in "worldmap.mdt".
// Pure layout: no engine, no framework, so the asset compiler can link it alone.
#include <cstddef>
#include <cstdint>

constexpr int kMapPathMaxPoints = 128;

struct _MAPPATHPOINT {
    float x;  // map points, top-left origin
    float y;
};

struct _MAPPATHSTATE {
    int32_t fromStage;
    int32_t toStage;
    int32_t pointCount;  // at most 128
    _MAPPATHPOINT points[kMapPathMaxPoints];
};

constexpr size_t kMapPathStateSize = 1036;

static_assert(sizeof(_MAPPATHPOINT) == 8, "path point is 8 bytes");
static_assert(sizeof(_MAPPATHSTATE) == kMapPathStateSize, "path record is 1036 bytes");
static_assert(offsetof(_MAPPATHSTATE, pointCount) == 8, "pointCount at 8");
static_assert(offsetof(_MAPPATHSTATE, points) == 12, "points at 12");

// Writes the record field by field, little-endian, into exactly 1036 bytes.
void EncodeMapPathState(const _MAPPATHSTATE& state, uint8_t out[kMapPathStateSize]);

// Overlays the first `length` bytes (at most 1036) of a stored record onto `state`;
// fields beyond `length` keep their value. Longer lengths are cut to the record.
void DecodeMapPathState(const uint8_t* bytes, size_t length, _MAPPATHSTATE* state);

// Number of points a reader may use: `pointCount` clamped to 0..128, since a
// damaged file may store anything there.
int MapPathUsablePoints(const _MAPPATHSTATE& state);

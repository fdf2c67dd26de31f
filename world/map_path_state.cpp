/*
 * Converts a path state to and from its fixed little-endian record, with encoder and decoder
 * visiting the fields in the same order.
 */
#include "world/map_path_state.h"

#include <cstring>

#include "world/le_bytes.h"

void EncodeMapPathState(const _MAPPATHSTATE& s, uint8_t out[kMapPathStateSize]) {
    le::Writer w(out, kMapPathStateSize);
    w.i32(s.fromStage);
    w.i32(s.toStage);
    w.i32(s.pointCount);
    // All 128 points are written whatever pointCount says, giving 12 + 128 * 8 = 1036 bytes.
    for (const _MAPPATHPOINT& p : s.points) {
        w.f32(p.x);
        w.f32(p.y);
    }
}

void DecodeMapPathState(const uint8_t* bytes, size_t length, _MAPPATHSTATE* s) {
    uint8_t buf[kMapPathStateSize];
    // Encoding the current state first supplies the bytes a short record lacks. A length of 20
    // replaces the three integers and the first point only.
    EncodeMapPathState(*s, buf);
    if (length > kMapPathStateSize) length = kMapPathStateSize;
    if (bytes && length > 0) std::memcpy(buf, bytes, length);

    le::Reader r(buf, kMapPathStateSize);
    s->fromStage = r.i32();
    s->toStage = r.i32();
    s->pointCount = r.i32();
    for (_MAPPATHPOINT& p : s->points) {
        p.x = r.f32();
        p.y = r.f32();
    }
}

int MapPathUsablePoints(const _MAPPATHSTATE& s) {
    if (s.pointCount < 0) return 0;
    // A stored 500 gives 128.
    if (s.pointCount > kMapPathMaxPoints) return kMapPathMaxPoints;
    return s.pointCount;
}

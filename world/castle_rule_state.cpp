/*
 * Turns a territory record into its stored little-endian bytes and back, field by field, so the
 * stored form does not depend on the machine's byte order. Both directions have to name the fields
 * in the same order, since that order is the file format.
 */
#include "world/castle_rule_state.h"

#include <cstring>

#include "world/le_bytes.h"

namespace {

void PutSlot(le::Writer& w, const _PRODUCTSLOT& s) {
    w.i32(s.slotType);
    w.i32(s.slotID);
    w.i32(s.elapsed);
    w.i32(s.total);
    w.i32(s.amount);
}

void GetSlot(le::Reader& r, _PRODUCTSLOT& s) {
    s.slotType = r.i32();
    s.slotID = r.i32();
    s.elapsed = r.i32();
    s.total = r.i32();
    s.amount = r.i32();
}

}  // namespace

// Seven fields and 8 links take 60 bytes, 98 slots 1960, two harvest slots 40, three counters 12
// and the reserved bytes 64: 2136 together.
void EncodeCastleRuleState(const _CASTLERULESTATE& s, uint8_t out[kCastleRuleStateSize]) {
    le::Writer w(out, kCastleRuleStateSize);
    w.i32(s.stageIndex);
    w.i32(s.uniqID);
    w.i32(s.whos);
    w.i32(s.level);
    w.f32(s.x);
    w.f32(s.y);
    w.f32(s.placeValue);
    for (int32_t link : s.links) w.i32(link);
    for (const _PRODUCTSLOT& slot : s.productSlots) PutSlot(w, slot);
    PutSlot(w, s.goldHarvest);
    PutSlot(w, s.foodHarvest);
    w.i32(s.attackedBy);
    w.i32(s.damage);
    w.i32(s.developSecondsLeft);
    w.bytes(s.reserved, sizeof s.reserved);
}

void DecodeCastleRuleState(const uint8_t* bytes, size_t length, _CASTLERULESTATE* s) {
    // A short record only replaces its leading bytes: start from the current state.
    uint8_t buf[kCastleRuleStateSize];
    EncodeCastleRuleState(*s, buf);
    if (length > kCastleRuleStateSize) length = kCastleRuleStateSize;
    // With a length of 60 the fields up to links come from the input and the rest return from the
    // encoded state. Null bytes or a length of 0 change nothing.
    if (bytes && length > 0) std::memcpy(buf, bytes, length);

    le::Reader r(buf, kCastleRuleStateSize);
    s->stageIndex = r.i32();
    s->uniqID = r.i32();
    s->whos = r.i32();
    s->level = r.i32();
    s->x = r.f32();
    s->y = r.f32();
    s->placeValue = r.f32();
    for (int32_t& link : s->links) link = r.i32();
    for (_PRODUCTSLOT& slot : s->productSlots) GetSlot(r, slot);
    GetSlot(r, s->goldHarvest);
    GetSlot(r, s->foodHarvest);
    s->attackedBy = r.i32();
    s->damage = r.i32();
    s->developSecondsLeft = r.i32();
    r.bytes(s->reserved, sizeof s->reserved);
}

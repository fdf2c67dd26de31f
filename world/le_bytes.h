#pragma once
// Little-endian field readers and writers over a fixed buffer, for the stored
// records. Header-only so the pure record files need nothing else.
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace le {

// Writes past the end are dropped; `ok()` tells whether everything fitted.
class Writer {
public:
    Writer(uint8_t* out, size_t size) : out_(out), size_(size) {}
    void u32(uint32_t v) {
        if (pos_ + 4 > size_) { overflow_ = true; return; }
        out_[pos_] = uint8_t(v);
        out_[pos_ + 1] = uint8_t(v >> 8);
        out_[pos_ + 2] = uint8_t(v >> 16);
        out_[pos_ + 3] = uint8_t(v >> 24);
        pos_ += 4;
    }
    void i32(int32_t v) { u32(static_cast<uint32_t>(v)); }
    void f32(float v) {
        uint32_t bits;
        std::memcpy(&bits, &v, 4);
        u32(bits);
    }
    void bytes(const void* p, size_t n) {
        if (pos_ + n > size_) { overflow_ = true; return; }
        std::memcpy(out_ + pos_, p, n);
        pos_ += n;
    }
    size_t pos() const { return pos_; }
    bool ok() const { return !overflow_; }

private:
    uint8_t* out_;
    size_t size_;
    size_t pos_ = 0;
    bool overflow_ = false;
};

// Reads past the end give zero; `ok()` tells whether everything was there.
class Reader {
public:
    Reader(const uint8_t* in, size_t size) : in_(in), size_(size) {}
    uint32_t u32() {
        if (pos_ + 4 > size_) { underflow_ = true; pos_ = size_; return 0; }
        uint32_t v = uint32_t(in_[pos_]) | uint32_t(in_[pos_ + 1]) << 8 | uint32_t(in_[pos_ + 2]) << 16 |
                     uint32_t(in_[pos_ + 3]) << 24;
        pos_ += 4;
        return v;
    }
    int32_t i32() { return static_cast<int32_t>(u32()); }
    float f32() {
        uint32_t bits = u32();
        float v;
        std::memcpy(&v, &bits, 4);
        return v;
    }
    void bytes(void* p, size_t n) {
        if (pos_ + n > size_) { underflow_ = true; std::memset(p, 0, n); pos_ = size_; return; }
        std::memcpy(p, in_ + pos_, n);
        pos_ += n;
    }
    size_t pos() const { return pos_; }
    bool ok() const { return !underflow_; }

private:
    const uint8_t* in_;
    size_t size_;
    size_t pos_ = 0;
    bool underflow_ = false;
};

}  // namespace le

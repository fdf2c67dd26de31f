/*
 * Builds little-endian integers and skipping on top of the virtual read and write, and implements
 * those two for memory buffers.
 */
#include <cstring>

#include "world/stored_stream.h"

bool StoredReader::readInt(int32_t* out) {
    uint8_t b[4];
    // On a short stream the caller's value stays untouched.
    if (!read(b, 4)) return false;
    *out = static_cast<int32_t>(uint32_t(b[0]) | uint32_t(b[1]) << 8 | uint32_t(b[2]) << 16 | uint32_t(b[3]) << 24);
    return true;
}

bool StoredReader::skip(size_t n) {
    // Checked up front so that a skip that is too long consumes nothing. Otherwise 1200 bytes go
    // in steps of 512, 512 and 176.
    if (n > remaining()) return false;
    uint8_t scratch[512];
    while (n > 0) {
        size_t step = n < sizeof scratch ? n : sizeof scratch;
        if (!read(scratch, step)) return false;
        n -= step;
    }
    return true;
}

bool StoredWriter::writeInt(int32_t value) {
    uint32_t v = static_cast<uint32_t>(value);
    uint8_t b[4] = {uint8_t(v), uint8_t(v >> 8), uint8_t(v >> 16), uint8_t(v >> 24)};
    return write(b, 4);
}

bool MemoryReader::read(void* out, size_t n) {
    if (n > remaining()) return false;
    // The guard keeps memcpy from being called with a possibly null buffer for an empty read.
    if (n > 0) std::memcpy(out, data_ + pos_, n);
    pos_ += n;
    return true;
}

bool MemoryWriter::write(const void* data, size_t n) {
    const uint8_t* p = static_cast<const uint8_t*>(data);
    bytes.insert(bytes.end(), p, p + n);
    return true;
}

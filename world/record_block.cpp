/*
 * Reads and writes counted lists of length-prefixed records, leaving the meaning of the bytes to a
 * callback.
 */
#include "world/record_block.h"

#include <algorithm>
#include <vector>

#include "framework/log.h"
#include "world/stored_stream.h"

bool ReadRecordBlock(StoredReader& in, int maxCount, size_t recordSize, const char* where, const char* what,
                     const std::function<void(const uint8_t* bytes, size_t length)>& take) {
    int32_t count = 0;
    if (!in.readInt(&count)) {
        MLog1(">> Fail! %s : no %s count", where, what);
        return false;
    }
    // Bounding the count before the loop stops a damaged value from driving a huge number of
    // reads.
    if (count < 0 || count > maxCount) {
        MLog1(">> Fail! %s : damaged %s count %d", where, what, count);
        return false;
    }
    // One buffer serves all records, so after a short record its tail still holds older bytes. The
    // callback must therefore use no more than the length it is given.
    std::vector<uint8_t> bytes(recordSize);
    for (int i = 0; i < count; i++) {
        int32_t length = 0;
        size_t kept = 0;
        // The order matters: a negative length is rejected before the cast to size_t would turn it
        // into a huge number.
        if (!in.readInt(&length) || length < 0 ||
            !in.read(bytes.data(), kept = std::min(static_cast<size_t>(length), recordSize))) {
            MLog1(">> Fail! %s : %s %d of %d cut short", where, what, i, count);
            return false;
        }
        if (static_cast<size_t>(length) > recordSize) {
            MLog1(">> Fail! %s : %s record of %d bytes, above %d", where, what, length, static_cast<int>(recordSize));
            // Moves to the next length field. With a record size of 1036 and a length of 1040,
            // 1036 bytes are kept and 4 skipped.
            if (!in.skip(static_cast<size_t>(length) - recordSize)) {
                MLog1(">> Fail! %s : %s %d of %d cut short", where, what, i, count);
                return false;
            }
        }
        take(bytes.data(), kept);
    }
    return true;
}

void WriteRecordBlock(StoredWriter& out, int count, size_t recordSize,
                      const std::function<void(int index, uint8_t* bytes)>& put) {
    out.writeInt(count);
    std::vector<uint8_t> bytes(recordSize);
    for (int i = 0; i < count; i++) {
        out.writeInt(static_cast<int32_t>(recordSize));
        // The buffer is not cleared between records, so the callback has to fill every byte.
        put(i, bytes.data());
        out.write(bytes.data(), recordSize);
    }
}

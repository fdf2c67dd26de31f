#pragma once
// The block layout the stored lists share (territories, map paths, armies): an
// i32 count, then per record an i32 length and that many bytes.
#include <cstddef>
#include <cstdint>
#include <functional>

class StoredReader;
class StoredWriter;

// Hands each record's bytes to `take`, cut to `recordSize` (the rest of a
// longer record is skipped, with a log line). False, with one log line naming
// `where` and `what`, when the count is negative or above `maxCount`, a length
// is negative, or the block is cut short; records already taken stay taken, so
// callers collect into a temporary and apply it only on success.
bool ReadRecordBlock(StoredReader& in, int maxCount, size_t recordSize, const char* where, const char* what,
                     const std::function<void(const uint8_t* bytes, size_t length)>& take);

// Writes `count` records of `recordSize` bytes, each filled by `put`.
void WriteRecordBlock(StoredWriter& out, int count, size_t recordSize,
                      const std::function<void(int index, uint8_t* bytes)>& put);

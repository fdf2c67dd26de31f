#pragma once
// The scramble key of every scrambled file (packaged tables and maps, saves,
// records): two 123-byte tables and the per-byte step. Pure: no engine, no
// globals but the two tables, so the asset compiler links this file alone.

#include <cstdint>

constexpr int kScrambleTableSize = 123;

extern const uint8_t g_scrambleTableA[kScrambleTableSize];
extern const uint8_t g_scrambleTableB[kScrambleTableSize];

// Key byte at stream position p: the first 1024 bytes of every 2048-byte block
// use table A, the second 1024 table B; the index is p modulo 123 in both.
uint8_t GetScrambleKey(uint32_t position);

// XORs `length` bytes in place with the key from `position` on and returns the
// position after them. Scrambling and unscrambling are the same step.
uint32_t ScrambleBytes(uint8_t* bytes, int32_t length, uint32_t position);

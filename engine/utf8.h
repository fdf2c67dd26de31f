#pragma once
// UTF-8 decoding; malformed bytes become U+FFFD.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace engine {

// Decodes the code point at text[pos] and moves pos past it.
uint32_t decodeUtf8(const std::string& text, size_t& pos);
std::vector<uint32_t> utf8ToCodePoints(const std::string& text);
void appendUtf8(std::string& out, uint32_t codePoint);
// Scripts written without spaces, where a line may break between characters.
bool isCjkCodePoint(uint32_t codePoint);

}  // namespace engine

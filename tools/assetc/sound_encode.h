#pragma once
// From rendered samples to the files the game plays: a 16-bit WAV image in
// memory, then Ogg Vorbis through sox or MP3 through lame. The programs run
// from an argument vector, never through a shell.

#include <cstdint>
#include <string>
#include <vector>

#include "tools/assetc/sound_synth.h"

namespace assetc {
namespace sound {

// 16-bit PCM stereo WAV at kSampleRate, little-endian.
std::vector<uint8_t> wavBytes(const Stereo& sound);

// Runs argv[0] (looked up in PATH) with its arguments, its output kept
// aside. 0 when it exits with 0; -1 with why (a missing program names the
// Debian package that brings it, a failure quotes the program's last words).
int runProgram(const std::vector<std::string>& argv, std::string& why);

enum class Encoding { OggVorbis, Mp3 };

// Encodes a WAV image. 0 with the file's bytes in `out`, or -1 with why.
int encodeSound(const std::vector<uint8_t>& wav, Encoding encoding, std::vector<uint8_t>& out, std::string& why);

}  // namespace sound
}  // namespace assetc

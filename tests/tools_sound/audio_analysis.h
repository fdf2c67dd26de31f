#pragma once
// Listening without ears: decoding a packaged sound the way the game does
// (SDL_mixer) and measuring it: level, loop seam, tonality, key, rhythm.

#include <array>
#include <string>
#include <vector>

namespace soundtest {

struct Audio {
  std::vector<float> left, right;  // -1..1
  int rate = 44100;
  double seconds() const { return static_cast<double>(left.size()) / rate; }
};

// Decodes an .ogg, .mp3 or .wav through SDL_mixer at 44.1 kHz stereo (with
// the dummy audio driver). False with why.
bool decodeWithMixer(const std::string& path, Audio& audio, std::string& why);

double peakDb(const Audio& audio);
double rmsDb(const Audio& audio, size_t from = 0, size_t count = 0);  // count 0: to the end

// How far the jump from the last sample to the first stands out among the
// sample-to-sample steps of the whole sound: the seam's step divided by the
// 99.9th percentile of all steps. About 1 or below for a seamless loop.
double seamJumpRatio(const Audio& audio);

// Spectral flatness (geometric over arithmetic mean of the power spectrum,
// 60 Hz to 8 kHz), averaged over the sound: near 0 for tones, near 1 for noise.
double spectralFlatness(const Audio& audio);

// Energy per pitch class (C = 0 ... B = 11), 80 Hz to 2 kHz, summing to 1.
std::array<double, 12> chroma(const Audio& audio, double from = 0, double to = 0);

// Share of the chroma inside a major (or natural minor) scale on `tonic`.
double scaleShare(const std::array<double, 12>& classes, int tonic, bool minor);

// Note onsets a second, from peaks of the spectral flux.
double onsetsPerSecond(const Audio& audio);

const char* pitchClassName(int pitchClass);

}  // namespace soundtest

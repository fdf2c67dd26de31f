/*
 * Decodes a sound through SDL_mixer into two float channels and measures it, so that tests can
 * judge loudness, loop seams, noisiness, key and rhythm by number. decodeWithMixer comes first and
 * fills the Audio that the measures read. Level and seam measures work on the samples directly;
 * flatness, chroma and onsets mix to mono and go through powerFrames, which windows each block and
 * runs the FFT. scaleShare then works on the result of chroma. The only state kept between calls
 * is the flag that the mixer is open.
 */
#include "tests/tools_sound/audio_analysis.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <cstdlib>

namespace soundtest {

namespace {

constexpr double kPi = 3.14159265358979323846;

// The flag is set only at full success, so a failed attempt is tried again on the next call. The
// format is checked because decodeWithMixer reads the chunk as 16-bit stereo, and SDL_mixer
// converts loaded sounds to whatever format the device was opened with.
bool openMixer(std::string& why) {
  static bool opened = false;
  if (opened) return true;
  // Tests run without a sound card; the dummy driver still decodes.
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  if (SDL_Init(SDL_INIT_AUDIO) != 0) {
    why = std::string("SDL_Init: ") + SDL_GetError();
    return false;
  }
  Mix_Init(MIX_INIT_OGG | MIX_INIT_MP3);
  if (Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024) != 0) {
    why = std::string("Mix_OpenAudio: ") + Mix_GetError();
    return false;
  }
  int frequency = 0, channels = 0;
  Uint16 format = 0;
  Mix_QuerySpec(&frequency, &format, &channels);
  if (frequency != 44100 || format != AUDIO_S16SYS || channels != 2) {
    why = "the mixer opened another format than 44.1 kHz 16-bit stereo";
    return false;
  }
  opened = true;
  return true;
}

// The right channel must be at least as long as the left, whose length is used. Content in
// opposite phase cancels out.
std::vector<float> monoOf(const Audio& audio) {
  std::vector<float> mono(audio.left.size());
  for (size_t i = 0; i < mono.size(); ++i) mono[i] = 0.5f * (audio.left[i] + audio.right[i]);
  return mono;
}

// In-place radix-2 transform without scaling; the size must be a power of two, as the callers'
// 1024, 2048 and 8192 are.
void fft(std::vector<std::complex<double>>& a) {
  const size_t n = a.size();
  // Puts the input in bit-reversed order, with j as the reversed i. For n = 8, i = 1 gives j = 4
  // and i = 3 gives j = 6. Swapping only when i < j keeps a pair from being swapped back.
  for (size_t i = 1, j = 0; i < n; ++i) {
    size_t bit = n >> 1;
    for (; j & bit; bit >>= 1) j ^= bit;
    j ^= bit;
    if (i < j) std::swap(a[i], a[j]);
  }
  // Joins neighbouring half-blocks into spectra of twice the length until one block spans the
  // whole input.
  for (size_t length = 2; length <= n; length <<= 1) {
    const double angle = -2 * kPi / static_cast<double>(length);
    const std::complex<double> step(std::cos(angle), std::sin(angle));
    for (size_t i = 0; i < n; i += length) {
      std::complex<double> w(1);
      for (size_t k = 0; k < length / 2; ++k) {
        const std::complex<double> u = a[i + k], v = a[i + k + length / 2] * w;
        a[i + k] = u + v;
        a[i + k + length / 2] = u - v;
        w *= step;
      }
    }
  }
}

// Power spectra of Hann-windowed frames; frames quieter than -60 dBFS are
// left out when `skipQuiet`.
std::vector<std::vector<double>> powerFrames(const std::vector<float>& mono, size_t size, size_t hop,
                                             bool skipQuiet) {
  std::vector<std::vector<double>> frames;
  std::vector<std::complex<double>> buffer(size);
  // Only whole frames are taken: a tail shorter than `size` is dropped, and a sound shorter than
  // one frame gives an empty result.
  for (size_t start = 0; start + size <= mono.size(); start += hop) {
    double energy = 0;
    for (size_t i = 0; i < size; ++i) {
      const double window = 0.5 - 0.5 * std::cos(2 * kPi * static_cast<double>(i) / static_cast<double>(size));
      buffer[i] = mono[start + i] * window;
      // Measured before the window is applied, so the quiet limit refers to the real level of the
      // sound.
      energy += mono[start + i] * mono[start + i];
    }
    if (skipQuiet && energy / static_cast<double>(size) < 1e-6) continue;
    fft(buffer);
    // For real input the upper half mirrors the lower, so half the bins are enough.
    std::vector<double> power(size / 2);
    for (size_t k = 0; k < size / 2; ++k) power[k] = std::norm(buffer[k]);
    frames.push_back(std::move(power));
  }
  return frames;
}

// Rounds down: 60 Hz at size 2048 and 44100 Hz is 2.79, so bin 2.
size_t binOf(double hz, size_t size, int rate) {
  return static_cast<size_t>(hz * static_cast<double>(size) / rate);
}

}  // namespace

bool decodeWithMixer(const std::string& path, Audio& audio, std::string& why) {
  if (!openMixer(why)) return false;
  Mix_Chunk* chunk = Mix_LoadWAV(path.c_str());
  if (!chunk) {
    why = path + ": " + Mix_GetError();
    return false;
  }
  // alen is in bytes, and a stereo frame of 16-bit samples takes 4.
  const size_t frames = chunk->alen / 4;
  const Sint16* samples = reinterpret_cast<const Sint16*>(chunk->abuf);
  // Reached only after a successful load, so a failure leaves the caller's audio as it was.
  audio = Audio{};
  audio.left.resize(frames);
  audio.right.resize(frames);
  for (size_t i = 0; i < frames; ++i) {
    audio.left[i] = samples[2 * i] / 32768.0f;
    audio.right[i] = samples[2 * i + 1] / 32768.0f;
  }
  Mix_FreeChunk(chunk);
  return true;
}

// The starting value keeps the logarithm finite; silence or an empty sound gives -180 dB.
double peakDb(const Audio& audio) {
  float peak = 1e-9f;
  for (float s : audio.left) peak = std::max(peak, std::fabs(s));
  for (float s : audio.right) peak = std::max(peak, std::fabs(s));
  return 20 * std::log10(peak);
}

// A count of 0 means up to the end. Both channels go into one sum, hence the factor 2 in n, and
// silence comes out at -200 dB.
double rmsDb(const Audio& audio, size_t from, size_t count) {
  const size_t end = count == 0 ? audio.left.size() : std::min(audio.left.size(), from + count);
  double sum = 0;
  for (size_t i = from; i < end; ++i) sum += audio.left[i] * audio.left[i] + audio.right[i] * audio.right[i];
  const double n = 2.0 * static_cast<double>(std::max<size_t>(1, end - from));
  return 10 * std::log10(sum / n + 1e-20);
}

// Compares the jump from the last sample back to the first with the largest steps normal inside
// the sound, so a loop without a click gives a small ratio. The worse channel counts.
double seamJumpRatio(const Audio& audio) {
  double worst = 0;
  for (const std::vector<float>* channel : {&audio.left, &audio.right}) {
    const std::vector<float>& x = *channel;
    if (x.size() < 2) return 1e9;
    std::vector<float> steps(x.size() - 1);
    for (size_t i = 1; i < x.size(); ++i) steps[i - 1] = std::fabs(x[i] - x[i - 1]);
    // The 99.9th percentile: of 44099 steps, index 44054 leaves 44 larger ones, so a few stray
    // clicks do not raise the yardstick.
    const size_t at = steps.size() * 999 / 1000;
    std::nth_element(steps.begin(), steps.begin() + static_cast<long>(at), steps.end());
    const double typical = std::max(1e-4f, steps[at]);
    worst = std::max(worst, std::fabs(x.front() - x.back()) / typical);
  }
  return worst;
}

// Geometric mean over arithmetic mean of the power between 60 and 8000 Hz, averaged over frames:
// near 1 for noise, near 0 for pure tones. With no audible frame the result is 1.
double spectralFlatness(const Audio& audio) {
  constexpr size_t kSize = 2048;
  const auto frames = powerFrames(monoOf(audio), kSize, kSize, true);
  if (frames.empty()) return 1;
  const size_t low = binOf(60, kSize, audio.rate), high = binOf(8000, kSize, audio.rate);
  double total = 0;
  for (const auto& power : frames) {
    double logSum = 0, sum = 0;
    for (size_t k = low; k < high; ++k) {
      logSum += std::log(power[k] + 1e-12);
      sum += power[k];
    }
    const double n = static_cast<double>(high - low);
    total += std::exp(logSum / n) / (sum / n + 1e-12);
  }
  return total / static_cast<double>(frames.size());
}

// Times are in seconds, and a `to` of 0 or less means the end. The shares add up to 1, or are all
// 0 for silence.
std::array<double, 12> chroma(const Audio& audio, double from, double to) {
  constexpr size_t kSize = 8192;
  std::vector<float> mono = monoOf(audio);
  const size_t first = std::min(mono.size(), static_cast<size_t>(from * audio.rate));
  const size_t last = to > 0 ? std::min(mono.size(), static_cast<size_t>(to * audio.rate)) : mono.size();
  mono = std::vector<float>(mono.begin() + static_cast<long>(first), mono.begin() + static_cast<long>(last));
  std::array<double, 12> classes{};
  for (const auto& power : powerFrames(mono, kSize, kSize / 2, true)) {
    for (size_t k = binOf(100, kSize, audio.rate); k < binOf(2000, kSize, audio.rate); ++k) {
      const double hz = static_cast<double>(k) * audio.rate / kSize;
      // 440 Hz gives note 69, and 69 % 12 = 9, the index of A.
      const int midi = static_cast<int>(std::lround(69 + 12 * std::log2(hz / 440.0)));
      classes[static_cast<size_t>(midi % 12)] += power[k];
    }
  }
  double sum = 1e-20;
  for (double c : classes) sum += c;
  for (double& c : classes) c /= sum;
  return classes;
}

// Expects a tonic from 0 to 11. Relative keys score the same: A minor (9) and C major (0) pick the
// same seven classes. An even spread gives 7/12, about 0.58.
double scaleShare(const std::array<double, 12>& classes, int tonic, bool minor) {
  static const int kMajor[] = {0, 2, 4, 5, 7, 9, 11};
  static const int kMinor[] = {0, 2, 3, 5, 7, 8, 10};
  double share = 0;
  for (int step : minor ? kMinor : kMajor) share += classes[static_cast<size_t>((tonic + step) % 12)];
  return share;
}

double onsetsPerSecond(const Audio& audio) {
  constexpr size_t kSize = 1024, kHop = 512;
  // Quiet frames are kept here because the frame index serves as time.
  const auto frames = powerFrames(monoOf(audio), kSize, kHop, false);
  if (frames.size() < 3) return 0;
  const size_t high = binOf(8000, kSize, audio.rate);
  std::vector<double> flux(frames.size(), 0.0);
  for (size_t t = 1; t < frames.size(); ++t) {
    for (size_t k = 1; k < high; ++k) {
      // Only growth in magnitude counts, so a note dying away adds nothing.
      const double rise = std::sqrt(frames[t][k]) - std::sqrt(frames[t - 1][k]);
      if (rise > 0) flux[t] += rise;
    }
  }
  std::vector<double> sorted = flux;
  std::nth_element(sorted.begin(), sorted.begin() + static_cast<long>(sorted.size() / 2), sorted.end());
  const double median = sorted[sorted.size() / 2];
  int onsets = 0;
  size_t lastOnset = 0;
  for (size_t t = 1; t + 1 < flux.size(); ++t) {
    // A local peak well above the sound's usual change, at least 35 ms after the last one.
    const bool peak = flux[t] > flux[t - 1] && flux[t] >= flux[t + 1] && flux[t] > 2.5 * median + 1e-6;
    // Three hops of 512 samples are 34.8 ms at 44.1 kHz. The first onset is exempt, as there is
    // none before it to measure from.
    if (peak && (onsets == 0 || t - lastOnset >= 3)) {
      ++onsets;
      lastOnset = t;
    }
  }
  return onsets / audio.seconds();
}

const char* pitchClassName(int pitchClass) {
  static const char* const kNames[] = {"C", "C#", "D", "D#", "E", "F", "F#", "G", "G#", "A", "A#", "B"};
  // Adding 12 brings negative values into range: -1 gives 11, "B".
  return kNames[((pitchClass % 12) + 12) % 12];
}

}  // namespace soundtest

#pragma once
// The synthesizer of the sound kind: one voice layer at a time (oscillators,
// plucked string, noise, envelopes, pitch bends, filters), the stereo buses a
// sound is mixed on, and the master effects (reverb, echo, soft clipping,
// level). Everything is deterministic: the noise comes from fixed seeds.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace assetc {
namespace sound {

constexpr int kSampleRate = 44100;

enum class Wave { Sine, Triangle, Square, Saw, Noise, Pluck };

// One voice layer. A sound effect is a few layers at fixed pitches; an
// instrument of a score is a few layers played at the pitch of each note.
// Times are seconds, pitches Hz, offsets semitones, levels 0..1.
struct Layer {
  Wave wave = Wave::Sine;
  double freq = 0;   // fixed pitch; 0 takes the note's pitch
  double ratio = 1;  // times the note's pitch (harmonics, octave layers)
  double duty = 0.5;  // square: the share of the period spent high

  double attack = 0.002;
  double decay = 0.2;  // time to fall from the peak to (about) the sustain level
  double sustain = 1;
  double release = 0.05;
  double start = 0;   // delay after the note (or the sound) begins
  double length = 0;  // seconds before the release; 0 takes the note's length

  double bend = 0;  // starts this many semitones off and returns to the pitch
  double bendTime = 0.05;
  double slide = 0;  // moves this many semitones over the length

  double lowpass = 0;  // cutoff; 0 leaves the layer unfiltered
  double highpass = 0;
  double poles = 1;        // 1 or 2 one-pole stages per filter
  double filterEnv = 0;    // Hz added to the low-pass cutoff at full envelope

  double unison = 1;  // voices, spread over `detune` cents
  double detune = 0;
  double vibrato = 0;  // rate in Hz
  double vibratoDepth = 0;  // semitones
  double vibratoDelay = 0;
  double tremolo = 0;  // rate in Hz
  double tremoloDepth = 0;

  double fm = 0;  // sine only: modulator at `fm` times the pitch
  double fmIndex = 0;
  double fmDecay = 0;  // the index falls by e every fmDecay seconds; 0 keeps it

  double breath = 0;  // noise added under the tone, following its envelope
  double ring = 1.5;  // pluck: seconds to fall by 60 dB
  double bright = 0.5;  // pluck: 0 dull .. 1 bright attack

  double volume = 1;
  double pan = 0;  // -1 left .. 1 right
  double send = 1;  // share sent to the reverb
  double echoSend = 1;
};

// Seconds from the layer's own start to the end of its release, for a gate of
// `gate` seconds.
double layerSeconds(const Layer& layer, double gate);

// Renders one layer sounding at `frequency` (ignored for noise) with its gate
// open for `gate` seconds. Mono, kSampleRate, release included.
std::vector<float> renderLayer(const Layer& layer, double frequency, double gate, uint32_t seed);

// Equal-tempered pitch of a MIDI note number (A4 = 69 = 440 Hz).
double midiFrequency(double midi);

// A seed made from two numbers, so each note and layer gets its own noise
// whatever the order of rendering.
uint32_t mixSeed(uint32_t a, uint32_t b);

struct Stereo {
  std::vector<float> left, right;
  size_t frames() const { return left.size(); }
  void resize(size_t frames) {
    left.resize(frames, 0.0f);
    right.resize(frames, 0.0f);
  }
};

// The master section of a sound.
struct Effects {
  double reverb = 0;  // wet level of the reverb return
  double room = 0.5;  // 0 small .. 1 hall
  double damp = 0.5;  // 0 bright .. 1 dark tail
  double echo = 0;  // delay in seconds; 0 is off
  double feedback = 0.3;
  double echoMix = 0.3;
  double drive = 1;  // soft clipping; 0 leaves peaks alone
  double peakDb = -3;
};

// What a sound is mixed on before the master section. A send bus the
// master section will not use is left empty.
struct Buses {
  Stereo dry, reverbSend, echoSend;
  bool reverbUsed = true, echoUsed = true;

  explicit Buses(const Effects& effects)
      : reverbUsed(effects.reverb > 0), echoUsed(effects.echo > 0 && effects.echoMix > 0) {}
  Buses() = default;
};

// Adds a rendered layer at frame `offset`, panned with constant power.
void addLayer(Buses& buses, size_t offset, const std::vector<float>& mono, double gain, const Layer& layer,
              double extraPan);

// Runs the master section. With `loopFrames` > 0 the sound is a loop of that
// many frames: everything past the end is folded onto the start and the
// effects run as if the loop had been playing, so the end joins the start.
// Otherwise the effect tails are kept and trailing silence is cut.
// Returns false when the mix is silent.
bool mixDown(Buses& buses, const Effects& effects, size_t loopFrames, Stereo& out);

// Highest absolute sample of both channels.
float peakOf(const Stereo& sound);

}  // namespace sound
}  // namespace assetc

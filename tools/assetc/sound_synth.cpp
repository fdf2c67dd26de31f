// Kind "sound": the synthesizer (see sound_synth.h and docs/SOUND.md).

#include "tools/assetc/sound_synth.h"

#include <algorithm>
#include <cmath>
#include <thread>

namespace assetc {
namespace sound {

namespace {

// Renders Layer descriptions to mono samples and mixes them into a finished stereo sound.
// renderLayer draws a pluck or oscillators from its own seeded generator, then filters the result
// and applies the envelope; addLayer pans it onto the dry and send buses. mixDown comes last: it
// folds the buses into a loop or extends them for tails, adds echo and reverb, removes DC and sets
// the level. It changes the buses it is given, so they are good for one mix. Buses should be built
// from the same Effects that mixDown gets, since both decide from them which sends are used.
constexpr double kPi = 3.14159265358979323846;
constexpr double kTwoPi = 2 * kPi;
constexpr double kMinAttack = 0.0005;  // below this the first sample clicks
// Also keeps the divisions by the release time in envelopeAt away from zero.
constexpr double kMinRelease = 0.003;

// xorshift32: small, fast and the same on every machine.
class Random {
 public:
  // A state of zero would stay zero through every shift and xor, so a zero seed is swapped for a
  // fixed nonzero one.
  explicit Random(uint32_t seed) : state_(seed ? seed : 0x9e3779b9u) {}
  // Uniform in [-1, 1).
  double next() {
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    return static_cast<double>(state_) / 2147483648.0 - 1.0;
  }
  double unit() { return 0.5 * (next() + 1.0); }

 private:
  uint32_t state_;
};

struct OnePole {
  double y = 0;
  // Moves y the share `a` of the way to x and returns it, which is a low-pass. Subtracting the
  // result from the input gives the matching high-pass, as renderLayer and removeDc do.
  double run(double x, double a) {
    y += a * (x - y);
    return y;
  }
};

// Turns a cutoff in Hz into the share OnePole moves per sample: 5000 Hz gives about 0.51. A cutoff
// of 0 is clamped to 5 Hz and does not mean "off" here, so callers test for 0 themselves.
double poleCoefficient(double cutoff) {
  cutoff = std::clamp(cutoff, 5.0, 0.45 * kSampleRate);
  return 1.0 - std::exp(-kTwoPi * cutoff / kSampleRate);
}

// The envelope while the gate is open: linear attack, then an exponential
// fall to the sustain level that is within -43 dB of it after `decay`.
double openEnvelope(const Layer& layer, double t) {
  const double attack = std::max(layer.attack, kMinAttack);
  if (t < attack) return t / attack;
  if (layer.decay <= 0) return layer.sustain;
  return layer.sustain + (1.0 - layer.sustain) * std::exp(-5.0 * (t - attack) / layer.decay);
}

// The release starts from the level reached when the gate closed, not from the sustain level, so
// there is no jump. With a 0.1 s attack and a 0.05 s gate it falls from 0.5.
double envelopeAt(const Layer& layer, double t, double gate) {
  if (t < gate) return openEnvelope(layer, t);
  const double release = std::max(layer.release, kMinRelease);
  const double u = t - gate;
  if (u >= release) return 0;
  // The linear taper lands the exponential exactly on zero.
  return openEnvelope(layer, gate) * std::exp(-5.0 * u / release) * (1.0 - u / release);
}

// Band-limited step correction for the saw and square edges.
double polyBlep(double t, double dt) {
  // `t` is the phase since the edge and `dt` the phase step per sample. Just after the edge the
  // correction runs from -1 to 0, just before it from 0 to 1, which suits a step of height 2. `dt`
  // must not exceed 0.5, or the two windows would overlap.
  if (t < dt) {
    t /= dt;
    return t + t - t * t - 1.0;
  }
  if (t > 1.0 - dt) {
    t = (t - 1.0) / dt;
    return t * t + t + t + 1.0;
  }
  return 0;
}

double oscillate(Wave wave, double phase, double dt, double duty) {
  switch (wave) {
    case Wave::Sine:
      return std::sin(kTwoPi * phase);
    case Wave::Triangle:
      // Starts at 0, peaks at phase 0.25 and bottoms at 0.75. It has corners but no jumps, so it
      // takes no step correction.
      if (phase < 0.25) return 4.0 * phase;
      if (phase < 0.75) return 2.0 - 4.0 * phase;
      return 4.0 * phase - 4.0;
    case Wave::Saw:
      return 2.0 * phase - 1.0 - polyBlep(phase, dt);
    case Wave::Square: {
      double v = phase < duty ? 1.0 : -1.0;
      v += polyBlep(phase, dt);
      // Phase counted from the falling edge, so the same correction fits there with its sign
      // reversed. With duty 0.25, phase 0.30 gives 1.05, wrapped to 0.05.
      double fall = phase + 1.0 - duty;
      if (fall >= 1.0) fall -= 1.0;
      v -= polyBlep(fall, dt);
      // Subtracting the mean makes narrow pulses lopsided: duty 0.25 swings between 1.5 and -0.5,
      // so peaks can pass 1.
      return v - (2.0 * duty - 1.0);  // no DC whatever the duty
    }
    case Wave::Noise:
    case Wave::Pluck:
      break;
  }
  return 0;
}

// Karplus-Strong: a burst of filtered noise circulating in a delay line one
// period long, averaged on each pass. An all-pass stage carries the fraction
// of a sample the integer line cannot, so high notes stay in tune.
void renderPluck(const Layer& layer, double frequency, Random& random, std::vector<float>& out) {
  // The upper limit of 11025 Hz leaves a delay of at least 3.5 samples, so the line is never
  // empty.
  frequency = std::clamp(frequency, 20.0, 0.25 * kSampleRate);
  // At 440 Hz the period is 100.23 samples and the delay 99.73: a line of 99 plus a fraction of
  // 0.73 for the all-pass.
  const double delay = kSampleRate / frequency - 0.5;  // the average delays half a sample
  int length = static_cast<int>(std::floor(delay));
  double fraction = delay - length;
  // A fraction near 0 would push the all-pass coefficient close to 1, where it settles slowly.
  // Borrowing a sample from the line avoids that: 99.05 becomes 98 plus 1.05, with a coefficient
  // of about -0.02.
  if (fraction < 0.1 && length > 2) {
    length -= 1;
    fraction += 1.0;
  }
  const double allpass = (1.0 - fraction) / (1.0 + fraction);
  const double ring = std::max(layer.ring, 0.01);
  // The string makes `frequency` passes a second, so ring * frequency passes together multiply to
  // 0.001, or -60 dB. At 440 Hz and 1.5 s that is 660 passes of about 0.9896. The averaging makes
  // high partials die sooner.
  const double loopGain = std::pow(10.0, -3.0 / (ring * frequency));

  std::vector<double> line(static_cast<size_t>(length));
  OnePole tone;
  const double bright = std::clamp(layer.bright, 0.0, 1.0);
  // Brightness 1 gives a = 1, which leaves the burst unfiltered; 0 gives 0.04, a dull one; 0.5
  // gives 0.28.
  const double a = 0.04 + 0.96 * bright * bright;
  double mean = 0;
  for (double& s : line) {
    s = tone.run(random.next(), a);
    mean += s;
  }
  mean /= length;
  double peak = 1e-9;
  for (double& s : line) {
    // The averaging passes a constant offset unchanged, so one left in the burst would ring as
    // long as the note.
    s -= mean;
    peak = std::max(peak, std::fabs(s));
  }
  // Filtering makes dull bursts quieter; scaling to a peak of 1 gives each pluck the same starting
  // level.
  for (double& s : line) s /= peak;

  size_t at = 0;
  double previous = 0, apIn = 0, apOut = 0;
  for (float& sample : out) {
    const double x = line[at];
    sample = static_cast<float>(x);
    const double average = 0.5 * (x + previous);
    previous = x;
    const double y = allpass * average + apIn - allpass * apOut;
    apIn = average;
    apOut = y;
    // Overwrites the slot just read, so the filtered value is heard again one trip round the line
    // later.
    line[at] = loopGain * y;
    if (++at == line.size()) at = 0;
  }
}

// Envelope, pitch and tremolo change slowly: they are worked out every
// kControlStep samples and drawn as straight lines in between.
constexpr size_t kControlStep = 16;

// Each block's end value is the next block's start, so the curve has no steps. The last block aims
// at a point that may lie past the buffer, so the final sample need not reach the curve's end
// value.
template <class Curve>
std::vector<float> controlCurve(size_t frames, Curve curve) {
  std::vector<float> out(frames);
  double from = curve(0.0);
  for (size_t block = 0; block < frames; block += kControlStep) {
    const double to = curve(static_cast<double>(block + kControlStep) / kSampleRate);
    const size_t end = std::min(frames, block + kControlStep);
    for (size_t i = block; i < end; ++i) {
      out[i] = static_cast<float>(from + (to - from) * static_cast<double>(i - block) / kControlStep);
    }
    from = to;
  }
  return out;
}

std::vector<float> pitchCurve(const Layer& layer, double frequency, double gate, size_t frames) {
  return controlCurve(frames, [&](double t) {
    double semitones = 0;
    // The whole bend applies at t = 0 and about 1.8% is left after bendTime: 12 semitones shrink
    // to 0.22.
    if (layer.bend != 0 && layer.bendTime > 0) semitones += layer.bend * std::exp(-4.0 * t / layer.bendTime);
    // The slide ends when the gate closes and holds through the release. The 1 ms floor avoids
    // dividing by a zero gate.
    if (layer.slide != 0) semitones += layer.slide * std::min(t / std::max(gate, 1e-3), 1.0);
    if (layer.vibrato > 0) {
      // Vibrato fades in over a quarter second after its delay: with a delay of 0.2 s it is at
      // half depth at 0.325 s.
      const double ramp = std::clamp((t - layer.vibratoDelay) / 0.25, 0.0, 1.0);
      semitones += layer.vibratoDepth * ramp * std::sin(kTwoPi * layer.vibrato * t);
    }
    return frequency * std::exp2(semitones / 12.0);
  });
}

void renderOscillators(const Layer& layer, const std::vector<float>& pitch, Random& random, std::vector<float>& out) {
  if (layer.wave == Wave::Noise) {
    for (float& sample : out) sample = static_cast<float>(random.next());
    return;
  }
  // The count is rounded and is at least 1, since the voice gain divides by its root.
  const int voices = std::max(1, static_cast<int>(std::lround(layer.unison)));
  std::vector<double> phase(static_cast<size_t>(voices)), spread(static_cast<size_t>(voices));
  for (int v = 0; v < voices; ++v) {
    // Spaces the voices evenly from -1 to 1, so three voices with a detune of 10 sit at -10, 0 and
    // 10 cents. A single voice stays on pitch, and its case avoids dividing by zero.
    const double position = voices == 1 ? 0.0 : 2.0 * v / (voices - 1) - 1.0;
    spread[static_cast<size_t>(v)] = std::exp2(layer.detune * position / 1200.0);
    // The first voice starts where its wave is 0; the others anywhere, as a
    // section of players would.
    const double zero = layer.wave == Wave::Saw ? 0.5 : 0.0;
    // These draws come from the generator that later supplies the breath noise, so changing the
    // voice count changes that noise too.
    phase[static_cast<size_t>(v)] = v == 0 ? zero : random.unit();
  }
  // Voices with unrelated phases add in power rather than amplitude, so four voices are scaled by
  // 0.5 and not 0.25.
  const double voiceGain = 1.0 / std::sqrt(static_cast<double>(voices));
  const bool fm = layer.wave == Wave::Sine && layer.fm > 0;
  const std::vector<float> index =
      fm ? controlCurve(out.size(), [&](double t) {
             return layer.fmDecay > 0 ? layer.fmIndex * std::exp(-t / layer.fmDecay) : layer.fmIndex;
           })
         : std::vector<float>();
  double modulatorPhase = 0;

  for (size_t i = 0; i < out.size(); ++i) {
    const double f = pitch[i];
    double sample = 0;
    if (fm) {
      // One modulator at the undetuned pitch serves all the voices; its output is a phase offset
      // in radians.
      const double modulation = index[i] * std::sin(kTwoPi * modulatorPhase);
      modulatorPhase += f * layer.fm / kSampleRate;
      modulatorPhase -= std::floor(modulatorPhase);
      for (int v = 0; v < voices; ++v) {
        double& p = phase[static_cast<size_t>(v)];
        sample += std::sin(kTwoPi * p + modulation);
        p += f * spread[static_cast<size_t>(v)] / kSampleRate;
        p -= std::floor(p);
      }
    } else {
      for (int v = 0; v < voices; ++v) {
        double& p = phase[static_cast<size_t>(v)];
        // The cap of half a cycle per sample keeps the polyBlep windows apart.
        const double dt = std::min(f * spread[static_cast<size_t>(v)] / kSampleRate, 0.5);
        sample += oscillate(layer.wave, p, dt, layer.duty);
        p += dt;
        p -= std::floor(p);
      }
    }
    out[i] = static_cast<float>(sample * voiceGain);
  }
}

}  // namespace

// Uses the same release floor as envelopeAt, so the buffer lasts until the envelope reaches zero.
// The layer's start delay is not included.
double layerSeconds(const Layer& layer, double gate) {
  return std::max(gate, 0.0) + std::max(layer.release, kMinRelease);
}

double midiFrequency(double midi) { return 440.0 * std::exp2((midi - 69.0) / 12.0); }

// The order of the arguments matters, and unsigned overflow is part of the mixing. A result of 0
// is fine because Random replaces it. Any change to the arithmetic changes the noise of sounds
// seeded through it.
uint32_t mixSeed(uint32_t a, uint32_t b) {
  uint32_t h = a * 0x9e3779b1u ^ (b + 0x7f4a7c15u + (a << 6) + (a >> 2));
  h ^= h >> 16;
  h *= 0x85ebca6bu;
  h ^= h >> 13;
  h *= 0xc2b2ae35u;
  h ^= h >> 16;
  return h;
}

// Does not read the layer's freq, ratio, start or length: `frequency` and `gate` must already
// account for them. Volume, pan and sends are left to addLayer.
std::vector<float> renderLayer(const Layer& layer, double frequency, double gate, uint32_t seed) {
  gate = std::max(gate, 0.0);
  const size_t frames = static_cast<size_t>(std::ceil(layerSeconds(layer, gate) * kSampleRate));
  std::vector<float> out(frames, 0.0f);
  Random random(seed);
  if (layer.wave == Wave::Pluck) {
    renderPluck(layer, frequency, random, out);
  } else {
    renderOscillators(layer, pitchCurve(layer, frequency, gate, frames), random, out);
  }

  const std::vector<float> envelope = controlCurve(frames, [&](double t) {
    double level = envelopeAt(layer, t, gate);
    // Tremolo starts at full level and only dips: a depth of 0.4 swings between 1 and 0.6.
    if (layer.tremolo > 0) level *= 1.0 - layer.tremoloDepth * 0.5 * (1.0 - std::cos(kTwoPi * layer.tremolo * t));
    return level;
  });
  const int stages = layer.poles >= 1.5 ? 2 : 1;
  OnePole low[2], high[2];
  const double lowFixed = poleCoefficient(layer.lowpass);
  const double highFixed = poleCoefficient(layer.highpass);
  double lowMoving = lowFixed;
  for (size_t i = 0; i < frames; ++i) {
    double x = out[i];
    // Breath joins before the filters and the envelope, so both shape it along with the tone.
    if (layer.breath > 0) x += layer.breath * random.next();
    if (layer.lowpass > 0) {
      // The exponential in poleCoefficient is costly, so the cutoff moves once per control step.
      // Sample 0 qualifies, so the moving value is set before its first use. A lowpass of 400 with
      // filterEnv 2000 gives 1400 Hz at envelope 0.5; a negative sum is clamped.
      if (layer.filterEnv != 0 && i % kControlStep == 0) {
        lowMoving = poleCoefficient(layer.lowpass + layer.filterEnv * envelope[i]);
      }
      const double a = layer.filterEnv != 0 ? lowMoving : lowFixed;
      for (int s = 0; s < stages; ++s) x = low[s].run(x, a);
    }
    if (layer.highpass > 0) {
      for (int s = 0; s < stages; ++s) x -= high[s].run(x, highFixed);
    }
    // The envelope comes after the filters, so whatever they still hold fades with the release.
    out[i] = static_cast<float>(x * envelope[i]);
  }
  // The envelope's last straight line may stop short of zero.
  if (frames > 0) out[frames - 1] = 0.0f;
  return out;
}

// The bus side.

namespace {

// The bus grows to fit, so layers may be added in any order and at any offset.
void addInto(std::vector<float>& bus, size_t offset, const std::vector<float>& mono, double gain) {
  if (bus.size() < offset + mono.size()) bus.resize(offset + mono.size(), 0.0f);
  for (size_t i = 0; i < mono.size(); ++i) bus[offset + i] += static_cast<float>(mono[i] * gain);
}

void addStereo(Stereo& bus, size_t offset, const std::vector<float>& mono, double left, double right) {
  addInto(bus.left, offset, mono, left);
  addInto(bus.right, offset, mono, right);
}

void fold(std::vector<float>& bus, size_t loop) {
  if (bus.size() < loop) bus.resize(loop, 0.0f);
  // The modulo wraps tails longer than a whole loop: with a loop of 100, frame 250 lands on frame
  // 50. `loop` must not be 0; mixDown folds only when it is positive.
  for (size_t i = loop; i < bus.size(); ++i) bus[i % loop] += bus[i];
  bus.resize(loop);
}

void fold(Stereo& bus, size_t loop) {
  fold(bus.left, loop);
  fold(bus.right, loop);
}

// Runs `process` over a loop as if it had already played once, so the output
// carries the tails of the loop's end over its start.
template <class Process>
Stereo processLoop(const Stereo& in, Process process) {
  // Feeds the loop in twice and keeps the second pass, whose start already holds the tails of the
  // first. `process` must return as many frames as it gets, and input from more than one pass
  // earlier is not heard.
  const size_t n = in.frames();
  Stereo twice;
  twice.resize(2 * n);
  std::copy(in.left.begin(), in.left.end(), twice.left.begin());
  std::copy(in.left.begin(), in.left.end(), twice.left.begin() + static_cast<long>(n));
  std::copy(in.right.begin(), in.right.end(), twice.right.begin());
  std::copy(in.right.begin(), in.right.end(), twice.right.begin() + static_cast<long>(n));
  Stereo done = process(twice);
  Stereo out;
  out.left.assign(done.left.begin() + static_cast<long>(n), done.left.end());
  out.right.assign(done.right.begin() + static_cast<long>(n), done.right.end());
  return out;
}

// A Schroeder-Moorer reverb: eight damped combs in parallel, four all-passes
// in series, the right channel's lines a little longer for width.
Stereo reverbOf(const Stereo& in, double room, double damp) {
  static const int kCombs[] = {1103, 1181, 1277, 1361, 1429, 1493, 1559, 1621};
  static const int kAllpasses[] = {557, 443, 347, 227};
  constexpr int kSpread = 23;
  // Ranges from 0.7 to 0.98, staying below 1 so that the combs die away; a room of 0.5 gives 0.84.
  const double feedback = 0.7 + 0.28 * std::clamp(room, 0.0, 1.0);
  const double damping = 0.4 * std::clamp(damp, 0.0, 1.0);
  Stereo out;
  out.resize(in.frames());
  // Both sides are fed the same mono sum, so the stereo width comes only from `extra` lengthening
  // each line.
  auto channel = [&](int extra, std::vector<float>& target) {
    std::vector<std::vector<float>> combs, allpasses;
    for (int length : kCombs) combs.emplace_back(static_cast<size_t>(length + extra), 0.0f);
    for (int length : kAllpasses) allpasses.emplace_back(static_cast<size_t>(length + extra), 0.0f);
    std::vector<size_t> combAt(combs.size(), 0), allpassAt(allpasses.size(), 0);
    std::vector<double> stored(combs.size(), 0.0);
    for (size_t i = 0; i < in.frames(); ++i) {
      const double input = 0.015 * (in.left[i] + in.right[i]);
      double sum = 0;
      for (size_t c = 0; c < combs.size(); ++c) {
        const double y = combs[c][combAt[c]];
        // A low-pass inside the feedback path: each trip round a comb loses more of the high end,
        // so the tail darkens as it fades.
        stored[c] = y * (1.0 - damping) + stored[c] * damping;
        combs[c][combAt[c]] = static_cast<float>(input + stored[c] * feedback);
        if (++combAt[c] == combs[c].size()) combAt[c] = 0;
        sum += y;
      }
      for (size_t a = 0; a < allpasses.size(); ++a) {
        const double buffered = allpasses[a][allpassAt[a]];
        allpasses[a][allpassAt[a]] = static_cast<float>(sum + buffered * 0.5);
        sum = buffered - sum;
        if (++allpassAt[a] == allpasses[a].size()) allpassAt[a] = 0;
      }
      target[i] = static_cast<float>(sum);
    }
  };
  // The two sides share nothing: the right one runs beside the left.
  std::thread right([&] { channel(kSpread, out.right); });
  channel(0, out.left);
  // The thread writes to `out` and reads locals by reference, so it must finish before the
  // function returns. Both targets were sized beforehand, and each side writes only its own.
  right.join();
  return out;
}

// A ping-pong echo: each repeat crosses to the other side and loses some top.
Stereo echoOf(const Stereo& in, double delaySeconds, double feedback) {
  // At least one frame, because the loop indexes the delay lines before checking for their end.
  const size_t delay = std::max<size_t>(1, static_cast<size_t>(std::lround(delaySeconds * kSampleRate)));
  feedback = std::clamp(feedback, 0.0, 0.95);
  std::vector<float> left(delay, 0.0f), right(delay, 0.0f);
  OnePole toneLeft, toneRight;
  const double a = poleCoefficient(5000);
  Stereo out;
  out.resize(in.frames());
  size_t at = 0;
  for (size_t i = 0; i < in.frames(); ++i) {
    // Both sides are read before either is written, since each feeds the other. The output is wet
    // only: with feedback 0.5, a hit on the left returns left at 1, right at 0.5, then left at
    // 0.25, before the tone loss.
    const double l = left[at], r = right[at];
    out.left[i] = static_cast<float>(l);
    out.right[i] = static_cast<float>(r);
    left[at] = static_cast<float>(in.left[i] + toneLeft.run(r * feedback, a));
    right[at] = static_cast<float>(in.right[i] + toneRight.run(l * feedback, a));
    if (++at == delay) at = 0;
  }
  return out;
}

// A high-pass at 10 Hz, low enough to leave audible bass nearly untouched.
Stereo removeDc(const Stereo& in) {
  Stereo out = in;
  OnePole left, right;
  const double a = poleCoefficient(10);
  for (size_t i = 0; i < in.frames(); ++i) {
    out.left[i] = static_cast<float>(in.left[i] - left.run(in.left[i], a));
    out.right[i] = static_cast<float>(in.right[i] - right.run(in.right[i], a));
  }
  return out;
}

void addScaled(Stereo& into, const Stereo& from, double gain) {
  if (into.frames() < from.frames()) into.resize(from.frames());
  for (size_t i = 0; i < from.frames(); ++i) {
    into.left[i] += static_cast<float>(from.left[i] * gain);
    into.right[i] += static_cast<float>(from.right[i] * gain);
  }
}

void scale(Stereo& sound, double gain) {
  for (float& s : sound.left) s = static_cast<float>(s * gain);
  for (float& s : sound.right) s = static_cast<float>(s * gain);
}

// Cuts what is quieter than -54 dB below the peak at the end (below hearing
// under a game's music) and fades the last 10 ms, so an effect ends on
// silence without a click.
void trimTail(Stereo& sound) {
  const float peak = peakOf(sound);
  const float floor = peak * 0.002f;
  size_t end = sound.frames();
  while (end > 0 && std::fabs(sound.left[end - 1]) < floor && std::fabs(sound.right[end - 1]) < floor) --end;
  const size_t fade = kSampleRate / 100;
  // Keeps up to 10 ms beyond the last loud frame, so the fade falls mostly on quiet material when
  // there is some. If the sound is loud to its very end, the fade covers that end instead.
  end = std::min(sound.frames(), end + fade);
  sound.left.resize(end);
  sound.right.resize(end);
  const size_t from = end > fade ? end - fade : 0;
  for (size_t i = from; i < end; ++i) {
    // The last sample lands on zero.
    const float g = static_cast<float>(end - 1 - i) / static_cast<float>(std::max<size_t>(1, end - 1 - from));
    sound.left[i] *= g;
    sound.right[i] *= g;
  }
}

}  // namespace

void addLayer(Buses& buses, size_t offset, const std::vector<float>& mono, double gain, const Layer& layer,
              double extraPan) {
  const double pan = std::clamp(layer.pan + extraPan, -1.0, 1.0);
  // Maps pan -1..1 to an angle of 0..90 degrees. With the factor of root 2 below, the centre has
  // gain 1 on both sides, and hard left has 1.41 on the left and 0 on the right.
  const double angle = (pan + 1.0) * kPi / 4.0;
  const double g = gain * layer.volume;
  const double left = std::cos(angle) * std::sqrt(2.0) * g;
  const double right = std::sin(angle) * std::sqrt(2.0) * g;
  addStereo(buses.dry, offset, mono, left, right);
  // Sends are taken after volume and pan, so a quieter layer also feeds the effects less.
  if (buses.reverbUsed && layer.send > 0) {
    addStereo(buses.reverbSend, offset, mono, left * layer.send, right * layer.send);
  }
  if (buses.echoUsed && layer.echoSend > 0) {
    addStereo(buses.echoSend, offset, mono, left * layer.echoSend, right * layer.echoSend);
  }
}

float peakOf(const Stereo& sound) {
  float peak = 0;
  for (float s : sound.left) peak = std::max(peak, std::fabs(s));
  for (float s : sound.right) peak = std::max(peak, std::fabs(s));
  return peak;
}

bool mixDown(Buses& buses, const Effects& effects, size_t loopFrames, Stereo& out) {
  const bool loop = loopFrames > 0;
  const bool echo = effects.echo > 0 && effects.echoMix > 0;
  const bool reverb = effects.reverb > 0;
  if (loop) {
    fold(buses.dry, loopFrames);
    if (reverb) fold(buses.reverbSend, loopFrames);
    if (echo) fold(buses.echoSend, loopFrames);
  } else {
    double tail = 0;
    // Larger rooms ring longer, so they get more space: a room of 0.5 adds 1.5 s.
    if (reverb) tail += 0.5 + 2.0 * std::clamp(effects.room, 0.0, 1.0);
    if (echo && effects.feedback > 0) {
      // Allows enough repeats to fall to 0.001, up to 3 s. With feedback 0.3 that is about 5.7
      // delays, or 1.4 s for an echo of 0.25 s. The 0.95 limit matches echoOf and keeps the
      // divisor from reaching zero.
      tail += std::min(3.0, effects.echo * std::log(0.001) / std::log(std::min(effects.feedback, 0.95)));
    } else if (echo) {
      tail += effects.echo;
    }
    // addLayer writes to the dry bus whenever it writes to a send, so the dry bus is the longest
    // and this resize cuts nothing from the sends.
    const size_t frames = buses.dry.frames() + static_cast<size_t>(tail * kSampleRate);
    buses.dry.resize(frames);
    if (reverb) buses.reverbSend.resize(frames);
    if (echo) buses.echoSend.resize(frames);
  }

  out = buses.dry;
  if (echo) {
    auto run = [&](const Stereo& in) { return echoOf(in, effects.echo, effects.feedback); };
    addScaled(out, loop ? processLoop(buses.echoSend, run) : run(buses.echoSend), effects.echoMix);
  }
  if (reverb) {
    auto run = [&](const Stereo& in) { return reverbOf(in, effects.room, effects.damp); };
    addScaled(out, loop ? processLoop(buses.reverbSend, run) : run(buses.reverbSend), effects.reverb);
  }
  // DC goes before the trimming and the peak measurement, as an offset would hide a silent tail
  // and skew the level. A loop runs through processLoop so that the filter has settled before the
  // seam.
  out = loop ? processLoop(out, removeDc) : removeDc(out);
  if (!loop) trimTail(out);

  const float peak = peakOf(out);
  // Also guards the division below; on this path `out` holds the mix without its final level.
  if (peak < 1e-6f) return false;
  // Bringing the peak to 1 first makes a given drive act alike on quiet and loud mixes.
  scale(out, 1.0 / peak);
  if (effects.drive > 0.01) {
    // Dividing by tanh(drive) keeps a peak of 1 at 1 while lifting what lies below: at drive 1, a
    // sample of 0.5 becomes about 0.61.
    const double norm = 1.0 / std::tanh(effects.drive);
    for (float& s : out.left) s = static_cast<float>(std::tanh(effects.drive * s) * norm);
    for (float& s : out.right) s = static_cast<float>(std::tanh(effects.drive * s) * norm);
  }
  const float shaped = peakOf(out);
  // peakDb is relative to full scale, so -3 puts the highest sample at about 0.708.
  scale(out, std::pow(10.0, effects.peakDb / 20.0) / shaped);
  return true;
}

}  // namespace sound
}  // namespace assetc

// The synthesizer: voices in tune, envelopes that open and close on zero,
// bends that settle, master levels, effect tails, repeatable noise.

#include <gtest/gtest.h>

#include <cmath>

#include "tests/tools_sound/audio_analysis.h"
#include "tools/assetc/sound_synth.h"

namespace {

using namespace assetc::sound;

// The period found by autocorrelation between `from` and `to` seconds, with
// a parabola through the best lag for a fraction of a sample.
double frequencyOf(const std::vector<float>& x, double from, double to, double expected) {
  // `x` is read without a bounds check, so callers keep `to` inside the sound.
  const size_t begin = static_cast<size_t>(from * kSampleRate), end = static_cast<size_t>(to * kSampleRate);
  // The search stays within a factor of 1.5 of the expected pitch. Two periods match as well as
  // one, and a wider range could report the octave below: for 440 Hz the lags run from 66 to 150,
  // which takes in the period of 100.2 but not 200.5.
  const int minLag = static_cast<int>(kSampleRate / (expected * 1.5));
  const int maxLag = static_cast<int>(kSampleRate / (expected / 1.5));
  auto correlation = [&](int lag) {
    double sum = 0;
    for (size_t i = begin; i + static_cast<size_t>(lag) < end; ++i) sum += x[i] * x[i + static_cast<size_t>(lag)];
    return sum;
  };
  int best = minLag;
  // Below any sum that can occur, as correlations may be negative and the first lag must still be
  // accepted.
  double bestValue = -1e30;
  for (int lag = minLag; lag <= maxLag; ++lag) {
    const double value = correlation(lag);
    if (value > bestValue) {
      bestValue = value;
      best = lag;
    }
  }
  // Whole lags are too coarse for the limits used here: 1318.5 Hz has a period of 33.45 samples,
  // and 33 would read about 23 cents sharp. With 8, 10 and 9 around the best lag the shift is 0.5
  // * -1 / -3, about 0.17 of a sample.
  const double before = correlation(best - 1), after = correlation(best + 1);
  const double shift = 0.5 * (before - after) / (before - 2 * bestValue + after);
  return kSampleRate / (best + shift);
}

// Hundredths of a semitone, positive when sharp: 441 against 440 Hz is about 3.9.
double cents(double measured, double expected) { return 1200 * std::log2(measured / expected); }

TEST(SoundSynth, PluckedStringsAreInTune) {
  for (double hz : {110.0, 329.63, 880.0, 1318.5}) {
    SCOPED_TRACE(hz);
    Layer pluck;
    pluck.wave = Wave::Pluck;
    pluck.ring = 3;
    const std::vector<float> x = renderLayer(pluck, hz, 0.5, 1);
    // Measuring starts at 50 ms to leave out the attack.
    EXPECT_LT(std::fabs(cents(frequencyOf(x, 0.05, 0.35, hz), hz)), 5.0);
  }
}

TEST(SoundSynth, OscillatorsPlayTheirPitch) {
  for (Wave wave : {Wave::Sine, Wave::Triangle, Wave::Square, Wave::Saw}) {
    for (double hz : {110.0, 440.0, 1760.0}) {
      SCOPED_TRACE(static_cast<int>(wave));
      SCOPED_TRACE(hz);
      Layer layer;
      layer.wave = wave;
      const std::vector<float> x = renderLayer(layer, hz, 0.4, 1);
      // The overtones of a triangle, square or saw repeat with the fundamental, so one period
      // search serves all four waves.
      EXPECT_LT(std::fabs(cents(frequencyOf(x, 0.05, 0.35, hz), hz)), 3.0);
    }
  }
}

TEST(SoundSynth, BendStartsOffPitchAndSettles) {
  Layer layer;
  layer.bend = 12;
  layer.bendTime = 0.2;
  const std::vector<float> x = renderLayer(layer, 200, 0.6, 1);
  // The pitch is already falling within these 30 ms, so 380 is expected instead of the full 400.
  // The search then covers about 253 to 570 Hz and cannot settle on the final 200.
  EXPECT_GT(frequencyOf(x, 0.0, 0.03, 380), 330);  // close to the octave above
  // Well after the 0.2 s the bend takes, so only the settled pitch is measured.
  EXPECT_LT(std::fabs(cents(frequencyOf(x, 0.35, 0.55, 200), 200)), 5.0);
}

TEST(SoundSynth, SlideMovesOverTheLength) {
  Layer layer;
  layer.slide = 12;
  const std::vector<float> x = renderLayer(layer, 300, 0.5, 1);
  // The pitch moves inside each window, so the targets are rough middle values, a little above 300
  // and a little below 600, and the tolerance is a wide 60 cents.
  EXPECT_LT(std::fabs(cents(frequencyOf(x, 0.0, 0.04, 310), 310)), 60.0);
  EXPECT_LT(std::fabs(cents(frequencyOf(x, 0.46, 0.5, 590), 590)), 60.0);
}

TEST(SoundSynth, EnvelopeOpensAndClosesOnZero) {
  Layer layer;
  layer.attack = 0.01;
  layer.decay = 0.1;
  layer.sustain = 0.5;
  layer.release = 0.1;
  const std::vector<float> x = renderLayer(layer, 440, 0.3, 1);
  // The release comes on top of the length asked for: 0.3 + 0.1 s.
  EXPECT_EQ(x.size(), static_cast<size_t>(std::ceil(0.4 * kSampleRate)));
  EXPECT_LT(std::fabs(x[0]), 0.01);
  EXPECT_EQ(x.back(), 0.0f);
  float early = 0, sustained = 0;
  for (size_t i = 0; i < 900; ++i) early = std::max(early, std::fabs(x[i]));  // the attack, 20 ms
  // Attack and decay are over by 0.11 s and the release begins at 0.3 s, so this stretch holds
  // only the sustain level.
  for (size_t i = 11025; i < 13230; ++i) sustained = std::max(sustained, std::fabs(x[i]));  // 0.25 to 0.3 s
  EXPECT_GT(early, 0.9f);
  EXPECT_NEAR(sustained, 0.5f, 0.05f);
}

TEST(SoundSynth, NoiseRepeatsForTheSameSeedOnly) {
  Layer noise;
  noise.wave = Wave::Noise;
  // Noise has no pitch, hence the frequency 0; the last argument is the seed.
  EXPECT_EQ(renderLayer(noise, 0, 0.05, 7), renderLayer(noise, 0, 0.05, 7));
  EXPECT_NE(renderLayer(noise, 0, 0.05, 7), renderLayer(noise, 0, 0.05, 8));
}

TEST(SoundSynth, FiltersTakeTheTopOffNoise) {
  // Both layers are rendered with seed 3, so the filter is the only difference between them.
  Layer open, filtered;
  open.wave = filtered.wave = Wave::Noise;
  filtered.lowpass = 500;
  filtered.poles = 2;
  soundtest::Audio a, b;
  a.left = a.right = renderLayer(open, 0, 0.5, 3);
  b.left = b.right = renderLayer(filtered, 0, 0.5, 3);
  EXPECT_GT(soundtest::spectralFlatness(a), 0.5);
  EXPECT_LT(soundtest::spectralFlatness(b), 0.2);
}

TEST(SoundSynth, MixDownMeetsThePeakAndSoftClippingRaisesTheBody) {
  Layer tone;
  tone.wave = Wave::Sine;
  const std::vector<float> x = renderLayer(tone, 220, 0.5, 1);
  // The spike of 4 is 16 times the tone's 0.25. In the clean mix it sets the master gain and holds
  // the tone about 24 dB below the peak; clipping flattens the spike, so the same peak leaves the
  // tone louder.
  std::vector<float> spike(100, 0.0f);
  spike[50] = 4.0f;  // a transient far above the tone
  auto mix = [&](double drive) {
    // Fresh buses for each mix, since addLayer adds to what is already there.
    Buses buses;
    addLayer(buses, 0, x, 0.25, tone, 0);
    addLayer(buses, 2000, spike, 1.0, tone, 0);
    Effects effects;
    effects.drive = drive;
    effects.peakDb = -3;
    Stereo out;
    // EXPECT and not ASSERT, which returns without a value and so cannot be used in a lambda that
    // returns a Stereo.
    EXPECT_TRUE(mixDown(buses, effects, 0, out));
    return out;
  };
  const Stereo clean = mix(0), driven = mix(2);
  EXPECT_NEAR(peakOf(clean), std::pow(10.0, -3.0 / 20), 1e-4);
  EXPECT_NEAR(peakOf(driven), std::pow(10.0, -3.0 / 20), 1e-4);
  soundtest::Audio a, b;
  a.left = clean.left, a.right = clean.right;
  b.left = driven.left, b.right = driven.right;
  EXPECT_GT(soundtest::rmsDb(b), soundtest::rmsDb(a) + 3.0);
}

TEST(SoundSynth, PanKeepsThePowerAndMovesTheSound) {
  Layer left;
  left.pan = -1;
  const std::vector<float> x = renderLayer(left, 440, 0.1, 1);
  Buses buses;
  addLayer(buses, 0, x, 1.0, left, 0);
  float leftPeak = 0, rightPeak = 0;
  // The dry bus is read before mixDown, whose master gain would hide the pan's own level.
  for (float s : buses.dry.left) leftPeak = std::max(leftPeak, std::fabs(s));
  for (float s : buses.dry.right) rightPeak = std::max(rightPeak, std::fabs(s));
  // Hard left has a gain of the square root of 2: its power of 2 equals that of two channels at 1.
  EXPECT_NEAR(leftPeak, std::sqrt(2.0f), 0.05f);
  EXPECT_LT(rightPeak, 1e-6f);
}

TEST(SoundSynth, EffectTailsAreKeptAndEndInSilence) {
  Layer click;
  click.decay = 0.01;
  click.sustain = 0;
  const std::vector<float> x = renderLayer(click, 1000, 0.02, 1);
  Buses buses;
  addLayer(buses, 0, x, 1.0, click, 0);
  Effects effects;
  effects.reverb = 0.5;
  effects.room = 0.8;
  Stereo out;
  // Stops the test on failure, as back() below must not be called on an empty channel.
  ASSERT_TRUE(mixDown(buses, effects, 0, out));
  // The click must gain more than 0.1 s of tail but less than 3 s, so neither a cut reverb nor an
  // untrimmed one passes.
  EXPECT_GT(out.frames(), x.size() + kSampleRate / 10) << "the reverb rings on";
  EXPECT_LT(out.frames(), x.size() + 3 * kSampleRate) << "silence is cut";
  EXPECT_EQ(out.left.back(), 0.0f);
  EXPECT_EQ(out.right.back(), 0.0f);
}

TEST(SoundSynth, ASilentMixIsRefused) {
  Buses buses;
  buses.dry.resize(1000);
  Stereo out;
  // No gain can lift a peak of zero to the wanted level, so mixDown returns false instead of
  // scaling.
  EXPECT_FALSE(mixDown(buses, Effects{}, 0, out));
}

}  // namespace

// Scores: notes, patterns, ties and repeats become timed notes; faults are
// reported where they are; a score renders as exactly one seamless loop.

#include <gtest/gtest.h>

#include <cmath>

#include "tests/tools_sound/audio_analysis.h"
#include "tools/assetc/sound_score.h"

namespace {

using namespace assetc::sound;

// Parses `text` under the name tune.score, which then heads the messages the fault cases look for.
// Quiet mode is set first; the messages can still be read from `diag` afterwards.
bool parse(const std::string& text, Score& score, assetc::Diagnostics& diag) {
  diag.setQuiet(true);
  return parseScore(Source{"tune.score", &diag}, text, score);
}

// Copies the channels for the measuring functions. The rate stays at Audio's default of 44100, so
// this suits only sound rendered at that rate.
soundtest::Audio audioOf(const Stereo& sound) {
  soundtest::Audio audio;
  audio.left = sound.left;
  audio.right = sound.right;
  return audio;
}

// One score that uses most of the notation, checked note by note against a table worked out by
// hand.
TEST(SoundScore, NotesPatternsTiesAndRepeatsBecomeTimedNotes) {
  const char* text =
      "tempo 120\n"
      "meter 2/4\n"
      "key C major\n"
      "instrument lead volume=0.5 transpose=-12\n"
      "layer sine\n"
      "pattern motif\n"
      "  C4/8 E4 G4/4 |\n"
      "track lead\n"
      "  motif motif^2 | C4+E4/4. ~/8:0.5 | r/2 | A4/8t*3 B4/4:0.7 |\n";
  Score score;
  assetc::Diagnostics diag;
  ASSERT_TRUE(parse(text, score, diag)) << diag.all();
  EXPECT_EQ(score.key, "C major");
  EXPECT_DOUBLE_EQ(score.barBeats, 2);
  // The motif lasts 2 beats (0.5 + 0.5 + 1) and is played twice, and three more bars of 2 follow:
  // 10 beats, or 5 s at tempo 120.
  EXPECT_DOUBLE_EQ(score.loopBeats, 10);
  EXPECT_DOUBLE_EQ(score.loopSeconds(), 5);
  ASSERT_EQ(score.tracks.size(), 1u);
  const std::vector<Note>& notes = score.tracks[0].notes;

  // Times are in quarter notes from the start of the loop, and pitches are MIDI numbers with C4 =
  // 60. `^2` shifts by semitones whatever the key: E4 (64) becomes 66, although C major has 65.
  // The tie adds 0.5 to 1.5 and its own `:0.5` changes nothing, so the chord keeps velocity 1. The
  // rest makes no note, only the gap from 6 to 8. A triplet eighth lasts 0.5 * 2/3 = 1/3.
  const struct {
    double beat, beats;
    std::vector<int> pitches;
    double velocity;
  } kExpected[] = {
      {0, 0.5, {60}, 1},       {0.5, 0.5, {64}, 1},   {1, 1, {67}, 1},          // motif
      {2, 0.5, {62}, 1},       {2.5, 0.5, {66}, 1},   {3, 1, {69}, 1},          // motif a tone up
      {4, 2, {60, 64}, 1},                                                     // a chord tied over
      {8, 1.0 / 3, {69}, 1},   {8 + 1.0 / 3, 1.0 / 3, {69}, 1}, {8 + 2.0 / 3, 1.0 / 3, {69}, 1},  // triplets
      {9, 1, {71}, 0.7},
  };
  // Must stop the test on a mismatch, or the loop could read past the end of the table.
  ASSERT_EQ(notes.size(), std::size(kExpected));
  for (size_t i = 0; i < notes.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_NEAR(notes[i].beat, kExpected[i].beat, 1e-9);
    EXPECT_NEAR(notes[i].beats, kExpected[i].beats, 1e-9);
    EXPECT_EQ(notes[i].pitches, kExpected[i].pitches);
    EXPECT_DOUBLE_EQ(notes[i].velocity, kExpected[i].velocity);
  }
  // The transposition stays with the instrument: the pitches above are still the written ones, not
  // an octave lower.
  EXPECT_DOUBLE_EQ(score.instruments[0].transpose, -12);
}

// Each case is a small score with the place and part of the message it must give; an empty `what`
// marks one that must parse.
TEST(SoundScore, FaultsAreReportedWhereTheyAre) {
  const std::string head = "tempo 100\ninstrument a\nlayer sine\n";
  const std::string drum = "tempo 100\ninstrument d\nlayer noise length=0.1\n";
  const struct {
    std::string text;
    const char* where;
    const char* what;
  } kCases[] = {
      {head + "track a\n  C4/4 D4 E4 |\n", ":5:14:", "last 3 quarter notes; a bar lasts 4"},
      {head + "track a\n  C4/1 |\ntrack a\n  C4/1 | D4/1 |\n", ":4:1:", "lasts 4 quarter notes and the longest 8"},
      {head + "track a\n  C4/4 D4 E4\n", ":4:1:", "not a whole number of bars"},
      {head + "track a\n  x/1 |\n", ":5:3:", "plays at the notes' pitch"},
      {drum + "track d\n  x/4 x x x |\n", "", ""},
      {head + "track a\n  tune/1 |\n", ":5:3:", "\"tune\" is not a note"},
      {head + "track a\n  tune |\n", ":5:3:", "\"tune\" is neither a note nor a pattern"},
      {head + "pattern p\n  p |\ntrack a\n  p |\n", ":5:3:", "nested too deep"},
      {head + "track a\n  ~/1 |\n", ":5:3:", "a tie '~' lengthens the note just before it"},
      {head + "track a\n  C4/3 |\n", ":5:3:", "the length after '/' is 1, 2, 4, 8, 16 or 32"},
      {head + "track a\n  C4/1:3 |\n", ":5:3:", "loudness after ':'"},
      {head + "track a\n  C4/1*0 |\n", ":5:3:", "the count after '*'"},
      {head + "track a\n  C4^x |\n", ":5:3:", "the shift after '^'"},
      {head + "pattern A4\n  C4/1 |\n", ":4:9:", "starts with a small letter"},
      {head + "pattern p\n  C4/1 |\npattern p\n  C4/1 |\n", ":6:9:", "defined twice"},
      {head + "track b\n  C4/1 |\n", ":4:7:", "no instrument \"b\""},
      {"tempo 100\nlayer sine\n", ":2:1:", "belongs under an instrument"},
      {"instrument a\nlayer sine\ntrack a\n  C4/1 |\n", "tune.score: error", "needs a tempo line"},
      {"tempo 500\n", ":1:7:", "30 to 300"},
      {"tempo 100\nmeter 5/3\n", ":2:7:", "beats/unit"},
      {"tempo 100\ninstrument a\n", "tune.score: error", "has no layer"},
      {head + "instrument a\nlayer sine\n", ":4:12:", "defined twice"},
      {head, "tune.score: error", "at least one track"},
      {head + "  C4/1 |\n", ":4:3:", "notes belong under a pattern or track line"},
      {"tempo 100\ninstrument a swing=1\nlayer sine\n", ":2:14:", "no setting \"swing\""},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.text);
    Score score;
    assetc::Diagnostics diag;
    const bool ok = parse(c.text, score, diag);
    // The accepted case has `x` on a drum whose layer sets its own length; the same `x` on the
    // plain sine instrument is a fault. There is no message to look for, so the loop moves on.
    if (c.what[0] == '\0') {
      EXPECT_TRUE(ok) << diag.all();
      continue;
    }
    EXPECT_FALSE(ok);
    // Place and wording are both sought in the last message alone, so they must belong to the same
    // fault. Faults of the whole file have no line, and for those the name followed by "error" is
    // the place.
    EXPECT_NE(diag.last().find(c.where), std::string::npos) << diag.last();
    EXPECT_NE(diag.last().find(c.what), std::string::npos) << diag.last();
  }
}

TEST(SoundScore, RendersExactlyOneLoop) {
  Score score;
  assetc::Diagnostics diag;
  ASSERT_TRUE(parse("tempo 90\nmeter 3/4\ninstrument a\nlayer triangle\ntrack a\n  C4/4 E4 G4 | C5/2. |\n", score,
                    diag))
      << diag.all();
  Stereo out;
  std::string why;
  ASSERT_TRUE(renderScore(score, out, why)) << why;
  // 3 beats of quarters and a dotted half of 3 more: 6 * 60 / 90 = 4 s. Rounding to whole frames
  // happens once for the loop, so there is no tail beyond it.
  EXPECT_EQ(out.frames(), static_cast<size_t>(std::lround(4.0 * kSampleRate)));  // 6 beats at 90
  // The score sets no peak of its own, so this is the default level, -3 dB or about 0.708.
  EXPECT_NEAR(peakOf(out), std::pow(10.0, -3.0 / 20), 1e-4);
}

// A note still sounding at the end of the loop goes on over its start, as it
// will when the game loops the track.
TEST(SoundScore, NotesRingingPastTheEndSoundOverTheStart) {
  // The rest lasts 3 beats, so the bell starts at 1.5 s and its written length ends with the loop
  // at 2 s. The release of 1.5 s and the reverb have nowhere to go but the start.
  const char* text =
      "tempo 120\n"
      "reverb 0.3\n"
      "instrument bell\n"
      "layer sine attack=0.001 decay=2 sustain=0 release=1.5\n"
      "track bell\n"
      "  r/2. C5/4 |\n";
  Score score;
  assetc::Diagnostics diag;
  ASSERT_TRUE(parse(text, score, diag)) << diag.all();
  Stereo out;
  std::string why;
  ASSERT_TRUE(renderScore(score, out, why)) << why;
  const soundtest::Audio audio = audioOf(out);
  // The first 100 ms lie under the rest; without the wrapped ring they would be silent.
  EXPECT_GT(soundtest::rmsDb(audio, 0, 4410), -30.0) << "the bell's ring is missing from the start";
  EXPECT_LT(soundtest::seamJumpRatio(audio), 2.0);
}

// The check the packaged music must pass catches a loop that does not join.
TEST(SoundScore, TheSeamCheckCatchesABrokenLoop) {
  soundtest::Audio tone;
  const int frames = 44100;
  for (int i = 0; i < frames; ++i) {
    // 441 Hz fits the second exactly: a seamless loop.
    const float s = 0.5f * static_cast<float>(std::sin(2 * 3.14159265358979 * 441.0 * i / 44100.0));
    tone.left.push_back(s);
    tone.right.push_back(s);
  }
  // A period is 100 samples, so the step over the seam is like any other near a zero crossing and
  // the ratio is close to 1.
  EXPECT_LT(soundtest::seamJumpRatio(tone), 1.5);
  soundtest::Audio cut = tone;
  // The last sample is now near -0.5 while the first is 0. Ordinary steps reach at most about
  // 0.031, so the ratio comes to about 16.
  cut.left.resize(frames - 25);  // stops a quarter period early
  cut.right.resize(frames - 25);
  EXPECT_GT(soundtest::seamJumpRatio(cut), 5.0);
}

TEST(SoundScore, RenderingIsDeterministic) {
  // Noise and `humanize` are in the text because they are where chance could enter; both tracks
  // last one bar, as tracks of one score must match in length.
  const std::string text =
      "tempo 140\ninstrument hat humanize=0.5\nlayer noise length=0.05 decay=0.05 sustain=0 highpass=6000\n"
      "instrument lute gate=2\nlayer pluck\n"
      "track hat\n  x/8*8 |\ntrack lute\n  E3/8 B3 E4 G4 B4 G4 E4 B3 |\n";
  Score first, second, reseeded;
  assetc::Diagnostics diag;
  ASSERT_TRUE(parse(text, first, diag)) << diag.all();
  // Parsed a second time instead of reusing `first`, so that a difference arising in the parser
  // would show as well.
  ASSERT_TRUE(parse(text, second, diag));
  ASSERT_TRUE(parse("seed 99\n" + text, reseeded, diag));
  Stereo a, b, c;
  std::string why;
  ASSERT_TRUE(renderScore(first, a, why));
  ASSERT_TRUE(renderScore(second, b, why));
  ASSERT_TRUE(renderScore(reseeded, c, why));
  // Exact equality of floats is meant: a difference in the last bit of one sample fails.
  EXPECT_EQ(a.left, b.left);
  EXPECT_EQ(a.right, b.right);
  EXPECT_NE(a.left, c.left) << "the seed line changes the noise";
}

}  // namespace

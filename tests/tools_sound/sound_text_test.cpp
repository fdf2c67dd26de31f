// The words of the sound sources: note names, pitches, comments and
// continued lines, and layer settings refused with their place.

#include <gtest/gtest.h>

#include <cmath>

#include "tools/assetc/sound_effect.h"
#include "tools/assetc/sound_text.h"

namespace {

using namespace assetc::sound;

// Numbers count semitones from C-1 = 0, so A4 is 12 * 5 + 9 = 69. A flat can cross an octave name:
// Cb4 is one below C4, which makes it 59, the same key as B3.
TEST(SoundText, NoteNamesFollowTheMidiNumbers) {
  const struct {
    const char* text;
    int midi;
  } kNotes[] = {{"A4", 69}, {"C4", 60}, {"C#4", 61}, {"Db4", 61}, {"B3", 59}, {"Cb4", 59}, {"C-1", 0}, {"G9", 127}};
  for (const auto& note : kNotes) {
    // Starts at a number no note has, so a parser that returns true without storing a result fails
    // the comparison below.
    int midi = -1;
    EXPECT_TRUE(parseNoteName(note.text, midi)) << note.text;
    EXPECT_EQ(midi, note.midi) << note.text;
  }
  // C10, Cb-1 and G#9 are well formed but would come to 132, -1 and 128, outside 0 to 127. The
  // others break the spelling: a letter past G, a small letter, no octave, two accidentals, no
  // letter.
  for (const char* bad : {"H4", "a4", "C", "C#", "C10", "Cb-1", "A#b4", "G#9", "4"}) {
    int midi = -1;
    EXPECT_FALSE(parseNoteName(bad, midi)) << bad;
  }
}

// A5 lies an octave above A4, so its pitch doubles to 880 Hz. C4 lies nine semitones below A4,
// which gives 440 * 2^(-9/12), about 261.6256.
TEST(SoundText, PitchesAreHertzOrNoteNames) {
  double hz = 0;
  ASSERT_TRUE(parsePitch("440", hz));
  EXPECT_DOUBLE_EQ(hz, 440);
  ASSERT_TRUE(parsePitch("A5", hz));
  EXPECT_NEAR(hz, 880, 1e-9);
  ASSERT_TRUE(parsePitch("C4", hz));
  EXPECT_NEAR(hz, 261.6256, 1e-3);
  for (const char* bad : {"0", "-5", "30000", "abc", "440Hz", ""}) EXPECT_FALSE(parsePitch(bad, hz)) << bad;
}

TEST(SoundText, CommentsStartAWordAndSharpsStayInside) {
  const auto lines = splitSourceLines("layer sine freq=F#4 # a comment\n  length=0.2\n\n# a whole line\npeak -3#x\n");
  ASSERT_EQ(lines.size(), 2u);
  ASSERT_EQ(lines[0].words.size(), 4u);
  EXPECT_EQ(lines[0].words[2].text, "freq=F#4");
  // The continued word keeps its own place for messages.
  EXPECT_EQ(lines[0].words[3].text, "length=0.2");
  EXPECT_EQ(lines[0].words[3].line, 2);
  EXPECT_EQ(lines[0].words[3].column, 3);
  EXPECT_EQ(lines[1].number, 5);
  EXPECT_EQ(lines[1].words[1].text, "-3#x");
}

TEST(SoundText, AnIndentedNoteLineIsNotAContinuation) {
  // Indentation alone does not join lines. In the test above the indented line began with a
  // key=value word and was joined; this one begins with a note and stays a line of its own.
  const auto lines = splitSourceLines("track lead\n  C4/4 D4\n");
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[1].words[0].text, "C4/4");
}

TEST(SoundText, EffectFaultsAreReportedWhereTheyAre) {
  // The place is ":line:column:", both counted from 1. A bad setting is reported at its own word:
  // wobble=1 starts at column 31. A setting that clashes with the wave points at the wave, column
  // 7, and a missing one at the start of the line. With no layer at all there is no line to name,
  // so the file name stands alone.
  const struct {
    const char* text;
    const char* where;
    const char* what;
  } kCases[] = {
      {"layer sine freq=A4 length=0.1 wobble=1", ":1:31:", "no setting \"wobble\""},
      {"layer sine freq=H4 length=0.1", ":1:12:", "freq takes Hz"},
      {"layer sine freq=A4 length=0.1\n   duty=1.5", ":2:4:", "duty takes a number from 0.01 to 0.99"},
      {"layer sine freq=A4 length=0.1 unison=2.5", ":1:31:", "whole number"},
      {"layer saw freq=A4 length=0.1 fm=2", ":1:7:", "fm= works on sine layers only"},
      {"layer sine freq=A4 length=0.1 filterenv=200", ":1:7:", "give lowpass= too"},
      {"layer pluck freq=A4 length=0.1 bend=2", ":1:7:", "a pluck keeps its pitch"},
      {"layer sine length=0.1", ":1:1:", "needs freq="},
      {"layer sine freq=A4", ":1:1:", "needs length="},
      {"layer wobble freq=A4 length=1", ":1:7:", "unknown wave \"wobble\""},
      {"layer", ":1:1:", "needs its wave"},
      {"reverb 0.2 size=3\nlayer sine freq=A4 length=1", ":1:12:", "\"reverb\" has no setting \"size\""},
      {"peak 3\nlayer sine freq=A4 length=1", ":1:6:", "\"peak\" takes a number from -30 to -0.1"},
      {"peak -3 -4\nlayer sine freq=A4 length=1", ":1:9:", "takes one value"},
      {"length 0\nlayer sine freq=A4 length=1", ":1:8:", "\"length\" takes seconds"},
      {"bell A4", ":1:1:", "unknown line \"bell\""},
      {"# nothing but a comment\n", "effect.sfx: error", "at least one layer"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.text);
    assetc::Diagnostics diag;
    diag.setQuiet(true);
    EffectSource effect;
    EXPECT_FALSE(parseEffect(Source{"effect.sfx", &diag}, c.text, effect));
    EXPECT_NE(diag.last().find(c.where), std::string::npos) << diag.last();
    EXPECT_NE(diag.last().find(c.what), std::string::npos) << diag.last();
  }
}

TEST(SoundText, AnEffectReadsItsMasterLinesAndLayers) {
  assetc::Diagnostics diag;
  diag.setQuiet(true);
  EffectSource effect;
  ASSERT_TRUE(parseEffect(Source{"sounds/ding.sfx", &diag},
                          "peak -4.5\nlength 0.8\nreverb 0.3 room=0.7 damp=0.2\necho 0.1 feedback=0.4 mix=0.25\n"
                          "seed 7\nlayer sine freq=E6 fm=3.5 fmindex=2 start=0.1 length=0.3 pan=-0.5\n"
                          "layer noise length=0.01 highpass=3000\n",
                          effect))
      << diag.all();
  EXPECT_DOUBLE_EQ(effect.effects.peakDb, -4.5);
  EXPECT_DOUBLE_EQ(effect.length, 0.8);
  EXPECT_DOUBLE_EQ(effect.effects.reverb, 0.3);
  EXPECT_DOUBLE_EQ(effect.effects.room, 0.7);
  EXPECT_DOUBLE_EQ(effect.effects.damp, 0.2);
  EXPECT_DOUBLE_EQ(effect.effects.echo, 0.1);
  EXPECT_DOUBLE_EQ(effect.effects.feedback, 0.4);
  EXPECT_DOUBLE_EQ(effect.effects.echoMix, 0.25);
  EXPECT_EQ(effect.seed, 7u);
  ASSERT_EQ(effect.layers.size(), 2u);
  EXPECT_EQ(effect.layers[0].wave, Wave::Sine);
  // E6 is MIDI note 88, 19 semitones above A4: 440 * 2^(19/12) is about 1318.51 Hz.
  EXPECT_NEAR(effect.layers[0].freq, 1318.51, 0.01);
  EXPECT_DOUBLE_EQ(effect.layers[0].fm, 3.5);
  EXPECT_DOUBLE_EQ(effect.layers[0].start, 0.1);
  EXPECT_DOUBLE_EQ(effect.layers[0].pan, -0.5);
  EXPECT_EQ(effect.layers[1].wave, Wave::Noise);
}

}  // namespace

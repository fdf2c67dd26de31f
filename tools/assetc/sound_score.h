#pragma once
// Music: the .score source (tempo, meter, key, instruments made of layers,
// patterns of notes, tracks) and its rendering as a seamless loop. The game
// loops every track of music, so the end of a score joins its start: notes and
// effect tails that ring past the end sound over the beginning. The format is
// in docs/SOUND.md.

#include <cstdint>
#include <string>
#include <vector>

#include "tools/assetc/sound_synth.h"
#include "tools/assetc/sound_text.h"

namespace assetc {
namespace sound {

struct Instrument {
  std::string name;
  std::vector<Layer> layers;
  double volume = 1;
  double pan = 0;
  double gate = 0.9;  // share of a note's length before its release
  double transpose = 0;  // semitones
  double humanize = 0;  // random change of each note's loudness, 0..1
  bool pitched = false;  // some layer plays at the note's pitch
};

struct Note {
  double beat = 0;   // quarter notes from the start of the loop
  double beats = 0;  // its length
  std::vector<int> pitches;  // MIDI numbers; empty for "x", the instrument's own pitch
  double velocity = 1;
};

struct Track {
  size_t instrument = 0;
  std::vector<Note> notes;
  double beats = 0;
};

struct Score {
  double tempo = 100;   // quarter notes a minute
  double barBeats = 4;  // quarter notes a bar (4/4 = 4, 3/4 = 3, 6/8 = 3)
  std::string key;      // for readers: the notes are written as they sound
  Effects effects;
  uint32_t seed = 0;
  std::vector<Instrument> instruments;
  std::vector<Track> tracks;
  double loopBeats = 0;

  double loopSeconds() const { return loopBeats * 60.0 / tempo; }
};

// Reads a .score text. False after reporting the first fault through `source`.
bool parseScore(const Source& source, const std::string& text, Score& score);

// Renders the whole loop in stereo at kSampleRate, exactly loopSeconds() long.
bool renderScore(const Score& score, Stereo& out, std::string& why);

}  // namespace sound
}  // namespace assetc

#pragma once
// The text shared by the two sound sources (.sfx effects and .score music):
// lines of words with their columns, "key=value" layer settings, pitches
// written as Hz or note names, and the master lines (peak, drive, reverb,
// echo, seed). See docs/SOUND.md for the formats.

#include <cstdint>
#include <string>
#include <vector>

#include "tools/assetc/diagnostics.h"
#include "tools/assetc/sound_synth.h"

namespace assetc {
namespace sound {

struct Word {
  std::string text;
  int line = 0;    // 1-based; a continued line keeps each word's own
  int column = 0;  // 1-based
};

struct SourceLine {
  int number = 0;  // 1-based
  std::vector<Word> words;
};

// The lines that hold words, comments removed: a word starting with '#' and
// the rest of its line ('#' inside a word is a sharp, as in F#4). An indented
// line that starts with a "key=value" word continues the line above it, so a
// long layer can be written over several lines.
std::vector<SourceLine> splitSourceLines(const std::string& text);

// Where faults are reported: the file's path and the build's messages.
struct Source {
  std::string path;
  Diagnostics* diag = nullptr;
  void error(const Word& word, const std::string& what) const { diag->error(path, word.line, word.column, what); }
};

bool parseNumber(const std::string& text, double& value);
// "A4" = 69, "C#3", "Db3"; letters A to G in capitals, octaves -1 to 9.
bool parseNoteName(const std::string& text, int& midi);
// A pitch: Hz as a number, or a note name.
bool parsePitch(const std::string& text, double& hz);
bool parseWave(const std::string& text, Wave& wave);

// Splits "key=value"; false when the word has no '=' or an empty side.
bool splitSetting(const std::string& word, std::string& key, std::string& value);

// Applies one "key=value" setting to a layer. False with the reason when the
// key is unknown or the value is not a number in its range.
bool setLayerValue(Layer& layer, const std::string& key, const std::string& value, std::string& why);

// Settings that do not fit together ("fm" on a saw, say). False with why.
bool checkLayer(const Layer& layer, std::string& why);

// Reads "layer <wave> key=value..." (the words from `first`, which names the
// wave). False after reporting the fault.
bool parseLayerLine(const Source& source, const SourceLine& line, size_t first, Layer& layer);

enum class MasterLine { NotOne, Read, Failed };

// The master lines both formats share: "peak <dBFS>", "drive <amount>",
// "reverb <wet> room= damp=", "echo <seconds> feedback= mix=", "seed <n>".
MasterLine parseMasterLine(const Source& source, const SourceLine& line, Effects& effects, uint32_t& seed);

// A seed from a name, used when a source gives none.
uint32_t seedFromName(const std::string& name);

}  // namespace sound
}  // namespace assetc

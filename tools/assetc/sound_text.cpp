// Kind "sound": the words of the .sfx and .score sources (see sound_text.h).

#include "tools/assetc/sound_text.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <initializer_list>

namespace assetc {
namespace sound {

namespace {

// Newline is absent because splitSourceLines cuts at '\n' first. Counting '\r' as a space keeps
// the last word of a CRLF line free of a stray carriage return.
bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\r'; }

// One row of the settings table. The pointer to member lets a single loop in setLayerValue write
// any of these fields, which is why even whole-number settings are stored as double. Both bounds
// are inclusive.
struct LayerKey {
  const char* name;
  double Layer::*field;
  double min, max;
  bool integer;
};

// A new numeric setting needs only a row here. "freq" has none because it also takes note names,
// so setLayerValue handles it before searching the table.
const LayerKey kLayerKeys[] = {
    {"ratio", &Layer::ratio, 0.01, 64, false},
    {"duty", &Layer::duty, 0.01, 0.99, false},
    {"attack", &Layer::attack, 0, 10, false},
    {"decay", &Layer::decay, 0, 30, false},
    {"sustain", &Layer::sustain, 0, 1, false},
    {"release", &Layer::release, 0, 30, false},
    {"start", &Layer::start, 0, 30, false},
    {"length", &Layer::length, 0, 120, false},
    {"bend", &Layer::bend, -48, 48, false},
    {"bendtime", &Layer::bendTime, 0.001, 10, false},
    {"slide", &Layer::slide, -48, 48, false},
    {"lowpass", &Layer::lowpass, 0, 22000, false},
    {"highpass", &Layer::highpass, 0, 22000, false},
    {"poles", &Layer::poles, 1, 2, true},
    {"filterenv", &Layer::filterEnv, -20000, 20000, false},
    {"unison", &Layer::unison, 1, 8, true},
    {"detune", &Layer::detune, 0, 100, false},
    {"vibrato", &Layer::vibrato, 0, 20, false},
    {"vibdepth", &Layer::vibratoDepth, 0, 12, false},
    {"vibdelay", &Layer::vibratoDelay, 0, 10, false},
    {"tremolo", &Layer::tremolo, 0, 80, false},
    {"tremdepth", &Layer::tremoloDepth, 0, 1, false},
    {"fm", &Layer::fm, 0, 32, false},
    {"fmindex", &Layer::fmIndex, 0, 50, false},
    {"fmdecay", &Layer::fmDecay, 0, 30, false},
    {"breath", &Layer::breath, 0, 1, false},
    {"ring", &Layer::ring, 0.01, 30, false},
    {"bright", &Layer::bright, 0, 1, false},
    {"volume", &Layer::volume, 0, 4, false},
    {"pan", &Layer::pan, -1, 1, false},
    {"send", &Layer::send, 0, 4, false},
    {"echosend", &Layer::echoSend, 0, 4, false},
};

// %g drops trailing zeros, so the bounds 0.01 and 64 read "0.01 to 64".
std::string rangeText(double min, double max) {
  char text[64];
  std::snprintf(text, sizeof text, "%g to %g", min, max);
  return text;
}

// Reads "key=value" words after a master line's first value.
bool readMasterSettings(const Source& source, const SourceLine& line, size_t from,
                        std::initializer_list<std::pair<const char*, double*>> keys) {
  for (size_t i = from; i < line.words.size(); ++i) {
    const Word& word = line.words[i];
    // An empty key list marks a keyword that takes one value only, so the first extra word is
    // already the fault.
    if (keys.size() == 0) {
      source.error(word, "\"" + line.words[0].text + "\" takes one value, found more: \"" + word.text + "\"");
      return false;
    }
    std::string key, value;
    if (!splitSetting(word.text, key, value)) {
      source.error(word, "expected key=value, found \"" + word.text + "\"");
      return false;
    }
    double* target = nullptr;
    std::string known;
    // The loop does not stop at a match because it also gathers the names for the message below,
    // for example "room, damp".
    for (const auto& [name, field] : keys) {
      if (key == name) target = field;
      known += known.empty() ? name : std::string(", ") + name;
    }
    if (!target) {
      source.error(word, "\"" + line.words[0].text + "\" has no setting \"" + key + "\" (it has " + known + ")");
      return false;
    }
    if (!parseNumber(value, *target)) {
      source.error(word, "\"" + value + "\" is not a number");
      return false;
    }
  }
  return true;
}

// The value is stored before its range is checked, so after a false return the caller's variable
// may hold an out-of-range number and must not be used. The comparisons can be trusted to order
// the value because parseNumber refuses NaN.
bool readValue(const Source& source, const SourceLine& line, double min, double max, double& value) {
  if (line.words.size() < 2) {
    source.error(line.words[0], "\"" + line.words[0].text + "\" needs a value");
    return false;
  }
  const Word& word = line.words[1];
  if (!parseNumber(word.text, value) || value < min || value > max) {
    source.error(word, "\"" + line.words[0].text + "\" takes a number from " + rangeText(min, max) +
                                 ", found \"" + word.text + "\"");
    return false;
  }
  return true;
}

}  // namespace

std::vector<SourceLine> splitSourceLines(const std::string& text) {
  std::vector<SourceLine> lines;
  int number = 0;
  size_t at = 0;
  // With <= a last line without a newline is still read, and at then becomes size + 1, which ends
  // the loop. Text ending in '\n' gets one extra empty pass that adds no line.
  while (at <= text.size()) {
    size_t end = text.find('\n', at);
    if (end == std::string::npos) end = text.size();
    ++number;
    SourceLine line;
    line.number = number;
    const bool indented = end > at && isSpace(text[at]);
    size_t i = at;
    while (i < end) {
      while (i < end && isSpace(text[i])) ++i;
      if (i >= end || text[i] == '#') break;
      const size_t wordStart = i;
      while (i < end && !isSpace(text[i])) ++i;  // '#' inside a word is a sharp
      // Columns count bytes from the line start: in "  fm=2" the word begins at offset 2 and gets
      // column 3. A tab counts as one.
      line.words.push_back(Word{text.substr(wordStart, i - wordStart), number, static_cast<int>(wordStart - at) + 1});
    }
    if (!line.words.empty()) {
      // The first line of words has nothing above it to join, so it stands alone even when
      // indented. Blank and comment lines never enter the list, so a layer may continue across
      // them.
      const bool continues = indented && line.words[0].text.find('=') != std::string::npos && !lines.empty();
      if (continues) {
        // The words were stamped with their own line number when cut, so a fault in a continuation
        // still points at the line it was typed on.
        for (Word& word : line.words) lines.back().words.push_back(std::move(word));
      } else {
        lines.push_back(std::move(line));
      }
    }
    at = end + 1;
  }
  return lines;
}

// The whole text must be used up, so "12x" fails. Words such as "inf" or "nan", and overflows such
// as 1e999, fail the finite test. On failure value keeps what it had.
bool parseNumber(const std::string& text, double& value) {
  if (text.empty()) return false;
  char* end = nullptr;
  const double v = std::strtod(text.c_str(), &end);
  if (end != text.c_str() + text.size() || !std::isfinite(v)) return false;
  value = v;
  return true;
}

bool parseNoteName(const std::string& text, int& midi) {
  // Semitones above C, indexed by letter from A: A and B come first with 9 and 11 because octaves
  // start at C.
  static const int kSemitone[] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
  if (text.size() < 2 || text[0] < 'A' || text[0] > 'G') return false;
  int semitone = kSemitone[text[0] - 'A'];
  size_t i = 1;
  if (text[i] == '#') {
    ++semitone;
    ++i;
  } else if (text[i] == 'b') {
    --semitone;
    ++i;
  }
  if (i >= text.size()) return false;
  bool negative = false;
  if (text[i] == '-') {
    negative = true;
    ++i;
  }
  // Exactly one digit must remain and it must end the text, so "A10" and "A4x" are refused.
  if (i + 1 != text.size() || text[i] < '0' || text[i] > '9') return false;
  const int octave = negative ? -(text[i] - '0') : text[i] - '0';
  if (octave < -1) return false;
  // "C#3" gives (3 + 1) * 12 + 1 = 49. An accidental may cross the octave: "Cb4" gives 60 - 1 =
  // 59, the same as "B3".
  midi = (octave + 1) * 12 + semitone;
  // The number can still fall outside MIDI: "G9" is 127 and passes, "A9" is 129 and fails, "Cb-1"
  // is -1 and fails. midi has been written by then, so use it only on true.
  return midi >= 0 && midi <= 127;
}

// Trying the note first causes no mix-up, since a note starts with a capital A to G and no number
// does. On false, hz may hold a number outside the range.
bool parsePitch(const std::string& text, double& hz) {
  int midi = 0;
  if (parseNoteName(text, midi)) {
    hz = midiFrequency(midi);
    return true;
  }
  return parseNumber(text, hz) && hz >= 1 && hz <= 20000;
}

bool parseWave(const std::string& text, Wave& wave) {
  static const std::pair<const char*, Wave> kWaves[] = {
      {"sine", Wave::Sine}, {"triangle", Wave::Triangle}, {"square", Wave::Square},
      {"saw", Wave::Saw},   {"noise", Wave::Noise},       {"pluck", Wave::Pluck}};
  for (const auto& [name, value] : kWaves) {
    if (text == name) {
      wave = value;
      return true;
    }
  }
  return false;
}

// The cut is at the first '=', so "a=b=c" gives the key "a" and the value "b=c". "=3" and "fm="
// are refused, and both outputs stay untouched.
bool splitSetting(const std::string& word, std::string& key, std::string& value) {
  const size_t equals = word.find('=');
  if (equals == std::string::npos || equals == 0 || equals + 1 == word.size()) return false;
  key = word.substr(0, equals);
  value = word.substr(equals + 1);
  return true;
}

bool setLayerValue(Layer& layer, const std::string& key, const std::string& value, std::string& why) {
  if (key == "freq") {
    if (!parsePitch(value, layer.freq)) {
      why = "freq takes Hz (1 to 20000) or a note name such as A4 or C#5, found \"" + value + "\"";
      return false;
    }
    return true;
  }
  for (const LayerKey& entry : kLayerKeys) {
    if (key != entry.name) continue;
    double v = 0;
    // The number goes into a local first, so a refused value leaves the layer's field as it was.
    // For whole-number settings 2.0 passes and 2.5 does not.
    if (!parseNumber(value, v) || v < entry.min || v > entry.max || (entry.integer && v != std::floor(v))) {
      why = key + " takes " + (entry.integer ? "a whole number" : "a number") + " from " +
            rangeText(entry.min, entry.max) + ", found \"" + value + "\"";
      return false;
    }
    layer.*entry.field = v;
    return true;
  }
  why = "a layer has no setting \"" + key + "\" (see docs/SOUND.md)";
  return false;
}

// These rules compare several fields, so the check belongs after the last setting: "filterenv="
// may legally be written before "lowpass=".
bool checkLayer(const Layer& layer, std::string& why) {
  if (layer.fm > 0 && layer.wave != Wave::Sine) {
    why = "fm= works on sine layers only";
    return false;
  }
  if (layer.filterEnv != 0 && layer.lowpass <= 0) {
    why = "filterenv= moves the low-pass cutoff: give lowpass= too";
    return false;
  }
  if (layer.wave == Wave::Pluck && (layer.bend != 0 || layer.slide != 0 || layer.vibrato > 0 || layer.unison > 1)) {
    why = "a pluck keeps its pitch: bend, slide, vibrato and unison do not apply";
    return false;
  }
  return true;
}

bool parseLayerLine(const Source& source, const SourceLine& line, size_t first, Layer& layer) {
  // The back() call needs at least one word, which splitSourceLines ensures by storing only lines
  // that have some.
  if (first >= line.words.size()) {
    source.error(line.words.back(), "a layer needs its wave: sine, triangle, square, saw, noise or pluck");
    return false;
  }
  // Starting from the defaults keeps settings of an earlier layer out when the caller reuses the
  // object.
  layer = Layer{};
  const Word& waveWord = line.words[first];
  if (!parseWave(waveWord.text, layer.wave)) {
    source.error(waveWord,
                 "unknown wave \"" + waveWord.text + "\" (sine, triangle, square, saw, noise or pluck)");
    return false;
  }
  // A plucked string rings by itself; its envelope only opens and closes.
  if (layer.wave == Wave::Pluck) layer.release = 0.08;
  // Settings come after the pluck default, so "release=0.5" replaces the 0.08. When a key is
  // repeated, the last one wins.
  for (size_t i = first + 1; i < line.words.size(); ++i) {
    const Word& word = line.words[i];
    std::string key, value, why;
    if (!splitSetting(word.text, key, value)) {
      source.error(word, "expected key=value, found \"" + word.text + "\"");
      return false;
    }
    if (!setLayerValue(layer, key, value, why)) {
      source.error(word, why);
      return false;
    }
  }
  std::string why;
  if (!checkLayer(layer, why)) {
    // The fault lies in a combination of settings, so it is reported at the wave word rather than
    // at one of them.
    source.error(waveWord, why);
    return false;
  }
  return true;
}

// NotOne is returned without a message, leaving the caller free to try the line as something else.
// Failed means the fault has already been reported. The line must hold at least one word.
MasterLine parseMasterLine(const Source& source, const SourceLine& line, Effects& effects, uint32_t& seed) {
  const std::string& keyword = line.words[0].text;
  if (keyword == "peak") {
    if (!readValue(source, line, -30, -0.1, effects.peakDb)) return MasterLine::Failed;
    return readMasterSettings(source, line, 2, {}) ? MasterLine::Read : MasterLine::Failed;
  }
  if (keyword == "drive") {
    if (!readValue(source, line, 0, 10, effects.drive)) return MasterLine::Failed;
    return readMasterSettings(source, line, 2, {}) ? MasterLine::Read : MasterLine::Failed;
  }
  if (keyword == "reverb") {
    if (!readValue(source, line, 0, 4, effects.reverb)) return MasterLine::Failed;
    // Word 0 is the keyword and word 1 the wet amount, so the settings start at word 2, as in
    // "reverb 0.3 room=0.6".
    return readMasterSettings(source, line, 2, {{"room", &effects.room}, {"damp", &effects.damp}})
               ? MasterLine::Read
               : MasterLine::Failed;
  }
  if (keyword == "echo") {
    if (!readValue(source, line, 0.01, 2, effects.echo)) return MasterLine::Failed;
    if (!readMasterSettings(source, line, 2, {{"feedback", &effects.feedback}, {"mix", &effects.echoMix}}))
      return MasterLine::Failed;
    return MasterLine::Read;
  }
  if (keyword == "seed") {
    double value = 0;
    if (!readValue(source, line, 0, 4294967295.0, value)) return MasterLine::Failed;
    // A double holds every 32-bit whole number exactly, and the range check keeps the cast within
    // uint32_t. A fraction is cut off: 7.9 becomes 7.
    seed = static_cast<uint32_t>(value);
    return readMasterSettings(source, line, 2, {}) ? MasterLine::Read : MasterLine::Failed;
  }
  return MasterLine::NotOne;
}

// The same name gives the same seed on each run, and an empty name gives the starting constant.
// Taking bytes as unsigned char keeps values above 127 from being sign-extended, and the
// multiplication wraps modulo 2^32 by design.
uint32_t seedFromName(const std::string& name) {
  uint32_t h = 2166136261u;  // FNV-1a
  for (unsigned char c : name) {
    h ^= c;
    h *= 16777619u;
  }
  return h;
}

}  // namespace sound
}  // namespace assetc

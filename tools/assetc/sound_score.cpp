// Kind "sound": .score music (see sound_score.h).

#include "tools/assetc/sound_score.h"

#include <cmath>
#include <cstdio>
#include <map>
#include <thread>

namespace assetc {
namespace sound {

namespace {

// Reads a text score and renders it as a stereo loop. parseScore first goes through the lines,
// storing instruments and settings and keeping pattern and track words unread. Once all lines are
// known, an Expander plays each track's words into notes at absolute positions in quarter notes,
// and the track lengths are checked against each other and the bar. renderScore then expects such
// a checked score: it renders the tracks on several threads into separate buses, adds these up and
// mixes them down.
constexpr double kEpsilon = 1e-6;
// Bounds the recursion, since a pattern that plays itself would otherwise never end. A track's own
// words are at depth 0, so patterns may nest 16 deep.
constexpr int kMaxPatternDepth = 16;
constexpr double kMaxLoopSeconds = 120;  // a few hundred MB of buses at most

// The first word of a line is looked up here. A match ends the notes of the open pattern or track;
// a line with another first word continues them.
const char* const kKeywords[] = {"tempo", "meter", "key",   "peak",    "drive", "reverb",
                                 "echo",  "seed",  "layer", "pattern", "track", "instrument"};

bool isKeyword(const std::string& word) {
  for (const char* keyword : kKeywords) {
    if (word == keyword) return true;
  }
  return false;
}

// %g drops needless zeros, so messages say 3 or 1.5, not 3.000000.
std::string beatsText(double beats) {
  char text[32];
  std::snprintf(text, sizeof text, "%g", beats);
  return text;
}

// Pattern names start with a small letter, so they never read as notes.
bool isPatternName(const std::string& name) {
  // "r" and "x" are refused because readNote takes them as a rest and as the instrument's own
  // pitch, so such a pattern could never be played.
  if (name.empty() || name[0] < 'a' || name[0] > 'z' || name == "r" || name == "x") return false;
  for (char c : name) {
    const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
    if (!ok) return false;
  }
  // A note line starting with a pattern called "echo" would be read as an echo setting, so
  // keywords can't be names.
  return !isKeyword(name);
}

// The words of one pattern or track, gathered from its heading line and the note lines below it.
// They stay uninterpreted until the Expander reads them.
struct Block {
  Word head;  // the "pattern" or "track" word, for messages
  std::vector<Word> words;
};

struct Pattern {
  Block block;
};

struct TrackBlock {
  // An index and not a pointer, because score.instruments may move in memory when a later
  // instrument is added.
  size_t instrument = 0;
  Block block;
};

// "/4", "/8.", "/8t": quarter notes in a length.
bool parseLength(const std::string& text, double& beats) {
  if (text.empty()) return false;
  size_t end = 0;
  while (end < text.size() && text[end] >= '0' && text[end] <= '9') ++end;
  // At most two digits, which also keeps stoi within its range.
  if (end == 0 || end > 2) return false;
  const int division = std::stoi(text.substr(0, end));
  if (division != 1 && division != 2 && division != 4 && division != 8 && division != 16 && division != 32)
    return false;
  // A whole note is 4 quarter notes, so "8" gives 0.5. A dot makes that 0.75, and a "t" makes it a
  // third, so that three triplet notes fill the time of two plain ones.
  beats = 4.0 / division;
  if (end == text.size()) return true;
  if (end + 1 != text.size()) return false;
  if (text[end] == '.') {
    beats *= 1.5;
    return true;
  }
  if (text[end] == 't') {
    beats *= 2.0 / 3.0;
    return true;
  }
  return false;
}

// Plays the words of a track, and of the patterns they name, into a flat list of notes. It holds
// only references, so the source, score and patterns must outlive it. One Expander can serve
// several tracks in turn, because expandTrack resets the state for each.
class Expander {
 public:
  Expander(const Source& source, const Score& score, const std::map<std::string, Pattern>& patterns)
      : source_(source), score_(score), patterns_(patterns) {}

  bool expandTrack(const TrackBlock& block, Track& track) {
    track = Track{};
    track.instrument = block.instrument;
    track_ = &track;
    position_ = 0;
    if (!expand(block.block, 0, 0)) return false;
    // Taken from the position and not from the last note, so rests at the end count towards the
    // track's length.
    track.beats = position_;
    return true;
  }

 private:
  // Plays one block from the current position and calls itself through playPattern for nested
  // patterns. Bar start and note length are local: a pattern begins with quarter notes whatever
  // came before it, its bar lines count from its own start, and the caller's length is unchanged
  // afterwards.
  bool expand(const Block& block, int transpose, int depth) {
    double barStart = position_;
    double length = 1;  // a quarter until a note says otherwise
    for (const Word& word : block.words) {
      if (word.text == "|") {
        const double span = position_ - barStart;
        const double bars = span / score_.barBeats;
        // The span may cover several bars but not zero, so a bar line at the very start or two in
        // a row are faults. The tolerance is for triplets, whose thirds don't add up exactly. In
        // 4/4, eight eighths make 4 quarter notes and pass; seven make 3.5 and fail.
        if (span < kEpsilon || std::fabs(bars - std::round(bars)) > kEpsilon) {
          source_.error(word, "the notes since the last bar line last " + beatsText(span) +
                                  " quarter notes; a bar lasts " + beatsText(score_.barBeats));
          return false;
        }
        barStart = position_;
        continue;
      }
      // Any note or pattern may carry "*COUNT" to play it several times.
      std::string text = word.text;
      int count = 1;
      const size_t star = text.find('*');
      // The count is cut off first, so it comes last in a word: "C4/8*3" plays three eighths and
      // moves on by 1.5 quarter notes.
      if (star != std::string::npos) {
        double value = 0;
        if (!parseNumber(text.substr(star + 1), value) || value < 1 || value > 64 || value != std::floor(value)) {
          source_.error(word, "the count after '*' is a whole number from 1 to 64, in \"" + word.text + "\"");
          return false;
        }
        count = static_cast<int>(value);
        text.resize(star);
      }
      bool isNote = false;
      for (int i = 0; i < count; ++i) {
        if (!readNote(word, text, transpose, length, isNote)) return false;
        // The word is no note, and readNote has left the position alone. playPattern then gets the
        // full count.
        if (!isNote) break;
      }
      if (isNote) continue;
      if (!playPattern(word, text, count, transpose, depth)) return false;
    }
    return true;
  }

  // A note word: PITCHES[/LENGTH][:VELOCITY] where PITCHES is a rest ("r" or
  // "-"), a tie ("~"), the instrument's own pitch ("x") or notes joined by '+'.
  bool readNote(const Word& word, std::string text, int transpose, double& length, bool& isNote) {
    double velocity = 1;
    const size_t colon = text.find(':');
    if (colon != std::string::npos) {
      if (!parseNumber(text.substr(colon + 1), velocity) || velocity < 0 || velocity > 2) {
        source_.error(word, "the loudness after ':' is a number from 0 to 2, in \"" + word.text + "\"");
        return false;
      }
      // The loudness is removed before the length is looked for, so the order in a word is pitch,
      // length, loudness, as in "C4/8:0.5".
      text.resize(colon);
    }
    std::string pitchText = text;
    const size_t slash = text.find('/');
    bool lengthGiven = false;
    // A word without a length takes that of the word before it: "C4/8 D4 r" is three eighths.
    double beats = length;
    if (slash != std::string::npos) {
      if (!parseLength(text.substr(slash + 1), beats)) {
        source_.error(word, "the length after '/' is 1, 2, 4, 8, 16 or 32, with '.' for dotted or 't' for a "
                            "triplet, in \"" + word.text + "\"");
        return false;
      }
      lengthGiven = true;
      pitchText.resize(slash);
    }

    Note note;
    note.beat = position_;
    note.beats = beats;
    note.velocity = velocity;
    const Instrument& instrument = score_.instruments[track_->instrument];
    // A rest adds no note. It only passes through to the end of the method, where the position
    // moves on.
    if (pitchText == "r" || pitchText == "-") {
      isNote = true;
    } else if (pitchText == "~") {
      isNote = true;
      // The last note must end exactly where the track now stands. After a rest it doesn't, so a
      // tie there is refused. A tie after a chord lengthens the whole chord, since a chord is one
      // note with several pitches.
      if (track_->notes.empty() || std::fabs(track_->notes.back().beat + track_->notes.back().beats - position_) > kEpsilon) {
        source_.error(word, "a tie '~' lengthens the note just before it, and there is none");
        return false;
      }
      track_->notes.back().beats += beats;
    } else if (pitchText == "x") {
      isNote = true;
      // Such an instrument has a layer that takes its frequency from the note, and "x" has none to
      // give.
      if (instrument.pitched) {
        source_.error(word, "instrument \"" + instrument.name + "\" plays at the notes' pitch: write a note, not x");
        return false;
      }
      // The pitch list stays empty, which renderTrack reads as the instrument's own pitch.
      track_->notes.push_back(note);
    } else {
      size_t from = 0;
      // The bound includes the end of the text, so the empty name after a trailing '+' is examined
      // too and not passed over. For "C4+E4" the names start at 0 and 3, then from becomes 6 and
      // the loop ends.
      while (from <= pitchText.size()) {
        size_t plus = pitchText.find('+', from);
        if (plus == std::string::npos) plus = pitchText.size();
        int midi = 0;
        if (!parseNoteName(pitchText.substr(from, plus - from), midi)) {
          // Returns without a message and with isNote still false, so expand tries the word as a
          // pattern. A length, a loudness or an earlier note of a chord shows that a note was
          // meant, and the fault is reported.
          if (from == 0 && !lengthGiven && colon == std::string::npos) return true;  // maybe a pattern
          source_.error(word, "\"" + pitchText.substr(from, plus - from) +
                                  "\" is not a note (C4, F#3, Bb2 ...), a rest (r), a tie (~) or x");
          return false;
        }
        midi += transpose;
        // Tests the pitch after the shifts of all enclosing patterns. The instrument's own
        // transpose is not part of it; renderTrack adds that later.
        if (midi < 0 || midi > 127) {
          source_.error(word, "transposed out of the range of notes");
          return false;
        }
        note.pitches.push_back(midi);
        from = plus + 1;
      }
      isNote = true;
      track_->notes.push_back(note);
    }
    // Notes, rests and ties all end here: each hands its length on to the next word and moves the
    // position.
    length = beats;
    position_ += beats;
    return true;
  }

  // NAME or NAME^SEMITONES, played `count` times.
  bool playPattern(const Word& word, std::string name, int count, int transpose, int depth) {
    // Without a '^' the pattern plays at the pitch of the block around it.
    int shift = 0;
    const size_t caret = name.find('^');
    if (caret != std::string::npos) {
      double value = 0;
      if (!parseNumber(name.substr(caret + 1), value) || std::fabs(value) > 48 || value != std::floor(value)) {
        source_.error(word, "the shift after '^' is a whole number of semitones, in \"" + word.text + "\"");
        return false;
      }
      // The value is whole and between -48 and 48 by now, so the cast loses nothing. "riff^-12"
      // leaves the name "riff" and a shift of -12.
      shift = static_cast<int>(value);
      name.resize(caret);
    }
    const auto found = patterns_.find(name);
    if (found == patterns_.end()) {
      source_.error(word, "\"" + name + "\" is neither a note nor a pattern");
      return false;
    }
    if (depth >= kMaxPatternDepth) {
      source_.error(word, "patterns nested too deep (does \"" + name + "\" play itself?)");
      return false;
    }
    for (int i = 0; i < count; ++i) {
      // Shifts add up through the nesting: a pattern played with ^5 inside one played with ^7
      // sounds 12 semitones higher. The position runs on, so each repeat starts where the last one
      // ended.
      if (!expand(found->second.block, transpose + shift, depth + 1)) return false;
    }
    return true;
  }

  const Source& source_;
  const Score& score_;
  const std::map<std::string, Pattern>& patterns_;
  // The caller's track, set for the length of one expandTrack call.
  Track* track_ = nullptr;
  // Quarter notes since the start of the track, shared by all nesting levels.
  double position_ = 0;
};

bool readInstrumentSetting(const Source& source, const Word& word, Instrument& instrument) {
  std::string key, value;
  if (!splitSetting(word.text, key, value)) {
    source.error(word, "expected key=value, found \"" + word.text + "\"");
    return false;
  }
  struct Entry {
    const char* name;
    double* field;
    double min, max;
  };
  // Each name is tied to the field it sets and the range it accepts, both ends included. A new
  // setting needs a row here and its name in the message at the end.
  const Entry entries[] = {{"volume", &instrument.volume, 0, 4},      {"pan", &instrument.pan, -1, 1},
                           {"gate", &instrument.gate, 0.05, 4},       {"transpose", &instrument.transpose, -48, 48},
                           {"humanize", &instrument.humanize, 0, 1}};
  for (const Entry& entry : entries) {
    if (key != entry.name) continue;
    double v = 0;
    // The number is read into a local first, so a refused value never reaches the instrument. For
    // pan=1.5 the message gives the range as -1 to 1.
    if (!parseNumber(value, v) || v < entry.min || v > entry.max) {
      char range[64];
      std::snprintf(range, sizeof range, "%g to %g", entry.min, entry.max);
      source.error(word, key + " takes a number from " + range + ", found \"" + value + "\"");
      return false;
    }
    *entry.field = v;
    return true;
  }
  source.error(word, "an instrument has no setting \"" + key + "\" (volume, pan, gate, transpose, humanize)");
  return false;
}

bool parseMeter(const std::string& text, double& barBeats) {
  const size_t slash = text.find('/');
  double top = 0, bottom = 0;
  if (slash == std::string::npos || !parseNumber(text.substr(0, slash), top) ||
      !parseNumber(text.substr(slash + 1), bottom))
    return false;
  if (top < 1 || top > 16 || top != std::floor(top)) return false;
  if (bottom != 2 && bottom != 4 && bottom != 8 && bottom != 16) return false;
  // Converts the bar to quarter notes, the unit of all positions here: 4/4 gives 4, while 3/4 and
  // 6/8 both give 3.
  barBeats = top * 4.0 / bottom;
  return true;
}

}  // namespace

// Stops at the first fault with false, and score may then be partly filled. Line order matters
// only in places: a track needs its instrument above it and a layer its instrument line, while
// patterns, tempo and meter may come later.
bool parseScore(const Source& source, const std::string& text, Score& score) {
  score = Score{};
  score.seed = seedFromName(source.path.substr(source.path.find_last_of('/') + 1));
  std::map<std::string, Pattern> patterns;
  std::vector<TrackBlock> trackBlocks;
  Block* open = nullptr;  // the pattern or track that note lines add to
  // Points into a vector that grows, so it must not be kept past the next instrument. It isn't:
  // any keyword other than "layer" clears it, and an instrument line sets it again after adding
  // its element.
  Instrument* instrument = nullptr;  // the instrument that layer lines add to
  bool tempoGiven = false;

  for (const SourceLine& line : splitSourceLines(text)) {
    const Word& keyword = line.words[0];
    if (!isKeyword(keyword.text)) {
      if (!open) {
        source.error(keyword, "unknown line \"" + keyword.text + "\"; notes belong under a pattern or track line");
        return false;
      }
      // The first word is a note like the rest, so the whole line is appended. Notes may run over
      // as many lines as needed.
      open->words.insert(open->words.end(), line.words.begin(), line.words.end());
      continue;
    }
    // Any keyword line closes the block, even a tempo line between two note lines. This also drops
    // the pointer into trackBlocks before that vector can grow.
    open = nullptr;
    if (keyword.text != "layer") instrument = nullptr;

    // Master lines are tried first, because effects share them; only the words it leaves go on to
    // the chain below.
    const MasterLine master = parseMasterLine(source, line, score.effects, score.seed);
    if (master == MasterLine::Failed) return false;
    if (master == MasterLine::Read) continue;

    if (keyword.text == "tempo") {
      if (line.words.size() != 2 || !parseNumber(line.words[1].text, score.tempo) || score.tempo < 30 ||
          score.tempo > 300) {
        source.error(line.words.size() > 1 ? line.words[1] : keyword, "\"tempo\" takes quarter notes a minute, 30 to 300");
        return false;
      }
      tempoGiven = true;
    } else if (keyword.text == "meter") {
      if (line.words.size() != 2 || !parseMeter(line.words[1].text, score.barBeats)) {
        source.error(line.words.size() > 1 ? line.words[1] : keyword,
                     "\"meter\" takes beats/unit such as 4/4, 3/4 or 6/8");
        return false;
      }
    } else if (keyword.text == "key") {
      // Kept as text for display: the words are joined again with single spaces, and neither
      // expansion nor rendering reads them.
      for (size_t i = 1; i < line.words.size(); ++i) score.key += (i > 1 ? " " : "") + line.words[i].text;
    } else if (keyword.text == "instrument") {
      // A '=' in the first word means the settings began without a name, as in "instrument
      // volume=1".
      if (line.words.size() < 2 || line.words[1].text.find('=') != std::string::npos) {
        source.error(keyword, "\"instrument\" needs a name");
        return false;
      }
      for (const Instrument& other : score.instruments) {
        if (other.name == line.words[1].text) {
          source.error(line.words[1], "instrument \"" + other.name + "\" is defined twice");
          return false;
        }
      }
      score.instruments.push_back(Instrument{});
      instrument = &score.instruments.back();
      instrument->name = line.words[1].text;
      for (size_t i = 2; i < line.words.size(); ++i) {
        if (!readInstrumentSetting(source, line.words[i], *instrument)) return false;
      }
    } else if (keyword.text == "layer") {
      if (!instrument) {
        source.error(keyword, "a layer line belongs under an instrument line");
        return false;
      }
      Layer layer;
      if (!parseLayerLine(source, line, 1, layer)) return false;
      // One layer without a fixed frequency is enough to make the instrument need notes. Noise
      // doesn't count, as it can sound without a pitch.
      if (layer.freq <= 0 && layer.wave != Wave::Noise) instrument->pitched = true;
      instrument->layers.push_back(layer);
    } else if (keyword.text == "pattern") {
      if (line.words.size() < 2 || !isPatternName(line.words[1].text)) {
        source.error(line.words.size() > 1 ? line.words[1] : keyword,
                     "a pattern's name starts with a small letter and has letters, digits and '_'");
        return false;
      }
      const std::string& name = line.words[1].text;
      if (patterns.count(name)) {
        source.error(line.words[1], "pattern \"" + name + "\" is defined twice");
        return false;
      }
      Pattern& pattern = patterns[name];
      pattern.block.head = keyword;
      // Notes may begin on the heading line, right after the name; the same holds for a track.
      pattern.block.words.assign(line.words.begin() + 2, line.words.end());
      open = &pattern.block;
    } else if (keyword.text == "track") {
      if (line.words.size() < 2) {
        source.error(keyword, "\"track\" names the instrument it plays");
        return false;
      }
      // The size of the list stands for "not found", since no valid index can equal it.
      size_t index = score.instruments.size();
      for (size_t i = 0; i < score.instruments.size(); ++i) {
        if (score.instruments[i].name == line.words[1].text) index = i;
      }
      if (index == score.instruments.size()) {
        source.error(line.words[1], "no instrument \"" + line.words[1].text + "\" above this track");
        return false;
      }
      trackBlocks.push_back(TrackBlock{index, Block{keyword, {line.words.begin() + 2, line.words.end()}}});
      // Taken after push_back, which may have moved the earlier blocks.
      open = &trackBlocks.back().block;
    }
  }

  if (!tempoGiven) {
    source.diag->error(source.path, 0, 0, "a score needs a tempo line");
    return false;
  }
  // Applies to each instrument, even one that no track plays.
  for (const Instrument& each : score.instruments) {
    if (each.layers.empty()) {
      source.diag->error(source.path, 0, 0, "instrument \"" + each.name + "\" has no layer");
      return false;
    }
  }
  if (trackBlocks.empty()) {
    source.diag->error(source.path, 0, 0, "a score needs at least one track");
    return false;
  }

  // Waits until all lines are read, so a track may use a pattern defined below it, and every bar
  // line is checked against the final meter.
  Expander expander(source, score, patterns);
  for (const TrackBlock& block : trackBlocks) {
    Track track;
    if (!expander.expandTrack(block, track)) return false;
    score.tracks.push_back(std::move(track));
  }
  for (size_t i = 0; i < score.tracks.size(); ++i) {
    score.loopBeats = std::max(score.loopBeats, score.tracks[i].beats);
  }
  for (size_t i = 0; i < score.tracks.size(); ++i) {
    // All tracks repeat together, so a shorter one is reported instead of being filled up with
    // silence. The tolerance again absorbs the rounding of triplets.
    if (std::fabs(score.tracks[i].beats - score.loopBeats) > kEpsilon) {
      source.error(trackBlocks[i].block.head, "this track lasts " + beatsText(score.tracks[i].beats) +
                                                  " quarter notes and the longest " + beatsText(score.loopBeats) +
                                                  "; a loop needs every track as long");
      return false;
    }
  }
  const double bars = score.loopBeats / score.barBeats;
  // Bar lines are optional and notes after the last one go unchecked in expand, so the total is
  // tested here. In 4/4, 30 quarter notes are 7.5 bars and are refused; an empty loop is refused
  // as well.
  if (score.loopBeats < kEpsilon || std::fabs(bars - std::round(bars)) > kEpsilon) {
    source.error(trackBlocks[0].block.head, "the loop lasts " + beatsText(score.loopBeats) +
                                                " quarter notes, not a whole number of bars");
    return false;
  }
  if (score.loopSeconds() > kMaxLoopSeconds) {
    source.error(trackBlocks[0].block.head, "the loop lasts more than 120 seconds");
    return false;
  }
  return true;
}

namespace {

// Renders each note once for every pair of pitch and layer. Seeds are derived step by step from
// score, track, note, pitch and layer, so they don't depend on which thread runs first. The score
// is only read and just the given buses are written, which lets several calls run at once on
// different buses.
void renderTrack(const Score& score, size_t t, Buses& buses) {
  const double secondsPerBeat = 60.0 / score.tempo;
  const Track& track = score.tracks[t];
  const Instrument& instrument = score.instruments[track.instrument];
  const uint32_t trackSeed = mixSeed(score.seed, static_cast<uint32_t>(t));
  for (size_t n = 0; n < track.notes.size(); ++n) {
    const Note& note = track.notes[n];
    const uint32_t noteSeed = mixSeed(trackSeed, static_cast<uint32_t>(n));
    // Dividing by 2^32 brings the number to between 0 and 1, and the rest stretches it to -1 up to
    // 1. With humanize at 0.1 the note's gain varies between 0.9 and 1.1 times its plain value.
    const double jitter = mixSeed(noteSeed, 0xffffu) / 4294967296.0 * 2.0 - 1.0;
    const double gain = note.velocity * instrument.volume * (1.0 + instrument.humanize * jitter);
    // Silent notes are skipped before the costly rendering. Seeds use the note's index, so the
    // notes after it sound the same.
    if (gain <= 0) continue;
    // Stands in for the empty pitch list of an "x" note, so the loop below runs once; -1 marks
    // that there is no pitch.
    const std::vector<int> own = {-1};
    const std::vector<int>& pitches = note.pitches.empty() ? own : note.pitches;
    for (size_t p = 0; p < pitches.size(); ++p) {
      for (size_t l = 0; l < instrument.layers.size(); ++l) {
        const Layer& layer = instrument.layers[l];
        double frequency = layer.freq;
        // A layer's fixed frequency wins over the note. If neither gives one, the frequency stays
        // at or below 0, which after parseScore happens only for noise.
        if (frequency <= 0 && pitches[p] >= 0) {
          frequency = midiFrequency(pitches[p] + instrument.transpose) * layer.ratio;
        }
        // A layer's own length overrides the note's. Otherwise a quarter note at tempo 120 with a
        // gate of 0.9 is held for 0.45 seconds.
        const double gate = layer.length > 0 ? layer.length : note.beats * secondsPerBeat * instrument.gate;
        const uint32_t seed = mixSeed(mixSeed(noteSeed, static_cast<uint32_t>(p)), static_cast<uint32_t>(l));
        const std::vector<float> mono = renderLayer(layer, frequency, gate, seed);
        // At tempo 120 a note at beat 6 starts after 3 seconds, and the layer's own start is added
        // to that.
        const double start = note.beat * secondsPerBeat + layer.start;
        addLayer(buses, static_cast<size_t>(std::lround(start * kSampleRate)), mono, gain, layer, instrument.pan);
      }
    }
  }
}

void addInto(std::vector<float>& into, const std::vector<float>& from) {
  // The buses of two groups may differ in length, so the shorter one is extended with silence and
  // no tail is lost.
  if (into.size() < from.size()) into.resize(from.size(), 0.0f);
  for (size_t i = 0; i < from.size(); ++i) into[i] += from[i];
}

void addInto(Stereo& into, const Stereo& from) {
  addInto(into.left, from.left);
  addInto(into.right, from.right);
}

}  // namespace

bool renderScore(const Score& score, Stereo& out, std::string& why) {
  // Tracks render in a fixed number of groups at once, each group in track
  // order and the groups added in order: the sum, and so every byte of the
  // output, is the same on any machine.
  constexpr size_t kGroups = 4;
  std::vector<Buses> groups(kGroups, Buses(score.effects));
  std::vector<std::thread> workers;
  for (size_t g = 0; g < kGroups; ++g) {
    workers.emplace_back([&score, &groups, g] {
      // Each thread takes every fourth track and writes only its own group, so no lock is needed.
      // With six tracks, group 0 renders tracks 0 and 4, group 1 tracks 1 and 5, and the others
      // one each.
      for (size_t t = g; t < score.tracks.size(); t += kGroups) renderTrack(score, t, groups[g]);
    });
  }
  // All threads must have ended before their buses are read; destroying a thread that was not
  // joined would also end the program.
  for (std::thread& worker : workers) worker.join();
  Buses& buses = groups[0];
  for (size_t g = 1; g < kGroups; ++g) {
    addInto(buses.dry, groups[g].dry);
    addInto(buses.reverbSend, groups[g].reverbSend);
    addInto(buses.echoSend, groups[g].echoSend);
    // Replaces the group just added with a fresh one, so that its samples needn't stay in memory
    // during the mixdown.
    groups[g] = Buses(score.effects);
  }
  // The loop's length in frames goes to mixDown, where renderEffect passes 0 because an effect
  // doesn't repeat.
  const size_t loopFrames = static_cast<size_t>(std::lround(score.loopSeconds() * kSampleRate));
  if (!mixDown(buses, score.effects, loopFrames, out)) {
    why = "the score is silent";
    return false;
  }
  return true;
}

}  // namespace sound
}  // namespace assetc

// Kind "sound": music and sound effects synthesized from text sources.
//   soundEffect/<name>.sfx   -> soundEffect/<name>.ogg (Ogg Vorbis, through sox)
//   soundBGM/<name>.score    -> soundBGM/<name>.mp3    (MP3, through lame)
// The sources and the synthesizer are described in docs/SOUND.md.

#include <cstdio>
#include <ostream>

#include "tools/assetc/file_io.h"
#include "tools/assetc/module.h"
#include "tools/assetc/sound_effect.h"
#include "tools/assetc/sound_encode.h"
#include "tools/assetc/sound_score.h"

namespace assetc {

namespace {

// Connects the sound synthesizer to the asset build. planSounds turns source names into jobs of
// one input and one output, and buildSound carries out a job: it checks the name's length, reads
// the text, renders it, wraps the samples as WAV, encodes them and writes the file. decodeSound
// follows the same parsers but only prints a summary. The extension alone decides between music
// and effect, and the table at the end hands these functions to the tool.
constexpr const char* kEffectFolder = "soundEffect/";
constexpr const char* kMusicFolder = "soundBGM/";
// The game builds "soundEffect/%s.ogg" in 48 bytes and "soundBGM/%s.mp3" in 64.
constexpr size_t kLongestEffectName = 29;
// "soundBGM/" and ".mp3" add 13 characters to 47, which makes 61 bytes with the ending zero. An
// effect name of 29 comes to 46 bytes in the same way.
constexpr size_t kLongestMusicName = 47;

bool isDirectlyIn(const std::string& name, const std::string& folder, const char* extension) {
  // rfind from position 0 can match only at the start, so it is a prefix test. The second test
  // refuses subfolders: "soundEffect/a/b.sfx" gets no job.
  return name.rfind(folder, 0) == 0 && name.find('/', folder.size()) == std::string::npos &&
         extensionOf(name) == extension;
}

std::string stem(const std::string& name) {
  const std::string base = baseNameOf(name);
  return base.substr(0, base.size() - extensionOf(base).size());
}

// Sources that match neither folder and extension are passed over without a message.
void planSounds(const BuildContext&, const std::vector<std::string>& sources, std::vector<Job>& jobs) {
  for (const std::string& source : sources) {
    if (isDirectlyIn(source, kEffectFolder, ".sfx")) {
      jobs.push_back(Job{{source}, {kEffectFolder + stem(source) + ".ogg"}});
    } else if (isDirectlyIn(source, kMusicFolder, ".score")) {
      jobs.push_back(Job{{source}, {kMusicFolder + stem(source) + ".mp3"}});
    }
  }
}

bool readSource(const std::string& path, std::string& text, Diagnostics& diag) {
  const auto bytes = readWholeFile(path);
  if (!bytes) {
    diag.error(path, 0, 0, "cannot read the file");
    return false;
  }
  text.assign(bytes->begin(), bytes->end());
  return true;
}

// Parses and renders one source; false after reporting.
bool renderSource(const std::string& path, const std::string& text, Diagnostics& diag, sound::Stereo& out,
                  bool& isMusic) {
  const sound::Source source{path, &diag};
  std::string why;
  // Tells the caller which encoder the samples need; it is set before anything can fail.
  isMusic = extensionOf(path) == ".score";
  if (isMusic) {
    sound::Score score;
    if (!sound::parseScore(source, text, score)) return false;
    // The two stages report differently. The parser has already sent its fault to diag through
    // source, while the renderer only fills why, which must be reported here.
    if (!sound::renderScore(score, out, why)) {
      diag.error(path, 0, 0, why);
      return false;
    }
    return true;
  }
  sound::EffectSource effect;
  if (!sound::parseEffect(source, text, effect)) return false;
  if (!sound::renderEffect(effect, out, why)) {
    diag.error(path, 0, 0, why);
    return false;
  }
  return true;
}

int buildSound(const BuildContext& ctx, const Job& job) {
  const std::string path = ctx.sourcePath(job.inputs[0]);
  const std::string name = stem(path);
  const bool music = extensionOf(path) == ".score";
  const size_t longest = music ? kLongestMusicName : kLongestEffectName;
  // Tested before any reading or rendering, so a name that is too long fails at once.
  if (name.size() > longest) {
    ctx.diag->error(path, 0, 0, "the game's " + std::string(music ? "music" : "effect") + " names are at most " +
                                    std::to_string(longest) + " characters; \"" + name + "\" has " +
                                    std::to_string(name.size()));
    return -1;
  }
  std::string text;
  if (!readSource(path, text, *ctx.diag)) return -1;
  sound::Stereo rendered;
  bool isMusic = false;
  if (!renderSource(path, text, *ctx.diag, rendered, isMusic)) return -1;
  std::vector<uint8_t> encoded;
  std::string why;
  const sound::Encoding encoding = isMusic ? sound::Encoding::Mp3 : sound::Encoding::OggVorbis;
  if (sound::encodeSound(sound::wavBytes(rendered), encoding, encoded, why) != 0) {
    ctx.diag->error(path, 0, 0, why);
    return -1;
  }
  // Reached only with a complete encoded file in memory, so a failed render or encoding writes no
  // output.
  return writeOutput(ctx, job.outputs[0], encoded);
}

bool decodesSound(const std::string& name) {
  // Looks at the extension only; unlike a build, a decode doesn't need the file to be in one of
  // the two folders.
  const std::string extension = extensionOf(name);
  return extension == ".sfx" || extension == ".score";
}

// Prints what a source renders to: its length, level and, for music, its
// tempo and tracks. Nothing is encoded.
int decodeSound(const std::string& fileName, const std::vector<uint8_t>& bytes, std::ostream& out,
                Diagnostics& diag) {
  const std::string text(bytes.begin(), bytes.end());
  const sound::Source source{fileName, &diag};
  char line[160];
  if (extensionOf(fileName) == ".score") {
    sound::Score score;
    if (!sound::parseScore(source, text, score)) return -1;
    // A score's length follows from its notes and tempo, so no audio is rendered. With 32 quarter
    // notes in the loop and 4 in a bar it prints 8 bars. A long file name is cut to fit the
    // buffer.
    std::snprintf(line, sizeof line, "%s: music loop, tempo %g, %g bars of %g quarter notes, %.2f s\n",
                  baseNameOf(fileName).c_str(), score.tempo, score.loopBeats / score.barBeats, score.barBeats,
                  score.loopSeconds());
    out << line;
    if (!score.key.empty()) out << "key " << score.key << "\n";
    for (const sound::Track& track : score.tracks) {
      // The index is within range because parseScore accepts a track only when its instrument was
      // found.
      out << "track " << score.instruments[track.instrument].name << ": " << track.notes.size() << " notes\n";
    }
    return 0;
  }
  sound::EffectSource effect;
  if (!sound::parseEffect(source, text, effect)) return -1;
  sound::Stereo rendered;
  std::string why;
  // An effect has to be rendered to know how long it lasts, since its tails may decide that.
  if (!sound::renderEffect(effect, rendered, why)) {
    diag.error(fileName, 0, 0, why);
    return -1;
  }
  std::snprintf(line, sizeof line, "%s: effect, %zu layers, %.3f s\n", baseNameOf(fileName).c_str(),
                effect.layers.size(), static_cast<double>(rendered.frames()) / sound::kSampleRate);
  out << line;
  return 0;
}

}  // namespace

// A const at namespace scope is private to its source file unless declared extern first; this lets
// other files link to the table.
extern const Module soundModule;
const Module soundModule = {
    "sound", "soundEffect/<n>.sfx -> .ogg and soundBGM/<n>.score -> .mp3, synthesized (docs/SOUND.md)",
    planSounds, buildSound, decodesSound, decodeSound,
};

}  // namespace assetc

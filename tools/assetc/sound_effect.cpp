// Kind "sound": .sfx sound effects (see sound_effect.h).

#include "tools/assetc/sound_effect.h"

#include <algorithm>
#include <cmath>

namespace assetc {
namespace sound {

// Turns the text of a sound effect into layers and settings, then into finished stereo samples.
// parseEffect fills an EffectSource line by line and stops at the first fault it reports.
// renderEffect renders each layer of that struct to mono, adds it to shared buses and mixes them
// down once. It relies on what the parser enforced: at least one layer, a length on each, and a
// frequency on each that is not noise.
bool parseEffect(const Source& source, const std::string& text, EffectSource& effect) {
  effect = EffectSource{};
  // Only the file name feeds the seed, so the folder makes no difference. Without a slash, npos +
  // 1 wraps to 0 and the whole path is used.
  effect.seed = seedFromName(source.path.substr(source.path.find_last_of('/') + 1));
  for (const SourceLine& line : splitSourceLines(text)) {
    const Word& keyword = line.words[0];
    const MasterLine master = parseMasterLine(source, line, effect.effects, effect.seed);
    if (master == MasterLine::Failed) return false;
    if (master == MasterLine::Read) continue;
    if (keyword.text == "length") {
      if (line.words.size() != 2 || !parseNumber(line.words[1].text, effect.length) || effect.length <= 0 ||
          effect.length > 30) {
        source.error(line.words.size() > 1 ? line.words[1] : keyword, "\"length\" takes seconds, above 0 and up to 30");
        return false;
      }
      continue;
    }
    if (keyword.text != "layer") {
      source.error(keyword, "unknown line \"" + keyword.text +
                                "\" (an effect has layer, length, peak, drive, reverb, echo and seed lines)");
      return false;
    }
    Layer layer;
    if (!parseLayerLine(source, line, 1, layer)) return false;
    if (layer.length <= 0) {
      source.error(keyword, "an effect's layer needs length= (seconds it sounds before its release)");
      return false;
    }
    if (layer.wave != Wave::Noise && layer.freq <= 0) {
      source.error(keyword, "an effect's layer needs freq= (Hz or a note name); only noise has no pitch");
      return false;
    }
    effect.layers.push_back(layer);
  }
  if (effect.layers.empty()) {
    source.diag->error(source.path, 0, 0, "an effect needs at least one layer");
    return false;
  }
  return true;
}

bool renderEffect(const EffectSource& effect, Stereo& out, std::string& why) {
  Buses buses(effect.effects);
  for (size_t i = 0; i < effect.layers.size(); ++i) {
    const Layer& layer = effect.layers[i];
    // The layer's index is mixed into the seed, so layers with equal settings still get different
    // seeds.
    const std::vector<float> mono =
        renderLayer(layer, layer.freq, layer.length, mixSeed(effect.seed, static_cast<uint32_t>(i)));
    addLayer(buses, static_cast<size_t>(std::lround(layer.start * kSampleRate)), mono, 1.0, layer, 0.0);
  }
  if (!mixDown(buses, effect.effects, 0, out)) {
    why = "the effect is silent";
    return false;
  }
  if (effect.length > 0) {
    const size_t end = static_cast<size_t>(std::lround(effect.length * kSampleRate));
    if (end < out.frames()) {
      out.left.resize(end);
      out.right.resize(end);
      // The last 20 ms, or the whole sound when it is shorter, fade from a gain of 1 to exactly 0
      // on the last frame, so the cut does not click.
      const size_t fade = std::min<size_t>(end, kSampleRate / 50);
      for (size_t i = end - fade; i < end; ++i) {
        const float g = static_cast<float>(end - 1 - i) / static_cast<float>(std::max<size_t>(1, fade - 1));
        out.left[i] *= g;
        out.right[i] *= g;
      }
      // The cut may have taken the loudest part: bring the level back.
      const double gain = std::pow(10.0, effect.effects.peakDb / 20.0) / std::max(peakOf(out), 1e-6f);
      // With peakDb at -6 the target is about 0.501, so a remaining peak of 0.25 is doubled. The
      // 1e-6 floor keeps the division defined when the cut leaves only zeros.
      for (float& s : out.left) s = static_cast<float>(s * gain);
      for (float& s : out.right) s = static_cast<float>(s * gain);
    }
  }
  return true;
}

}  // namespace sound
}  // namespace assetc

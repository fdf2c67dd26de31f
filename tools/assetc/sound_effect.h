#pragma once
// Sound effects: the .sfx source (a few layers at fixed pitches and the master
// lines) and its rendering. The format is in docs/SOUND.md.

#include <cstdint>
#include <string>
#include <vector>

#include "tools/assetc/sound_synth.h"
#include "tools/assetc/sound_text.h"

namespace assetc {
namespace sound {

struct EffectSource {
  Effects effects;
  uint32_t seed = 0;
  double length = 0;  // the longest the effect may last; 0 lets its tails decide
  std::vector<Layer> layers;
};

// Reads a .sfx text. False after reporting the first fault through `source`.
bool parseEffect(const Source& source, const std::string& text, EffectSource& effect);

// Renders the effect in stereo at kSampleRate. False with why when it is silent.
bool renderEffect(const EffectSource& effect, Stereo& out, std::string& why);

}  // namespace sound
}  // namespace assetc

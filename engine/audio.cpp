/*
 * Plays one music track and a set of effects through SDL_mixer, or does the bookkeeping alone when
 * no device is open. A play request resolves the path, takes decoded data from a cache or loads
 * it, starts the mixer and only then records the new sound and a log line. close() frees the
 * caches and drops the playing state but keeps the volumes and the play log; reset() puts those
 * back to their defaults too.
 */
#include "engine/audio.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "engine/file_utils.h"
#include "engine/log.h"

namespace engine {

namespace {

constexpr size_t kPlayLogLines = 256;
// Upper limit on effects sounding at once; with all channels busy playEffect() returns 0.
constexpr int kChannels = 32;

// Scales 0..1 to the mixer's range, where MIX_MAX_VOLUME is 128: 0.5 gives 64 and 0.3 gives 38.
int mixerVolume(float volume) { return static_cast<int>(std::lround(volume * MIX_MAX_VOLUME)); }

float clampVolume(float v) {
  if (!(v >= 0)) return 0;  // also NaN
  return v > 1 ? 1 : v;
}

}  // namespace

Audio& Audio::instance() {
  static Audio audio;
  return audio;
}

// At exit SDL may already be shut down; then there is nothing left to close.
Audio::~Audio() {
  if (SDL_WasInit(SDL_INIT_AUDIO)) close();
}

void Audio::reset() {
  Audio& a = instance();
  // Returns early without a device, so the fields it would have cleared are cleared again below.
  a.close();
  a.musicPath_.clear();
  a.musicPlaying_ = a.musicPaused_ = a.musicLoop_ = false;
  a.musicVolume_ = a.effectsVolume_ = 1;
  a.effects_.clear();
  a.nextEffectId_ = 1;
  a.playLog_.clear();
}

bool Audio::open(bool withDevice) {
  // With a device already open this returns true, even when withDevice is false.
  if (device_ || !withDevice) return device_;
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    log(">> Fail! Audio: no audio system (%s); sounds are only logged", SDL_GetError());
    return false;
  }
  if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 2048) != 0) {
    log(">> Fail! Audio: no audio device (%s); sounds are only logged", Mix_GetError());
    // SDL counts subsystem inits, so the successful one above needs its matching quit.
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return false;
  }
  Mix_Init(MIX_INIT_OGG | MIX_INIT_MP3);
  Mix_AllocateChannels(kChannels);
  device_ = true;
  // Volumes may have been set before the device existed, so they are applied now.
  Mix_VolumeMusic(mixerVolume(musicVolume_));
  Mix_Volume(-1, mixerVolume(effectsVolume_));
  return true;
}

void Audio::close() {
  if (!device_) return;
  // The order matters: playback stops before its data is freed, and the data is freed before the
  // mixer that decoded it closes.
  Mix_HaltMusic();
  Mix_HaltChannel(-1);
  for (auto& entry : musics_) Mix_FreeMusic(entry.second);
  musics_.clear();
  for (auto& entry : chunks_) Mix_FreeChunk(entry.second);
  chunks_.clear();
  Mix_CloseAudio();
  Mix_Quit();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
  device_ = false;
  musicPlaying_ = musicPaused_ = false;
  musicPath_.clear();
  effects_.clear();
}

std::string Audio::resolve(const std::string& path, const char* what) const {
  std::string full = FileUtils::instance().fullPathForFilename(path);
  if (full.empty()) log(">> Fail! Audio: %s not found: %s", what, path.c_str());
  return full;
}

void Audio::record(const std::string& line) {
  playLog_.push_back(line);
  if (playLog_.size() > kPlayLogLines) playLog_.erase(playLog_.begin());
}

// Keyed by the resolved path, so two names for one file share a handle, which the cache owns until
// close(). A failed load is not stored, so the next call tries again.
Mix_Music* Audio::musicFor(const std::string& fullPath) {
  auto it = musics_.find(fullPath);
  if (it != musics_.end()) return it->second;
  Mix_Music* music = Mix_LoadMUS(fullPath.c_str());
  if (!music) {
    log(">> Fail! Audio: cannot decode music %s: %s", fullPath.c_str(), Mix_GetError());
    return nullptr;
  }
  musics_[fullPath] = music;
  return music;
}

Mix_Chunk* Audio::chunkFor(const std::string& fullPath) {
  auto it = chunks_.find(fullPath);
  if (it != chunks_.end()) return it->second;
  Mix_Chunk* chunk = Mix_LoadWAV(fullPath.c_str());
  if (!chunk) {
    log(">> Fail! Audio: cannot decode effect %s: %s", fullPath.c_str(), Mix_GetError());
    return nullptr;
  }
  chunks_[fullPath] = chunk;
  return chunk;
}

// Music.

bool Audio::preloadBackgroundMusic(const std::string& path) {
  std::string full = resolve(path, "music");
  if (full.empty()) return false;
  // Without a device nothing is decoded, and true means only that the file was found.
  return !device_ || musicFor(full) != nullptr;
}

bool Audio::playBackgroundMusic(const std::string& path, bool loop) {
  std::string full = resolve(path, "music");
  if (full.empty()) return false;
  if (device_) {
    Mix_Music* music = musicFor(full);
    if (!music) return false;
    Mix_VolumeMusic(mixerVolume(musicVolume_));
    // The argument counts plays here, so 1 is once and -1 is forever. For Mix_PlayChannel() it
    // counts repeats, so playing once is 0.
    if (Mix_PlayMusic(music, loop ? -1 : 1) != 0) {
      log(">> Fail! Audio: cannot play music %s: %s", full.c_str(), Mix_GetError());
      return false;
    }
  }
  // Keeps the name as the caller gave it, not the resolved path. A failure above returns earlier,
  // so the previous track's state remains.
  musicPath_ = path;
  musicPlaying_ = true;
  musicPaused_ = false;
  musicLoop_ = loop;
  record("music " + path + (loop ? " loop" : " once"));
  return true;
}

void Audio::stopBackgroundMusic() {
  if (device_) Mix_HaltMusic();
  musicPlaying_ = musicPaused_ = false;
  musicPath_.clear();
}

void Audio::pauseBackgroundMusic() {
  if (!musicPlaying_ || musicPaused_) return;
  if (device_) Mix_PauseMusic();
  musicPaused_ = true;
}

void Audio::resumeBackgroundMusic() {
  if (!musicPlaying_ || !musicPaused_) return;
  if (device_) Mix_ResumeMusic();
  musicPaused_ = false;
}

bool Audio::isBackgroundMusicPlaying() const {
  // The flag stays set when a track runs out by itself, so with a device the mixer has the last
  // word.
  if (!musicPlaying_ || musicPaused_) return false;
  return !device_ || Mix_PlayingMusic() != 0;
}

void Audio::setBackgroundMusicVolume(float volume) {
  musicVolume_ = clampVolume(volume);
  if (device_) Mix_VolumeMusic(mixerVolume(musicVolume_));
}

// Effects.

bool Audio::preloadEffect(const std::string& path) {
  std::string full = resolve(path, "effect");
  if (full.empty()) return false;
  return !device_ || chunkFor(full) != nullptr;
}

void Audio::unloadEffect(const std::string& path) {
  std::string full = FileUtils::instance().fullPathForFilename(path);
  // Effects are matched by the name they were played with, while the chunk is found by its
  // resolved path. Their channels are halted before the chunk they read from is freed.
  for (auto it = effects_.begin(); it != effects_.end();) {
    if (it->second.path == path) {
      if (device_ && it->second.channel >= 0) Mix_HaltChannel(it->second.channel);
      it = effects_.erase(it);
    } else {
      ++it;
    }
  }
  auto chunk = chunks_.find(full);
  if (chunk != chunks_.end()) {
    Mix_FreeChunk(chunk->second);
    chunks_.erase(chunk);
  }
}

void Audio::dropFinishedEffects() {
  if (!device_) return;
  for (auto it = effects_.begin(); it != effects_.end();) {
    // Mix_Playing() also counts paused channels, so a paused effect keeps its id.
    it = Mix_Playing(it->second.channel) ? std::next(it) : effects_.erase(it);
  }
}

unsigned Audio::playEffect(const std::string& path, bool loop) {
  std::string full = resolve(path, "effect");
  if (full.empty()) return 0;
  int channel = -1;
  if (device_) {
    Mix_Chunk* chunk = chunkFor(full);
    if (!chunk) return 0;
    // Ended effects must go before a channel is taken. The mixer may hand out channel 3 again, and
    // an old id still pointing at 3 would then stop or pause the new sound.
    dropFinishedEffects();
    channel = Mix_PlayChannel(-1, chunk, loop ? -1 : 0);
    if (channel < 0) {
      log(">> Fail! Audio: no free channel for %s: %s", path.c_str(), Mix_GetError());
      return 0;
    }
    Mix_Volume(channel, mixerVolume(effectsVolume_));
  }
  unsigned id = nextEffectId_++;
  // After the largest unsigned value the counter wraps to 0, which callers read as failure, so
  // numbering restarts at 1.
  if (nextEffectId_ == 0) nextEffectId_ = 1;
  // Without a device a one-shot effect is over at once.
  if (device_ || loop) effects_[id] = {path, loop, false, channel};
  record("effect " + path + (loop ? " loop" : ""));
  return id;
}

void Audio::stopEffect(unsigned id) {
  auto it = effects_.find(id);
  if (it == effects_.end()) return;
  if (device_ && it->second.channel >= 0) Mix_HaltChannel(it->second.channel);
  effects_.erase(it);
}

void Audio::pauseEffect(unsigned id) {
  auto it = effects_.find(id);
  if (it == effects_.end()) return;
  if (device_ && it->second.channel >= 0) Mix_Pause(it->second.channel);
  it->second.paused = true;
}

void Audio::resumeEffect(unsigned id) {
  auto it = effects_.find(id);
  if (it == effects_.end()) return;
  if (device_ && it->second.channel >= 0) Mix_Resume(it->second.channel);
  it->second.paused = false;
}

void Audio::stopAllEffects() {
  if (device_) Mix_HaltChannel(-1);
  effects_.clear();
}

void Audio::pauseAllEffects() {
  if (device_) Mix_Pause(-1);
  for (auto& entry : effects_) entry.second.paused = true;
}

void Audio::resumeAllEffects() {
  if (device_) Mix_Resume(-1);
  for (auto& entry : effects_) entry.second.paused = false;
}

bool Audio::isEffectPlaying(unsigned id) const {
  auto it = effects_.find(id);
  if (it == effects_.end() || it->second.paused) return false;
  // An effect that has ended can stay in the map until the next playEffect(), so its presence
  // alone does not mean it is heard.
  return !device_ || Mix_Playing(it->second.channel) != 0;
}

bool Audio::isEffectPaused(unsigned id) const {
  auto it = effects_.find(id);
  return it != effects_.end() && it->second.paused;
}

// Goes through isEffectPlaying(), so paused effects and ended ones still in the map are left out.
size_t Audio::playingEffectCount() const {
  size_t count = 0;
  for (const auto& entry : effects_) {
    if (isEffectPlaying(entry.first)) ++count;
  }
  return count;
}

void Audio::setEffectsVolume(float volume) {
  // Negative and NaN volumes become 0, and 1.5 becomes 1. Effects already playing change at once.
  effectsVolume_ = clampVolume(volume);
  if (device_) Mix_Volume(-1, mixerVolume(effectsVolume_));
}

}  // namespace engine

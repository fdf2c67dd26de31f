#pragma once
// Background music (one track) and sound effects with global volumes.
//
// Without a device (headless, or when the audio device cannot be opened) the
// whole logical state is still kept: the current track, playing / paused,
// volumes, the effects that loop, and a log of what would have played, so
// callers can be tested. With a device, music plays as Mix_Music and effects
// as Mix_Chunk cached per path. A file that cannot be found or decoded gets a
// log line and changes nothing.

#include <SDL_mixer.h>

#include <map>
#include <string>
#include <unordered_map>
#include <vector>

namespace engine {

class Audio {
 public:
  static Audio& instance();
  // Closes the device and forgets all state (for tests).
  static void reset();

  // True when a device was opened; false means logical mode (also when the
  // device was asked for and failed, with a log line).
  bool open(bool withDevice);
  void close();
  bool hasDevice() const { return device_; }

  // Music. Paths are asset names or absolute paths.
  bool preloadBackgroundMusic(const std::string& path);
  bool playBackgroundMusic(const std::string& path, bool loop);
  void stopBackgroundMusic();
  void pauseBackgroundMusic();
  void resumeBackgroundMusic();
  // Playing and not paused. A track that does not loop counts as playing until
  // it ends (with a device) or until stopped (without one).
  bool isBackgroundMusicPlaying() const;
  bool isBackgroundMusicPaused() const { return musicPaused_; }
  const std::string& currentBackgroundMusic() const { return musicPath_; }
  bool isBackgroundMusicLooping() const { return musicLoop_; }
  void setBackgroundMusicVolume(float volume);
  float backgroundMusicVolume() const { return musicVolume_; }

  // Effects. playEffect returns an id > 0, or 0 when the file cannot be played.
  bool preloadEffect(const std::string& path);
  void unloadEffect(const std::string& path);
  unsigned playEffect(const std::string& path, bool loop = false);
  void stopEffect(unsigned id);
  void pauseEffect(unsigned id);
  void resumeEffect(unsigned id);
  void stopAllEffects();
  void pauseAllEffects();
  void resumeAllEffects();
  // Without a device a one-shot effect ends at once; a looping one plays until stopped.
  bool isEffectPlaying(unsigned id) const;
  bool isEffectPaused(unsigned id) const;
  size_t playingEffectCount() const;
  void setEffectsVolume(float volume);
  float effectsVolume() const { return effectsVolume_; }

  // What was asked to play, one line each: "music <path> loop|once", "effect <path>",
  // "effect <path> loop". Oldest first; the last 256 lines are kept.
  const std::vector<std::string>& playLog() const { return playLog_; }
  void clearPlayLog() { playLog_.clear(); }

  ~Audio();

 private:
  struct Effect {
    std::string path;
    bool loop = false;
    bool paused = false;
    int channel = -1;
  };
  std::string resolve(const std::string& path, const char* what) const;
  Mix_Chunk* chunkFor(const std::string& fullPath);
  Mix_Music* musicFor(const std::string& fullPath);
  void record(const std::string& line);
  void dropFinishedEffects();

  bool device_ = false;
  std::string musicPath_;
  bool musicPlaying_ = false;
  bool musicPaused_ = false;
  bool musicLoop_ = false;
  float musicVolume_ = 1;
  float effectsVolume_ = 1;
  std::unordered_map<std::string, Mix_Music*> musics_;
  std::unordered_map<std::string, Mix_Chunk*> chunks_;
  std::map<unsigned, Effect> effects_;
  unsigned nextEffectId_ = 1;
  std::vector<std::string> playLog_;
};

}  // namespace engine

/*
 * Turns short sound names into asset paths and passes them to the engine's audio object, which
 * does the playing and holds the volumes. Music and effects take separate routes: for music the
 * current name is remembered so that asking for the same track again does not restart it, while
 * effects are simply started. Two more globals keep the volumes from before a mute so that they
 * can be put back.
 */
#include "framework/sound.h"

#include <cstdio>
#include <cstring>

#include "engine/audio.h"
#include "engine/file_utils.h"
#include "framework/geometry.h"
#include "framework/log.h"

char __PlayBGMName[128];
// Starting at full volume means that an unmute without an earlier mute sets both volumes to 1.
float __prevMuteBGMVolume = 1.0f;
float __prevMuteSoundVolume = 1.0f;

namespace {

constexpr int kBGMPathSize = 64;
constexpr int kEffectPathSize = 48;

bool formatPath(const char* format, const char* name, char* out, int outSize) {
  if (!out || outSize <= 0) return false;
  out[0] = '\0';
  if (!name) return false;
  int n = std::snprintf(out, outSize, format, name);
  // snprintf returns the length the whole text needs, so a value at or above the buffer size means
  // it was cut. For effects, folder and extension take 16 characters, which leaves 31 for the name
  // in 48 bytes; music names may have 50 in 64. A cut path is emptied, since it would name another
  // file.
  if (n < 0 || n >= outSize) {
    out[0] = '\0';
    MLog1(">> Fail! sound name too long for its path: %s", name);
    return false;
  }
  return true;
}

std::string assetPath(const char* relative) {
  std::string full = engine::FileUtils::instance().fullPathForFilename(relative);
  // When the lookup finds nothing, the relative path is passed on as it is.
  return full.empty() ? std::string(relative) : full;
}

}  // namespace

bool MakeBGMPath(const char* name, char* out, int outSize) {
  return formatPath("soundBGM/%s.mp3", name, out, outSize);
}

bool MakeEffectPath(const char* name, char* out, int outSize) {
  return formatPath("soundEffect/%s.ogg", name, out, outSize);
}

void M_LoadBGM(const char* name) {
  char path[kBGMPathSize];
  if (MakeBGMPath(name, path, sizeof path)) engine::Audio::instance().preloadBackgroundMusic(assetPath(path));
}

void M_LoadEffect(const char* name) {
  char path[kEffectPathSize];
  if (MakeEffectPath(name, path, sizeof path)) engine::Audio::instance().preloadEffect(assetPath(path));
}

int M_PlayBGM(const char* name, int loop, float volume) {
  if (!name) return 0;
  // A repeated request leaves the running track alone and returns 0, the same value as a failure.
  // M_StopBGM clears the name, after which the track can be started again.
  if (std::strcmp(__PlayBGMName, name) == 0) return 0;
  char path[kBGMPathSize];
  if (!MakeBGMPath(name, path, sizeof path)) return 0;
  // Recorded only once the path is known to fit, so a refused name does not block later requests.
  std::snprintf(__PlayBGMName, sizeof __PlayBGMName, "%s", name);
  auto& audio = engine::Audio::instance();
  if (volume < 1.0f) audio.setBackgroundMusicVolume(volume);
  audio.playBackgroundMusic(assetPath(path), loop != 0);
  return 1;
}

void M_StopBGM() {
  engine::Audio::instance().stopBackgroundMusic();
  __PlayBGMName[0] = '\0';
}

void M_PauseBGM() { engine::Audio::instance().pauseBackgroundMusic(); }

void M_ResumeBGM() { engine::Audio::instance().resumeBackgroundMusic(); }

bool M_IsPlayBGM() { return engine::Audio::instance().isBackgroundMusicPlaying(); }

void M_PlayEffect(const char* name, float volume) {
  char path[kEffectPathSize];
  if (!MakeEffectPath(name, path, sizeof path)) return;
  auto& audio = engine::Audio::instance();
  // The volume is set on the shared audio object, not on this one effect, so it also replaces the
  // value that M_GetEffectVolume reports.
  audio.setEffectsVolume(volume);
  audio.playEffect(assetPath(path), false);
}

void M_PlayEffectDist(const char* name, int x1, int y1, int x2, int y2, int nearDistance, int farDistance) {
  float d = static_cast<float>(GetDistance(x1, y1, x2, y2));
  float volume = 1.0f;
  // Full volume up to nearDistance, then a fall measured from distance 0, not from the near edge.
  // With near 100 and far 400, a distance of 80 gives 1, 200 gives 1 - 200/400 = 0.5, and 500
  // gives -0.25, which is raised to 0.
  if (d > nearDistance) {
    volume = 1.0f - d / static_cast<float>(farDistance);
    if (volume < 0.0f) volume = 0.0f;
  }
  M_PlayEffect(name, volume);
}

void M_StopEffect() { engine::Audio::instance().stopAllEffects(); }

void M_SetBGMVolume(float volume) { engine::Audio::instance().setBackgroundMusicVolume(volume); }

float M_GetBGMVolume() { return engine::Audio::instance().backgroundMusicVolume(); }

void M_SetEffectVolume(float volume) { engine::Audio::instance().setEffectsVolume(volume); }

float M_GetEffectVolume() { return engine::Audio::instance().effectsVolume(); }

void M_StopSoundAll() {
  M_StopEffect();
  M_StopBGM();
}

void M_SetMute(int on) {
  if (on) {
    // Both volumes must be read before they are set to 0, or there would be nothing to restore.
    __prevMuteBGMVolume = M_GetBGMVolume();
    __prevMuteSoundVolume = M_GetEffectVolume();
    M_SetBGMVolume(0.0f);
    M_SetEffectVolume(0.0f);
  } else {
    M_SetBGMVolume(__prevMuteBGMVolume);
    M_SetEffectVolume(__prevMuteSoundVolume);
  }
}

void M_PauseSound() {
  MLog("M_PauseSound()");
  M_PauseBGM();
  // Effects are stopped, not paused, so M_ResumeSound has only the music to bring back.
  M_StopEffect();
}

void M_ResumeSound() {
  MLog("M_ResumeSound()");
  M_ResumeBGM();
}

void PlayBGM() {}

// Music and effect semantics: one track at a time, mute, distance volume.

#include <gtest/gtest.h>

#include <string>

#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>

#include "engine/audio.h"
#include "engine/file_utils.h"
#include "framework/sound.h"

namespace {

// Without a sound device the audio module only needs the files to exist.
std::string MakeSoundAssets() {
  // mkdtemp writes the chosen name over the X characters, so the pattern must be a writable array
  // and not a literal.
  char pattern[] = "/tmp/varnholt-sound-XXXXXX";
  std::string root = mkdtemp(pattern);
  ::mkdir((root + "/soundBGM").c_str(), 0755);
  ::mkdir((root + "/soundEffect").c_str(), 0755);
  for (const char* name : {"soundBGM/bgm_00.mp3", "soundBGM/forest.mp3", "soundBGM/bgm_05.mp3",
                           "soundEffect/91_attack.ogg", "soundEffect/13_but_close.ogg"}) {
    std::FILE* f = std::fopen((root + "/" + name).c_str(), "wb");
    std::fputs("x", f);
    std::fclose(f);
  }
  return root;
}

// The files are made once for the whole suite, but the track and the volumes are global and carry
// over. SetUp therefore stops all sound and sets both volumes to 1 before each test; the muting
// test, for one, ends with the music volume at 0.
class Sound : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { root = MakeSoundAssets(); }
  static void TearDownTestSuite() { std::system(("rm -rf " + root).c_str()); }
  void SetUp() override {
    engine::FileUtils::instance().setAssetRoot(root);
    engine::Audio::instance().open(false);
    M_StopSoundAll();
    M_SetBGMVolume(1);
    M_SetEffectVolume(1);
  }
  static std::string root;
};
std::string Sound::root;

TEST_F(Sound, SameTrackIsNotRestarted) {
  // 1 means the track was started, 0 that nothing was done. The name kept in __PlayBGMName is
  // cleared by M_StopBGM.
  EXPECT_EQ(M_PlayBGM("bgm_00", 1, 1), 1);
  EXPECT_EQ(M_PlayBGM("bgm_00", 1, 1), 0);
  EXPECT_STREQ(__PlayBGMName, "bgm_00");
  EXPECT_TRUE(M_IsPlayBGM());
  M_StopBGM();
  EXPECT_STREQ(__PlayBGMName, "");
  EXPECT_EQ(M_PlayBGM("bgm_00", 1, 1), 1) << "after a stop the same track starts again";
}

TEST_F(Sound, VolumeIsSetOnlyBelowOne) {
  M_SetBGMVolume(0.3f);
  // A volume of 1 passed here keeps the 0.3 set before, while 0.5 below replaces it. The stop in
  // between is needed because a track already playing is not started again.
  M_PlayBGM("forest", 1, 1.0f);
  EXPECT_FLOAT_EQ(M_GetBGMVolume(), 0.3f);
  M_StopBGM();
  M_PlayBGM("forest", 1, 0.5f);
  EXPECT_FLOAT_EQ(M_GetBGMVolume(), 0.5f);
}

TEST_F(Sound, EffectVolumeFallsWithDistance) {
  struct Case {
    int distance;
    float volume;
  } cases[] = {{50, 1.0f}, {100, 1.0f}, {200, 0.5f}, {500, 0.0f}};
  // Distances 50 and 100 give full volume, and 500, beyond the outer limit of 400, gives silence.
  // At 200 the volume is 0.5; a straight line from 100 down to 400 would give two thirds. The
  // result is stored as the general effect volume.
  for (const Case& c : cases) {
    M_PlayEffectDist("91_attack", 0, 0, c.distance, 0, 100, 400);
    EXPECT_FLOAT_EQ(M_GetEffectVolume(), c.volume) << c.distance;
  }
}

TEST_F(Sound, MutingTwiceSavesZeroVolumes) {
  M_SetBGMVolume(0.8f);
  M_SetMute(1);
  EXPECT_FLOAT_EQ(M_GetBGMVolume(), 0);
  M_SetMute(0);
  EXPECT_FLOAT_EQ(M_GetBGMVolume(), 0.8f);
  M_SetMute(1);
  // Each mute saves the current volumes before zeroing them, so callers must pair it with an
  // unmute: this call replaces the saved 0.8 with 0.
  M_SetMute(1);
  M_SetMute(0);
  EXPECT_FLOAT_EQ(M_GetBGMVolume(), 0) << "the second mute saved the muted volume";
}

TEST_F(Sound, EffectWhileMutedSetsTheVolumePassed) {
  M_SetMute(1);
  // Unlike M_PlayBGM, a volume of 1 is applied here, so the effect volume rises from 0 to 1
  // although the sound is muted.
  M_PlayEffect("13_but_close", 1.0f);
  EXPECT_FLOAT_EQ(M_GetEffectVolume(), 1.0f);
}

TEST_F(Sound, PathsAreBuiltWithinTheirBuffers) {
  char path[48];
  EXPECT_TRUE(MakeEffectPath("13_but_close", path, sizeof path));
  EXPECT_STREQ(path, "soundEffect/13_but_close.ogg");
  std::string longName(40, 'x');
  // The path needs 12 + 40 + 4 characters and a final zero, 57 bytes for a buffer of 48. It is
  // refused and left empty, not cut short.
  EXPECT_FALSE(MakeEffectPath(longName.c_str(), path, sizeof path));
  EXPECT_STREQ(path, "");
  char music[64];
  EXPECT_TRUE(MakeBGMPath("EpicBattleSequence2_loop", music, sizeof music));
  EXPECT_STREQ(music, "soundBGM/EpicBattleSequence2_loop.mp3");
  EXPECT_EQ(M_PlayBGM(std::string(60, 'y').c_str(), 1, 1), 0) << "a name too long is refused";
}

TEST_F(Sound, PauseStopsEffectsAndResumeBringsMusicBack) {
  M_PlayBGM("bgm_05", 1, 1);
  M_PauseSound();
  EXPECT_FALSE(M_IsPlayBGM());
  // Resuming needs no new M_PlayBGM call, so a pause, unlike M_StopBGM, keeps what is needed to go
  // on.
  M_ResumeSound();
  EXPECT_TRUE(M_IsPlayBGM());
}

}  // namespace

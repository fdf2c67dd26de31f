/*
 * Checks the music and effect state kept by the process-wide audio object, first without a device
 * and then with a dummy one. The fixture resets that object around each test and writes two
 * generated WAV tones into a temporary folder, so no sound assets are needed. Without a device the
 * tests compare state flags and the play log; with one they also cover decoding. The device test
 * skips itself when none can be opened.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>

#include "engine/audio.h"
#include "engine_test_support.h"

using namespace engine;

namespace {

// A short mono 16-bit WAV tone.
std::string wavBytes(int milliseconds) {
  // At this rate 3000 ms gives 66150 samples, or 132300 bytes of sound data.
  const int rate = 22050;
  const int samples = rate * milliseconds / 1000;
  std::string data;
  // WAV numbers are little-endian. Writing them byte by byte, lowest first, gives the same file on
  // any machine.
  auto u32 = [&](uint32_t v) {
    for (int i = 0; i < 4; ++i) data += static_cast<char>((v >> (8 * i)) & 0xff);
  };
  auto u16 = [&](uint16_t v) {
    data += static_cast<char>(v & 0xff);
    data += static_cast<char>(v >> 8);
  };
  data += "RIFF";
  // The RIFF size leaves out its own 8-byte header: 4 bytes for "WAVE", 24 for the format chunk
  // and 8 for the data chunk header make 36, plus 2 bytes a sample.
  u32(36 + samples * 2);
  data += "WAVEfmt ";
  u32(16);
  // Format 1 is plain PCM, and the next 1 is the channel count. Then follow the sample rate, bytes
  // per second, bytes per sample frame and bits per sample, which have to agree with each other.
  u16(1);
  u16(1);
  u32(rate);
  u32(rate * 2);
  u16(2);
  u16(16);
  data += "data";
  u32(samples * 2);
  // Goes through int16_t because converting a negative floating-point value straight to an
  // unsigned type is undefined; the second cast keeps the bits.
  for (int i = 0; i < samples; ++i) u16(static_cast<uint16_t>(static_cast<int16_t>(8000 * std::sin(i * 0.05))));
  return data;
}

class AudioState : public enginetest::EngineTest {
 protected:
  // The base setup runs first so that messages from the audio reset reach the log sink. The tones
  // last 3 s and 2 s, so a one-shot sound is still playing when a test asks right after starting
  // it.
  void SetUp() override {
    EngineTest::SetUp();
    Audio::reset();
    dir_ = enginetest::makeTempDir();
    enginetest::writeFile(dir_ + "theme.wav", wavBytes(3000));
    enginetest::writeFile(dir_ + "hit.wav", wavBytes(2000));
  }
  void TearDown() override {
    // Reset while the base fixture's log sink is still in place; the base teardown removes it.
    Audio::reset();
    EngineTest::TearDown();
  }
  Audio& audio() { return Audio::instance(); }
  std::string dir_;
};

TEST_F(AudioState, WithoutADeviceTheMusicStateIsKept) {
  EXPECT_FALSE(audio().open(false));
  EXPECT_TRUE(audio().playBackgroundMusic(dir_ + "theme.wav", true));
  EXPECT_TRUE(audio().isBackgroundMusicPlaying());
  EXPECT_EQ(audio().currentBackgroundMusic(), dir_ + "theme.wav");
  EXPECT_TRUE(audio().isBackgroundMusicLooping());
  audio().pauseBackgroundMusic();
  EXPECT_FALSE(audio().isBackgroundMusicPlaying());
  EXPECT_TRUE(audio().isBackgroundMusicPaused());
  audio().resumeBackgroundMusic();
  EXPECT_TRUE(audio().isBackgroundMusicPlaying());
  audio().stopBackgroundMusic();
  EXPECT_FALSE(audio().isBackgroundMusicPlaying());
  // Resume continues only paused music; after a stop it has nothing to bring back.
  audio().resumeBackgroundMusic();
  EXPECT_FALSE(audio().isBackgroundMusicPlaying());
  // Only the start is logged. Pause, resume and stop add no lines.
  EXPECT_EQ(audio().playLog(), (std::vector<std::string>{"music " + dir_ + "theme.wav loop"}));
}

TEST_F(AudioState, VolumesAreClampedToZeroToOne) {
  audio().setBackgroundMusicVolume(1.7f);
  EXPECT_EQ(audio().backgroundMusicVolume(), 1);
  audio().setBackgroundMusicVolume(-3);
  EXPECT_EQ(audio().backgroundMusicVolume(), 0);
  audio().setEffectsVolume(0.25f);
  EXPECT_EQ(audio().effectsVolume(), 0.25f);
  // NaN compares false with both bounds and would pass through a plain clamp, so it needs its own
  // rule: it becomes 0.
  audio().setEffectsVolume(std::nanf(""));
  EXPECT_EQ(audio().effectsVolume(), 0);
}

TEST_F(AudioState, WithoutADeviceEffectsAreLoggedAndLoopsTracked) {
  unsigned once = audio().playEffect(dir_ + "hit.wav");
  unsigned loop = audio().playEffect(dir_ + "hit.wav", true);
  EXPECT_GT(once, 0u);
  EXPECT_NE(once, loop);
  // With no device a one-shot effect counts as finished at once, while a loop stays tracked until
  // it is stopped. Both still get ids of their own, above 0.
  EXPECT_FALSE(audio().isEffectPlaying(once));
  EXPECT_TRUE(audio().isEffectPlaying(loop));
  audio().pauseAllEffects();
  EXPECT_FALSE(audio().isEffectPlaying(loop));
  EXPECT_TRUE(audio().isEffectPaused(loop));
  audio().resumeAllEffects();
  EXPECT_TRUE(audio().isEffectPlaying(loop));
  audio().stopAllEffects();
  EXPECT_EQ(audio().playingEffectCount(), 0u);
  EXPECT_EQ(audio().playLog(),
            (std::vector<std::string>{"effect " + dir_ + "hit.wav", "effect " + dir_ + "hit.wav loop"}));
}

TEST_F(AudioState, MissingFilesLogAndChangeNothing) {
  ASSERT_TRUE(audio().playBackgroundMusic(dir_ + "theme.wav", false));
  // The failed call must leave the earlier theme as the current one, so the path is checked before
  // the old music is given up.
  EXPECT_FALSE(audio().playBackgroundMusic(dir_ + "missing.mp3", true));
  EXPECT_TRUE(logged("music not found"));
  EXPECT_EQ(audio().currentBackgroundMusic(), dir_ + "theme.wav");
  // 0 is the id for failure, so a real effect never gets it.
  EXPECT_EQ(audio().playEffect(dir_ + "missing.ogg"), 0u);
  EXPECT_TRUE(logged("effect not found"));
  // A path that climbs out of its folder is refused.
  EXPECT_FALSE(audio().preloadEffect("../outside.ogg"));
  audio().stopEffect(12345);  // unknown ids are ignored
}

TEST_F(AudioState, WithTheDummyDeviceSoundsReallyPlay) {
  if (!audio().open(true)) GTEST_SKIP() << "no audio device here";
  EXPECT_TRUE(audio().hasDevice());
  ASSERT_TRUE(audio().preloadBackgroundMusic(dir_ + "theme.wav"));
  ASSERT_TRUE(audio().playBackgroundMusic(dir_ + "theme.wav", true));
  EXPECT_TRUE(audio().isBackgroundMusicPlaying());
  audio().pauseBackgroundMusic();
  EXPECT_FALSE(audio().isBackgroundMusicPlaying());
  audio().resumeBackgroundMusic();
  EXPECT_TRUE(audio().isBackgroundMusicPlaying());

  unsigned id = audio().playEffect(dir_ + "hit.wav");
  ASSERT_GT(id, 0u);
  EXPECT_TRUE(audio().isEffectPlaying(id));
  audio().pauseEffect(id);
  EXPECT_FALSE(audio().isEffectPlaying(id));
  audio().resumeEffect(id);
  audio().stopEffect(id);
  EXPECT_FALSE(audio().isEffectPlaying(id));

  // The file exists but holds no sound, so it gets past the lookup and fails in the decoder, with
  // a different message from a missing file.
  enginetest::writeFile(dir_ + "noise.ogg", "this is not a sound");
  EXPECT_EQ(audio().playEffect(dir_ + "noise.ogg"), 0u);
  EXPECT_TRUE(logged("cannot decode effect"));
  audio().close();
  // Closing the device ends the music state as well, although the theme was looping.
  EXPECT_FALSE(audio().isBackgroundMusicPlaying());
}

}  // namespace

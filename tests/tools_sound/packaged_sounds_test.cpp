// Every sound the game plays, decoded from the packaged tree through
// SDL_mixer as the game's audio module does, and measured: length, level,
// loop seams, tonality and key, rhythm, and the size of the music.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>

#include "tests/tools_sound/audio_analysis.h"

namespace {

using soundtest::Audio;

struct MusicCase {
  const char* name;
  int tonic;  // pitch class, C = 0
  bool minor;
  double minOnsets;  // a second
  const char* where;
};

const MusicCase kMusic[] = {
    {"bgm_00", 0, false, 2.0, "title, victory"},
    {"ArmForBattle_Loop_01", 2, false, 2.0, "world map, troop status, skill shop"},
    {"forest", 2, true, 0.3, "battle placement and ready countdown"},
    {"EpicBattleSequence2_loop", 4, true, 3.0, "the fight, the intro"},
    {"bgm_05", 7, false, 2.0, "kept for a peaceful screen"},
    {"bgm_06", 9, true, 1.0, "defeat, time-out"},
};

const char* const kEffects[] = {
    "01_play", "03_but_back", "04_but_edit", "05_but_troop", "06_castle", "07_farm",   "08_town",
    "10_but_hammer", "11_but_move", "12_but_link", "13_but_close", "32_sir", "33_awook1", "34_awook2",
    "35_awook3", "91_attack", "101_attack", "arr1", "arr2", "arr3", "cancle", "equip",
    "hit0", "hit1", "hit2", "hit3", "hit4", "hit5", "hit6", "hit7", "hit8",
    "indus", "magic", "map_coin01",
};

std::string assetsDir() {
  const char* dir = std::getenv("VARNHOLT_ASSETS");
  return dir ? dir : "assets";
}

std::string musicPath(const std::string& name) { return assetsDir() + "/soundBGM/" + name + ".mp3"; }
std::string effectPath(const std::string& name) { return assetsDir() + "/soundEffect/" + name + ".ogg"; }

// Decoding a minute of music takes a moment: each file once per run.
const Audio& decoded(const std::string& path) {
  static std::map<std::string, Audio> cache;
  auto found = cache.find(path);
  if (found != cache.end()) return found->second;
  Audio audio;
  std::string why;
  EXPECT_TRUE(soundtest::decodeWithMixer(path, audio, why)) << why;
  return cache.emplace(path, std::move(audio)).first->second;
}

std::vector<int> strongestClasses(const std::array<double, 12>& classes, size_t count) {
  std::vector<int> order(12);
  for (int i = 0; i < 12; ++i) order[static_cast<size_t>(i)] = i;
  std::sort(order.begin(), order.end(), [&](int a, int b) { return classes[static_cast<size_t>(a)] > classes[static_cast<size_t>(b)]; });
  order.resize(count);
  return order;
}

TEST(PackagedSounds, EveryNameTheGamePlaysIsPackaged) {
  for (const MusicCase& music : kMusic) {
    EXPECT_TRUE(std::filesystem::is_regular_file(musicPath(music.name))) << musicPath(music.name);
  }
  for (const char* effect : kEffects) {
    EXPECT_TRUE(std::filesystem::is_regular_file(effectPath(effect))) << effectPath(effect);
  }
}

TEST(PackagedMusic, LoopsLastHalfAMinuteToAMinute) {
  for (const MusicCase& music : kMusic) {
    SCOPED_TRACE(music.name);
    const double seconds = decoded(musicPath(music.name)).seconds();
    EXPECT_GE(seconds, 30.0);
    EXPECT_LE(seconds, 60.0);
  }
}

TEST(PackagedMusic, PeaksNearMinusThreeDecibelsWithoutClipping) {
  for (const MusicCase& music : kMusic) {
    SCOPED_TRACE(music.name);
    const Audio& audio = decoded(musicPath(music.name));
    EXPECT_LE(soundtest::peakDb(audio), -1.0);
    EXPECT_GE(soundtest::peakDb(audio), -5.0);
    EXPECT_GE(soundtest::rmsDb(audio), -26.0) << "too quiet beside the other tracks";
    EXPECT_LE(soundtest::rmsDb(audio), -12.0) << "too loud beside the other tracks";
  }
}

// The game loops every track: the last sample must lead into the first with
// no click, no gap and no change of level.
TEST(PackagedMusic, EndJoinsStart) {
  for (const MusicCase& music : kMusic) {
    SCOPED_TRACE(music.name);
    const Audio& audio = decoded(musicPath(music.name));
    ASSERT_GT(audio.left.size(), 44100u);
    EXPECT_LT(soundtest::seamJumpRatio(audio), 2.0);
    const size_t window = 4410;  // 100 ms
    const double start = soundtest::rmsDb(audio, 0, window);
    const double end = soundtest::rmsDb(audio, audio.left.size() - window, window);
    EXPECT_GT(start, -45.0) << "the loop starts in silence";
    EXPECT_GT(end, -45.0) << "the loop ends in silence";
    EXPECT_LT(std::fabs(start - end), 12.0) << "start " << start << " dB, end " << end << " dB";
  }
}

TEST(PackagedMusic, IsTonalAndInItsKey) {
  for (const MusicCase& music : kMusic) {
    SCOPED_TRACE(music.name);
    const Audio& audio = decoded(musicPath(music.name));
    EXPECT_LT(soundtest::spectralFlatness(audio), 0.25) << "sounds like noise";
    const auto classes = soundtest::chroma(audio);
    EXPECT_GE(soundtest::scaleShare(classes, music.tonic, music.minor), 0.75);
    const std::vector<int> top = strongestClasses(classes, 3);
    EXPECT_NE(std::find(top.begin(), top.end(), music.tonic), top.end())
        << "the key note " << soundtest::pitchClassName(music.tonic) << " is not among the three strongest";
  }
}

TEST(PackagedMusic, HasRhythm) {
  for (const MusicCase& music : kMusic) {
    SCOPED_TRACE(music.name);
    EXPECT_GE(soundtest::onsetsPerSecond(decoded(musicPath(music.name))), music.minOnsets);
  }
}

TEST(PackagedMusic, AllMusicFitsInEightMegabytes) {
  uintmax_t total = 0;
  for (const MusicCase& music : kMusic) total += std::filesystem::file_size(musicPath(music.name));
  EXPECT_LT(total, 8u * 1024 * 1024);
}

TEST(PackagedEffects, AreShortCleanAndAtTheCommonLevel) {
  for (const char* name : kEffects) {
    SCOPED_TRACE(name);
    const Audio& audio = decoded(effectPath(name));
    ASSERT_GT(audio.left.size(), 0u);
    EXPECT_GE(audio.seconds(), 0.05);
    EXPECT_LE(audio.seconds(), 1.5);
    // Vorbis may lift a sharp attack a little above the -3 dB it was made at.
    EXPECT_LE(soundtest::peakDb(audio), -0.5);
    EXPECT_GE(soundtest::peakDb(audio), -7.0);
    EXPECT_GE(soundtest::rmsDb(audio), -32.0) << "hardly audible";
    // Ends in silence, so stopping or overlapping it never clicks.
    EXPECT_LT(soundtest::rmsDb(audio, audio.left.size() - 220, 220), -50.0);
  }
}

// A readable report of what was built, for the log: length, level, the
// rhythm and the strongest pitch classes of each eighth of a track (a coarse
// spectrogram: the harmony should move).
TEST(PackagedSounds, Summary) {
  std::printf("%-26s %7s %7s %7s %5s %8s  %s\n", "music", "seconds", "peak", "rms", "seam", "onsets/s",
              "strongest notes per eighth");
  for (const MusicCase& music : kMusic) {
    const Audio& audio = decoded(musicPath(music.name));
    std::string notes;
    for (int part = 0; part < 8; ++part) {
      const auto classes = soundtest::chroma(audio, audio.seconds() * part / 8, audio.seconds() * (part + 1) / 8);
      const std::vector<int> top = strongestClasses(classes, 2);
      notes += std::string(part ? " | " : "") + soundtest::pitchClassName(top[0]) + " " +
               soundtest::pitchClassName(top[1]);
    }
    std::printf("%-26s %7.2f %7.1f %7.1f %5.2f %8.1f  %s   (%s)\n", music.name, audio.seconds(),
                soundtest::peakDb(audio), soundtest::rmsDb(audio), soundtest::seamJumpRatio(audio),
                soundtest::onsetsPerSecond(audio), notes.c_str(), music.where);
  }
  std::printf("%-26s %7s %7s %7s\n", "effect", "seconds", "peak", "rms");
  for (const char* name : kEffects) {
    const Audio& audio = decoded(effectPath(name));
    std::printf("%-26s %7.3f %7.1f %7.1f\n", name, audio.seconds(), soundtest::peakDb(audio), soundtest::rmsDb(audio));
  }
}

}  // namespace

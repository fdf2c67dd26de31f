// The sound kind in the asset build: which sources it takes and what it
// writes, faults that stop the build, the game's name limits, incremental
// builds and the readable decode of a source.

#include <filesystem>
#include <sstream>

#include "tests/tools/tools_fixture.h"
#include "tests/tools_sound/audio_analysis.h"

namespace {

using SoundKind = AssetcTest;

// A valid effect, so a test that finds it refused or left out can blame the name or the folder,
// not the contents.
const char* kClick =
    "# a test click\n"
    "peak -3\n"
    "layer triangle freq=A5 decay=0.04 sustain=0 length=0.05\n";

// Eight eighth notes, the later ones taking their length from the first, fill one bar of four
// quarters: 2 s at tempo 120.
const char* kTune =
    "tempo 120\n"
    "instrument lute gate=2\n"
    "layer pluck\n"
    "track lute\n"
    "  A3/8 C4 E4 A4 E4 C4 A3 E3 |\n";

TEST_F(SoundKind, BuildsEffectsAndMusicUnderTheGamesNames) {
  writeSource("soundEffect/click.sfx", kClick);
  writeSource("soundBGM/tune.score", kTune);
  // The draft has the same valid text as click.sfx, so only its deeper folder can keep it out of
  // the output.
  writeSource("soundEffect/drafts/old.sfx", kClick);  // only sources directly in the folders are sounds
  ASSERT_EQ(build(), 0) << diag.all();

  const std::vector<uint8_t> ogg = readOutput("soundEffect/click.ogg");
  ASSERT_GT(ogg.size(), 4u);
  EXPECT_EQ(std::string(ogg.begin(), ogg.begin() + 4), "OggS");
  EXPECT_FALSE(std::filesystem::exists(output() + "/soundEffect/drafts/old.ogg"));
  EXPECT_FALSE(std::filesystem::exists(output() + "/soundEffect/click.sfx")) << "sources are not packaged";

  soundtest::Audio music;
  std::string why;
  ASSERT_TRUE(soundtest::decodeWithMixer(output() + "/soundBGM/tune.mp3", music, why)) << why;
  // 2 s * 44100 frames. Encoder padding left in the MP3 would show here as extra frames and as a
  // gap in the loop.
  EXPECT_EQ(music.left.size(), 88200u) << "one bar at 120 is two seconds, exactly";
}

// Both sources are broken in one build, and both messages are expected: a fault in one must not
// hide the fault in the other.
TEST_F(SoundKind, ABrokenSourceStopsTheBuildWithItsPlace) {
  writeSource("soundEffect/click.sfx", "peak -3\nlayer sine freq=A5 length=0.05 colour=red\n");
  writeSource("soundBGM/tune.score", "tempo 120\ninstrument a\nlayer sine\ntrack a\n  A4/4 B4 |\n");
  EXPECT_NE(build(), 0);
  // Line and column count from 1; column 32 is where `colour` begins, not the start of its line.
  EXPECT_NE(diag.all().find("soundEffect/click.sfx:2:32: error: a layer has no setting \"colour\""),
            std::string::npos)
      << diag.all();
  // Column 11 is the bar line itself, since the fault shows only once the bar closes: A4/4 and B4
  // make 2 quarter notes where 4 are due.
  EXPECT_NE(diag.all().find("soundBGM/tune.score:5:11: error: the notes since the last bar line last 2"),
            std::string::npos)
      << diag.all();
  EXPECT_FALSE(std::filesystem::exists(output() + "/soundEffect/click.ogg"));
}

TEST_F(SoundKind, NamesLongerThanTheGamesPathBuffersAreRefused) {
  // The two sides of the limit for effects: 29 characters pass and 30 do not. The music name below
  // has 48, one over its limit of 47.
  const std::string longest(29, 'e'), tooLong(30, 'e');
  writeSource("soundEffect/" + longest + ".sfx", kClick);
  writeSource("soundEffect/" + tooLong + ".sfx", kClick);
  writeSource("soundBGM/" + std::string(48, 'm') + ".score", kTune);
  EXPECT_NE(build(), 0);
  // The build as a whole fails, yet the sound with an allowed name is still written.
  EXPECT_TRUE(std::filesystem::exists(output() + "/soundEffect/" + longest + ".ogg"));
  EXPECT_FALSE(std::filesystem::exists(output() + "/soundEffect/" + tooLong + ".ogg"));
  EXPECT_NE(diag.all().find("effect names are at most 29 characters"), std::string::npos) << diag.all();
  EXPECT_NE(diag.all().find("music names are at most 47 characters"), std::string::npos) << diag.all();
}

TEST_F(SoundKind, UpToDateSoundsAreNotRebuilt) {
  writeSource("soundEffect/click.sfx", kClick);
  ASSERT_EQ(build(), 0) << diag.all();
  const std::string packaged = output() + "/soundEffect/click.ogg";
  // The file's time stands in for "was written again": a second build that touched the file would
  // change it.
  const auto built = std::filesystem::last_write_time(packaged);
  ASSERT_EQ(build(), 0) << diag.all();
  EXPECT_EQ(std::filesystem::last_write_time(packaged), built);
  ASSERT_EQ(build(true), 0) << diag.all();
  // Equal times pass too, since two writes can fall within one tick of the file clock.
  EXPECT_GE(std::filesystem::last_write_time(packaged), built);
}

// No build runs here: the decode reads the sources directly.
TEST_F(SoundKind, DecodePrintsWhatASourceMakes) {
  writeSource("soundBGM/tune.score", kTune);
  writeSource("soundEffect/click.sfx", kClick);
  // One stream for each source, so the text of one cannot satisfy a check meant for the other.
  std::ostringstream music, effect;
  ASSERT_EQ(assetc::runDecode(source() + "/soundBGM/tune.score", "", music, diag), 0) << diag.all();
  // 1 bar * 4 quarters * 60 / 120 gives the 2.00 s.
  EXPECT_NE(music.str().find("tune.score: music loop, tempo 120, 1 bars of 4 quarter notes, 2.00 s"),
            std::string::npos)
      << music.str();
  EXPECT_NE(music.str().find("track lute: 8 notes"), std::string::npos) << music.str();
  ASSERT_EQ(assetc::runDecode(source() + "/soundEffect/click.sfx", "", effect, diag), 0) << diag.all();
  EXPECT_NE(effect.str().find("click.sfx: effect, 1 layers"), std::string::npos) << effect.str();
}

}  // namespace

// From samples to files: the WAV image, the encoders run without a shell,
// their faults explained, and what they write decoding to the same sound.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "tests/tools_sound/audio_analysis.h"
#include "tools/assetc/sound_encode.h"

namespace {

using namespace assetc::sound;

// The sine used as encoder input, with `level` as linear amplitude and the length rounded to whole
// frames: 0.5 s gives 22050. The right channel runs at half the left, so the left one carries the
// peak.
Stereo tone(double seconds, double hz, double level) {
  Stereo sound;
  sound.resize(static_cast<size_t>(std::lround(seconds * kSampleRate)));
  for (size_t i = 0; i < sound.frames(); ++i) {
    const double t = static_cast<double>(i) / kSampleRate;
    // Ten-millisecond ramps at both ends: the gain is 0 at the first frame, 0.5 at 5 ms and 1 from
    // 10 ms. A hard edge would spread energy over other pitches and blur the chroma check.
    const double fade = std::min({1.0, t / 0.01, (seconds - t) / 0.01});
    sound.left[i] = static_cast<float>(level * fade * std::sin(2 * 3.14159265358979 * hz * t));
    sound.right[i] = sound.left[i] * 0.5f;
  }
  return sound;
}

// Lowest byte first. The top byte is widened to unsigned before its shift, since a uint8_t
// promotes to int and a value of 128 or more moved up 24 bits would run into the sign.
uint32_t read32(const std::vector<uint8_t>& b, size_t at) {
  return b[at] | b[at + 1] << 8 | b[at + 2] << 16 | static_cast<uint32_t>(b[at + 3]) << 24;
}

// An earlier file of the same name is overwritten. The stream is a temporary that closes at the
// end of its statement, so the bytes are on disk before the path is returned.
std::string writeTemp(const std::vector<uint8_t>& bytes, const char* name) {
  const std::string path = (std::filesystem::temp_directory_path() / name).string();
  std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                               static_cast<std::streamsize>(bytes.size()));
  return path;
}

TEST(SoundEncode, WavImageIsSixteenBitStereoLittleEndian) {
  Stereo sound;
  sound.left = {0.0f, 1.0f, -1.0f, 2.0f};
  sound.right = {0.5f, -0.5f, 0.0f, -3.0f};
  const std::vector<uint8_t> wav = wavBytes(sound);
  // A 44-byte header, then 4 frames of 2 channels at 2 bytes each, which makes 16.
  ASSERT_EQ(wav.size(), 44u + 16u);
  EXPECT_EQ(std::string(wav.begin(), wav.begin() + 4), "RIFF");
  // The RIFF size leaves out the 8 bytes of its own tag and length: 60 - 8 = 52.
  EXPECT_EQ(read32(wav, 4), 36u + 16u);
  EXPECT_EQ(std::string(wav.begin() + 8, wav.begin() + 16), "WAVEfmt ");
  EXPECT_EQ(read32(wav, 24), 44100u);
  // Bytes a second: each stereo frame takes 4.
  EXPECT_EQ(read32(wav, 28), 44100u * 4);
  EXPECT_EQ(wav[22], 2);   // channels
  EXPECT_EQ(wav[34], 16);  // bits
  EXPECT_EQ(read32(wav, 40), 16u);
  // Frame 2, channel 0 sits at 44 + 8 = 52. The cast restores the sign: bytes 01 80 read as 32769
  // and become -32767.
  auto sample = [&](size_t frame, size_t channel) {
    const size_t at = 44 + frame * 4 + channel * 2;
    return static_cast<int16_t>(wav[at] | wav[at + 1] << 8);
  };
  // 0.5 * 32767 is 16383.5, rounded up. Full scale is 32767 both ways, so -1 gives -32767 and not
  // -32768.
  EXPECT_EQ(sample(0, 1), 16384);
  EXPECT_EQ(sample(1, 0), 32767);
  EXPECT_EQ(sample(2, 0), -32767);
  EXPECT_EQ(sample(3, 0), 32767) << "out of range is clamped";
  EXPECT_EQ(sample(3, 1), -32767);
}

TEST(SoundEncode, AMissingProgramIsNamedWithItsPackage) {
  std::string why;
  EXPECT_EQ(runProgram({"varnholt-no-such-program", "x"}, why), -1);
  EXPECT_NE(why.find("cannot run varnholt-no-such-program: it is not installed"), std::string::npos) << why;

  // The value is copied into a string at once, because setenv may invalidate the pointer that
  // getenv returned.
  const char* saved = std::getenv("PATH");
  const std::string path = saved ? saved : "";
  const std::string empty = (std::filesystem::temp_directory_path() / "varnholt-empty-path").string();
  std::filesystem::create_directories(empty);
  // With only an empty directory to search, neither encoder is found, even on a machine that has
  // both. The setting holds for the whole process, so it is put back before the checks and later
  // tests can find the programs again.
  setenv("PATH", empty.c_str(), 1);
  std::vector<uint8_t> out;
  const int result = encodeSound(wavBytes(tone(0.1, 440, 0.5)), Encoding::Mp3, out, why);
  // Kept aside because the next call writes its own message into `why`.
  const std::string lameWhy = why;
  encodeSound(wavBytes(tone(0.1, 440, 0.5)), Encoding::OggVorbis, out, why);
  setenv("PATH", path.c_str(), 1);
  EXPECT_EQ(result, -1);
  EXPECT_NE(lameWhy.find("apt-get install lame"), std::string::npos) << lameWhy;
  EXPECT_NE(why.find("apt-get install sox libsox-fmt-base"), std::string::npos) << why;
}

TEST(SoundEncode, AFailingProgramIsQuoted) {
  std::string why;
  // Here the program does start and then fails; the caller gets the same -1 as for a missing one,
  // and only the text tells the two apart.
  EXPECT_EQ(runProgram({"sox", "/nonexistent/varnholt.wav", "/nonexistent/out.ogg"}, why), -1);
  EXPECT_NE(why.find("sox failed with exit code"), std::string::npos) << why;
  EXPECT_NE(why.find("varnholt.wav"), std::string::npos) << "sox's own words are quoted: " << why;
}

TEST(SoundEncode, ArgumentsReachTheProgramUntouchedByAShell) {
  // A name a shell would expand or split reaches sox as one file name.
  const std::string odd = (std::filesystem::temp_directory_path() / "varnholt $HOME; echo *.wav").string();
  // Clears a leftover of an earlier run, so that the file found below must come from this one.
  // Removing a file that is not there is no error.
  std::filesystem::remove(odd);
  std::string why;
  // `-n` stands for an empty input, which has no end of its own; the trim stops it after 0.01 s,
  // 441 samples.
  ASSERT_EQ(runProgram({"sox", "-n", "-r", "44100", "-c", "1", "-t", "wav", odd, "trim", "0", "0.01"}, why), 0)
      << why;
  EXPECT_TRUE(std::filesystem::exists(odd));
  std::filesystem::remove(odd);
}

TEST(SoundEncode, OggAndMp3DecodeToTheSameSoundAndLength) {
  // -3 dB as an amplitude: 10^(-3/20) is about 0.708.
  const Stereo sound = tone(0.5, 440, std::pow(10.0, -3.0 / 20));
  for (Encoding encoding : {Encoding::OggVorbis, Encoding::Mp3}) {
    const bool ogg = encoding == Encoding::OggVorbis;
    SCOPED_TRACE(ogg ? "ogg" : "mp3");
    std::vector<uint8_t> bytes;
    std::string why;
    ASSERT_EQ(encodeSound(wavBytes(sound), encoding, bytes, why), 0) << why;
    ASSERT_GT(bytes.size(), 4u);
    if (ogg) {
      EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + 4), "OggS");
    } else {
      // The frame sync is eleven set bits: all of the first byte and the top three of the second.
      // A file that opened with an ID3 tag would fail here.
      EXPECT_TRUE(bytes[0] == 0xff && (bytes[1] & 0xe0) == 0xe0) << "an MP3 frame header first";
    }
    soundtest::Audio decoded;
    ASSERT_TRUE(soundtest::decodeWithMixer(writeTemp(bytes, ogg ? "varnholt-tone.ogg" : "varnholt-tone.mp3"),
                                           decoded, why))
        << why;
    // The MP3's encoder delay and padding are dropped by the decoder, so a
    // loop stays the length it was made.
    EXPECT_EQ(decoded.left.size(), sound.frames());
    // Half a decibel of room, since a lossy codec does not keep the exact peak.
    EXPECT_NEAR(soundtest::peakDb(decoded), -3.0, 0.5);
    // 440 Hz is pitch class 9, counting from C = 0; distortion or a wrong sample rate would move
    // energy to other classes.
    const auto classes = soundtest::chroma(decoded);
    EXPECT_GT(classes[9], 0.9) << "the A is still an A";
  }
}

// Ogg streams carry a serial number that encoders often draw at random; such a number, or a time
// stamp, would make the two runs differ.
TEST(SoundEncode, TheSameSamplesGiveTheSameBytes) {
  const std::vector<uint8_t> wav = wavBytes(tone(0.3, 523.25, 0.5));
  for (Encoding encoding : {Encoding::OggVorbis, Encoding::Mp3}) {
    std::vector<uint8_t> first, second;
    std::string why;
    ASSERT_EQ(encodeSound(wav, encoding, first, why), 0) << why;
    ASSERT_EQ(encodeSound(wav, encoding, second, why), 0) << why;
    EXPECT_EQ(first, second);
  }
}

}  // namespace

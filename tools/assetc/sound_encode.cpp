// Kind "sound": WAV images and the encoders (see sound_encode.h).

#include "tools/assetc/sound_encode.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

// Packs rendered stereo samples into a WAV image and has an outside encoder turn it into the bytes
// of an Ogg or MP3 file. encodeSound writes the image to a temporary directory, has runProgram
// start the encoder and wait for it, then reads the result back. runProgram keeps a second
// temporary directory for the program's messages, so that a failure can quote them. Both
// directories go when their functions return, on failure too.
extern char** environ;

namespace fs = std::filesystem;

namespace assetc {
namespace sound {

namespace {

void put16(std::vector<uint8_t>& out, uint32_t v) {
  out.push_back(static_cast<uint8_t>(v & 0xff));
  out.push_back(static_cast<uint8_t>((v >> 8) & 0xff));
}

// Low half first, which keeps the whole number little-endian: 0x12345678 becomes 78 56 34 12.
void put32(std::vector<uint8_t>& out, uint32_t v) {
  put16(out, v & 0xffff);
  put16(out, v >> 16);
}

// Takes exactly four characters and no ending zero, so a shorter chunk name must be padded, as
// "fmt " is.
void putText(std::vector<uint8_t>& out, const char* text) { out.insert(out.end(), text, text + 4); }

// Clamps before scaling, so a loud sample flattens instead of wrapping to the other sign. The
// scale is symmetric: 1.0 gives 32767, -1.0 gives -32767 and 0.5 rounds to 16384.
int16_t toSample(float x) {
  const double scaled = std::clamp(static_cast<double>(x), -1.0, 1.0) * 32767.0;
  return static_cast<int16_t>(std::lround(scaled));
}

// A private directory for the encoder's input, output and messages, removed
// with everything in it.
class TempDir {
 public:
  TempDir() {
    std::error_code ec;
    std::string pattern = (fs::temp_directory_path(ec) / "assetc-sound-XXXXXX").string();
    if (ec) pattern = "/tmp/assetc-sound-XXXXXX";
    // mkdtemp writes the chosen name over the X's, so it needs a writable buffer that ends in a
    // zero. When it fails, path_ stays empty, which is what ok() tests.
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    if (mkdtemp(name.data())) path_ = name.data();
  }
  ~TempDir() {
    std::error_code ec;
    if (!path_.empty()) fs::remove_all(path_, ec);
  }
  // A copy would remove the directory while the other object still uses it.
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  bool ok() const { return !path_.empty(); }
  std::string file(const char* name) const { return path_ + "/" + name; }

 private:
  std::string path_;
};

bool writeFile(const std::string& path, const std::vector<uint8_t>& bytes) {
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  // Flushed before the state is tested, since a full disk may show only when the buffer is written
  // out.
  out.flush();
  return static_cast<bool>(out);
}

bool readFile(const std::string& path, std::vector<uint8_t>& bytes) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  // An empty file still counts as read; encodeSound tests for that case itself.
  bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return true;
}

// The last non-empty line a program wrote, for the build's message.
std::string lastLineOf(const std::string& path) {
  std::vector<uint8_t> bytes;
  if (!readFile(path, bytes)) return "";
  std::string text(bytes.begin(), bytes.end());
  while (!text.empty() && (text.back() == '\n' || text.back() == '\r' || text.back() == ' ')) text.pop_back();
  // The trailing line ends are already gone, so "a\nb\r\n" yields "b". Text without a newline is
  // taken whole.
  const size_t newline = text.find_last_of('\n');
  std::string line = newline == std::string::npos ? text : text.substr(newline + 1);
  if (line.size() > 300) line = line.substr(0, 300) + "...";
  return line;
}

const char* packageOf(const std::string& program) {
  if (program == "sox") return "sox libsox-fmt-base";
  if (program == "lame") return "lame";
  return nullptr;
}

}  // namespace

std::vector<uint8_t> wavBytes(const Stereo& sound) {
  const uint32_t frames = static_cast<uint32_t>(sound.frames());
  const uint32_t dataBytes = frames * 4;
  std::vector<uint8_t> out;
  out.reserve(44 + dataBytes);
  putText(out, "RIFF");
  // The RIFF size leaves out its own eight bytes, hence 36 and not 44. One frame has 4 data bytes,
  // a RIFF size of 40 and a file of 48 bytes.
  put32(out, 36 + dataBytes);
  putText(out, "WAVE");
  putText(out, "fmt ");
  put32(out, 16);
  put16(out, 1);  // PCM
  put16(out, 2);
  put32(out, kSampleRate);
  put32(out, kSampleRate * 4);
  put16(out, 4);
  put16(out, 16);
  putText(out, "data");
  put32(out, dataBytes);
  for (uint32_t i = 0; i < frames; ++i) {
    // The cast to unsigned keeps the two's complement bits, so -1 is stored as FF FF.
    put16(out, static_cast<uint16_t>(toSample(sound.left[i])));
    put16(out, static_cast<uint16_t>(toSample(sound.right[i])));
  }
  return out;
}

int runProgram(const std::vector<std::string>& argv, std::string& why) {
  if (argv.empty()) {
    why = "no program to run";
    return -1;
  }
  TempDir dir;
  if (!dir.ok()) {
    why = std::string("cannot make a temporary directory: ") + std::strerror(errno);
    return -1;
  }
  const std::string log = dir.file("messages.txt");
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  // The child carries these actions out in the order they were added: descriptor 2 must already be
  // the log when 1 is made a copy of it. Sharing one open file, the two streams don't overwrite
  // each other.
  posix_spawn_file_actions_adddup2(&actions, 2, 1);
  std::vector<char*> args;
  // The pointers borrow from argv, which outlives the call. posix_spawnp wants them non-const but
  // doesn't change the strings, and it needs the null pointer at the end.
  for (const std::string& arg : argv) args.push_back(const_cast<char*>(arg.c_str()));
  args.push_back(nullptr);
  pid_t pid = 0;
  const int spawned = posix_spawnp(&pid, argv[0].c_str(), &actions, nullptr, args.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  // posix_spawnp returns its error number, so the message is built from that and not from errno.
  if (spawned != 0) {
    why = "cannot run " + argv[0] + ": " + std::strerror(spawned);
    if (spawned == ENOENT) {
      why = "cannot run " + argv[0] + ": it is not installed";
      if (const char* package = packageOf(argv[0])) {
        why += std::string(" (Debian: apt-get install ") + package + "; scripts/install-deps.sh does it)";
      }
    }
    return -1;
  }
  int status = 0;
  // A signal can interrupt the wait while the child still runs; then it simply waits again.
  while (waitpid(pid, &status, 0) < 0) {
    if (errno != EINTR) {
      why = "lost " + argv[0] + ": " + std::strerror(errno);
      return -1;
    }
  }
  if (WIFEXITED(status) && WEXITSTATUS(status) == 0) return 0;
  why = argv[0] + (WIFSIGNALED(status) ? " was killed by signal " + std::to_string(WTERMSIG(status))
                                       : " failed with exit code " + std::to_string(WEXITSTATUS(status)));
  // The log has to be read here, before dir goes out of scope and removes it.
  const std::string said = lastLineOf(log);
  if (!said.empty()) why += ": " + said;
  return -1;
}

int encodeSound(const std::vector<uint8_t>& wav, Encoding encoding, std::vector<uint8_t>& out, std::string& why) {
  TempDir dir;
  if (!dir.ok()) {
    why = std::string("cannot make a temporary directory: ") + std::strerror(errno);
    return -1;
  }
  const std::string input = dir.file("render.wav");
  // The extension matters: sox picks the output format from the file name.
  const std::string output = dir.file(encoding == Encoding::OggVorbis ? "encoded.ogg" : "encoded.mp3");
  if (!writeFile(input, wav)) {
    why = "cannot write " + input;
    return -1;
  }
  // -R: sox's repeatable mode, so the Ogg stream number and every byte come
  // out the same on each build.
  const std::vector<std::string> argv =
      encoding == Encoding::OggVorbis
          ? std::vector<std::string>{"sox", "-R", "-q", input, "-C", "5", output}
          : std::vector<std::string>{"lame", "--quiet", "--noreplaygain", "-V", "4", input, output};
  if (runProgram(argv, why) != 0) {
    if (encoding == Encoding::OggVorbis) why += " (sox writes Ogg Vorbis with libsox-fmt-base)";
    return -1;
  }
  // An exit code of 0 is not taken as proof of a result: a missing or empty file is a failure as
  // well.
  if (!readFile(output, out) || out.empty()) {
    why = argv[0] + " wrote no " + (encoding == Encoding::OggVorbis ? "Ogg" : "MP3") + " file";
    return -1;
  }
  return 0;
}

}  // namespace sound
}  // namespace assetc

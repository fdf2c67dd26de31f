/*
 * Reads the command line into HostOptions and holds the usage text. ParseHostOptions walks the
 * arguments once, and the small parsers above it accept a value only if the whole text is valid.
 * The first problem stops the walk with a message in error, leaving the options read so far in
 * place.
 */
#include "host/options.h"

#include <cstdlib>
#include <cstring>

namespace {

// The end check refuses trailing text such as "1.5s". out is written even when the result is
// false, so callers must test the result first.
bool parseNumber(const char* text, double& out) {
  if (!text || !*text) return false;
  char* end = nullptr;
  out = std::strtod(text, &end);
  return end && *end == '\0' && out >= 0;
}

bool parseInt(const char* text, int& out) {
  if (!text || !*text) return false;
  char* end = nullptr;
  long value = std::strtol(text, &end, 10);
  // A number too large for long is clamped by strtol and so fails the upper limit too. out keeps
  // its old value on failure.
  if (!end || *end != '\0' || value < 0 || value > 100000) return false;
  out = static_cast<int>(value);
  return true;
}

bool parseSize(const char* text, int& w, int& h) {
  if (!text) return false;
  const char* x = std::strchr(text, 'x');
  if (!x) return false;
  // "960x640" splits at the first x into "960" and "640". "960x640x2" fails, because the second
  // part still holds an x.
  std::string first(text, x);
  return parseInt(first.c_str(), w) && parseInt(x + 1, h) && w >= 160 && h >= 120 && w <= 8192 && h <= 8192;
}

}  // namespace

// This text is kept by hand: a change to the options or their limits in ParseHostOptions needs one
// here too.
const char* HostUsage() {
  return "usage: varnholt [options]\n"
         "  --headless             no window and no sound device (virtual clock)\n"
         "  --seconds N            run N seconds of game time, then exit 0\n"
         "  --out DIR              where screenshots go (default .)\n"
         "  --screenshot-every S   write a PNG every S seconds of game time\n"
         "  --script FILE          play timed touches and keys (see docs/TOUCH_SCRIPT.md)\n"
         "  --data-dir DIR         the writable directory (saves, records)\n"
         "  --assets DIR           the packaged asset tree (default: build/assets)\n"
         "  --lang N               interface language: 0 Korean, 1 English, 2 Japanese,\n"
         "                         3 Traditional Chinese, 4 Simplified Chinese\n"
         "  --size WxH             window or headless frame size in pixels (default 960x640)\n"
         "  --quiet                no log lines on the terminal\n"
         "  --help                 this text\n";
}

// A repeated option overrides the earlier one. "--help" is not known here, since main answers it
// before calling.
bool ParseHostOptions(int argc, char** argv, HostOptions& options, std::string& error) {
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    auto value = [&](const char*& out) {
      if (i + 1 >= argc) {
        error = "option " + arg + " needs a value";
        return false;
      }
      // Advancing i makes the loop skip the value, which is taken as it stands even if it begins
      // with dashes.
      out = argv[++i];
      return true;
    };
    auto fail = [&](const std::string& message) {
      error = message;
      return false;
    };
    const char* v = nullptr;
    if (arg == "--headless") {
      options.headless = true;
    } else if (arg == "--quiet") {
      options.quiet = true;
    } else if (arg == "--seconds") {
      if (!value(v)) return false;
      // Zero is accepted and means no time limit to GameSession.
      if (!parseNumber(v, options.seconds)) return fail("--seconds needs a number of seconds, got " + std::string(v));
    } else if (arg == "--screenshot-every") {
      if (!value(v)) return false;
      // Zero is refused here, as GameSession takes it to mean no periodic screenshots.
      if (!parseNumber(v, options.screenshotEvery) || options.screenshotEvery <= 0)
        return fail("--screenshot-every needs a positive number of seconds, got " + std::string(v));
    } else if (arg == "--out") {
      if (!value(v)) return false;
      options.outDir = v;
    } else if (arg == "--script") {
      if (!value(v)) return false;
      options.scriptFile = v;
    } else if (arg == "--data-dir") {
      if (!value(v)) return false;
      options.dataDir = v;
    } else if (arg == "--assets") {
      if (!value(v)) return false;
      options.assetsDir = v;
    } else if (arg == "--lang") {
      if (!value(v)) return false;
      // parseInt has already refused negative numbers, so only the upper end is checked.
      if (!parseInt(v, options.language) || options.language > 4)
        return fail("--lang needs a language index 0 to 4, got " + std::string(v));
    } else if (arg == "--size") {
      if (!value(v)) return false;
      if (!parseSize(v, options.width, options.height))
        return fail("--size needs WIDTHxHEIGHT in pixels (160x120 or more), got " + std::string(v));
    } else {
      error = "unknown option " + arg;
      return false;
    }
  }
  return true;
}

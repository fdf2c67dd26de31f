#pragma once
// The game program's command line.

#include <string>

struct HostOptions {
  bool headless = false;
  double seconds = 0;           // 0: run until the window closes
  std::string outDir = ".";     // screenshots
  double screenshotEvery = 0;   // 0: none
  std::string scriptFile;       // timed touches and keys
  std::string dataDir;          // writable directory ("" : platform default)
  std::string assetsDir;        // packaged asset tree ("" : next to the program)
  int language = -1;            // -1: from the environment
  int width = 960, height = 640;  // window or headless frame, in pixels
  bool quiet = false;           // no log lines on stderr
};

// Parses argv. On a bad option it writes the reason to `error` and returns false.
bool ParseHostOptions(int argc, char** argv, HostOptions& options, std::string& error);

const char* HostUsage();

// The desktop program: the game in a window, or headless on the virtual clock.

#include <cstdio>
#include <string>

#include "host/game_session.h"
#include "host/options.h"

int main(int argc, char** argv) {
  HostOptions options;
  std::string error;
  for (int i = 1; i < argc; ++i) {
    if (std::string(argv[i]) == "--help") {
      std::fputs(HostUsage(), stdout);
      return 0;
    }
  }
  if (!ParseHostOptions(argc, argv, options, error)) {
    std::fprintf(stderr, "varnholt: %s\n%s", error.c_str(), HostUsage());
    return 2;
  }
  GameSession session(options);
  return session.run();
}

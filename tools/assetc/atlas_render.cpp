/*
 * Converts a list of SVG files to PNG by running one rsvg-convert process per file. renderSvgs
 * fills the free slots through startRender, then blocks in waitpid and uses its map from pid to
 * list index to match the finished process to its entry. A render that cannot start or exits badly
 * gets an error text and does not stop the others.
 */
#include "tools/assetc/atlas_render.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <map>

extern char** environ;

namespace assetc {

namespace {

pid_t startRender(SvgRender& render) {
  char zoom[32];
  std::snprintf(zoom, sizeof zoom, "%g", render.zoom);
  std::vector<std::string> args = {"rsvg-convert", "--zoom", zoom, "--format", "png",
                                   "--output", render.pngPath, render.svgPath};
  std::vector<char*> argv;
  // argv points into the strings of args, so args must be complete before this loop and stay alive
  // until the spawn.
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  pid_t pid = 0;
  const int rc = posix_spawnp(&pid, "rsvg-convert", nullptr, nullptr, argv.data(), environ);
  // posix_spawnp returns the error number itself, so errno is not consulted.
  if (rc != 0) {
    render.error = rc == ENOENT ? "rsvg-convert not found; install the Debian package librsvg2-bin"
                                : std::string("cannot start rsvg-convert: ") + std::strerror(rc);
    return -1;
  }
  return pid;
}

}  // namespace

bool renderSvgs(std::vector<SvgRender>& renders, int parallel) {
  // With zero slots nothing would start and the outer loop would never end.
  if (parallel < 1) parallel = 1;
  std::map<pid_t, size_t> running;
  size_t next = 0;
  bool ok = true;
  while (next < renders.size() || !running.empty()) {
    while (next < renders.size() && static_cast<int>(running.size()) < parallel) {
      const pid_t pid = startRender(renders[next]);
      if (pid > 0) {
        running[pid] = next;
      } else {
        ok = false;
      }
      ++next;
    }
    if (running.empty()) continue;
    // Jobs are built one at a time, so every child of this process is one of
    // these renders.
    int status = 0;
    const pid_t done = waitpid(-1, &status, 0);
    if (done < 0) {
      if (errno == EINTR) continue;
      // No child left to wait for: whatever is still listed was lost.
      for (auto& [pid, index] : running) renders[index].error = "rsvg-convert vanished";
      return false;
    }
    auto it = running.find(done);
    if (it == running.end()) continue;
    SvgRender& render = renders[it->second];
    running.erase(it);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
      // A child ended by a signal has no exit status and is shown as -1.
      render.error = "rsvg-convert could not render it (exit status " +
                     std::to_string(WIFEXITED(status) ? WEXITSTATUS(status) : -1) + ")";
      ok = false;
    }
  }
  return ok;
}

}  // namespace assetc

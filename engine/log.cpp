/*
 * Formats each message once, keeps it in a bounded in-memory history, then hands it to the sink
 * or, without one, to stderr if that is on.
 */
#include "engine/log.h"

#include <cstdarg>
#include <cstdio>
#include <deque>
#include <utility>

namespace engine {

namespace {
std::function<void(const std::string&)> g_sink;
bool g_toStderr = true;
std::deque<std::string> g_recent;
}  // namespace

void log(const char* format, ...) {
  char buffer[2048];
  va_list args;
  va_start(args, format);
  // Longer messages are cut to 2047 characters plus the terminator; a negative result is a
  // formatting error and drops the line.
  int n = std::vsnprintf(buffer, sizeof buffer, format, args);
  va_end(args);
  if (n < 0) return;
  std::string line(buffer);
  g_recent.push_back(line);
  if (g_recent.size() > kLogLinesKept) g_recent.pop_front();
  if (g_sink) g_sink(line);
  if (g_toStderr && !g_sink) std::fprintf(stderr, "%s\n", line.c_str());
}

void setLogSink(std::function<void(const std::string&)> sink) { g_sink = std::move(sink); }

void setLogToStderr(bool on) { g_toStderr = on; }

std::vector<std::string> logLines() { return {g_recent.begin(), g_recent.end()}; }

void clearLogLines() { g_recent.clear(); }

}  // namespace engine

#pragma once
// The engine log: one line per call, printf-style. Tests capture lines with a sink.

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

namespace engine {

void log(const char* format, ...) __attribute__((format(printf, 1, 2)));

// Replaces where lines go (stderr by default). An empty function restores stderr.
void setLogSink(std::function<void(const std::string&)> sink);

// Turns the default stderr output on or off (a sink, when set, always receives).
void setLogToStderr(bool on);

// The most recent lines, oldest first (at most kLogLinesKept).
constexpr size_t kLogLinesKept = 256;
std::vector<std::string> logLines();
void clearLogLines();

}  // namespace engine

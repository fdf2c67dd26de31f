#pragma once
// The engine log: one line per call, printf-style. Tests capture lines with a sink.

#include <functional>
#include <string>

namespace engine {

void log(const char* format, ...) __attribute__((format(printf, 1, 2)));

// Replaces where lines go (stderr by default). An empty function restores stderr.
void setLogSink(std::function<void(const std::string&)> sink);

// Turns the default stderr output on or off (a sink, when set, always receives).
void setLogToStderr(bool on);

}  // namespace engine

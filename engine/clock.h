#pragma once
// The virtual clock counts integer ticks of 1/720000 s, which divides evenly
// into frames of 60, 90, 120 and 144 Hz, so timers never drift.

#include <cstdint>

namespace engine {

constexpr int64_t kTicksPerSecond = 720000;

// Rounded to the nearest tick.
int64_t secondsToTicks(double seconds);
inline double ticksToSeconds(int64_t ticks) { return static_cast<double>(ticks) / kTicksPerSecond; }

}  // namespace engine

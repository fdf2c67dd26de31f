/*
 * Turns seconds into whole clock ticks: 0.5 s becomes 360000.
 */
#include "engine/clock.h"

#include <cmath>

namespace engine {

int64_t secondsToTicks(double seconds) { return static_cast<int64_t>(std::llround(seconds * kTicksPerSecond)); }

}  // namespace engine

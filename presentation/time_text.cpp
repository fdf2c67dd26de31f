/*
 * Splits seconds into hours, minutes and seconds, pads each to two digits and leaves the hours out
 * while they are zero.
 */
#include "presentation/time_text.h"

#include <cstdio>

char __strTime[128];

namespace {
// Two digits at least: "%d" above 9, "0%d" otherwise.
void twoDigits(char* out, size_t size, int value) { std::snprintf(out, size, value > 9 ? "%d" : "0%d", value); }
}  // namespace

// 3725 gives "01:02:05" and 59 gives "00:59". A null buffer is left alone.
void SetTimeStr(char* buffer, int seconds) {
  if (!buffer) return;
  const int hours = seconds / 3600;
  const int minutes = seconds / 60 % 60;
  const int secs = seconds % 60;
  char h[12], m[12], s[12];
  twoDigits(h, sizeof h, hours);
  twoDigits(m, sizeof m, minutes);
  twoDigits(s, sizeof s, secs);
  if (hours > 0) {
    std::snprintf(buffer, 48, "%s:%s:%s", h, m, s);
  } else {
    std::snprintf(buffer, 48, "%s:%s", m, s);
  }
}

const char* GetTimeStr(int seconds) {
  // The padding takes a negative number for a small one, so without the clamp -5 would read
  // "00:0-5".
  SetTimeStr(__strTime, seconds < 0 ? 0 : seconds);
  return __strTime;
}

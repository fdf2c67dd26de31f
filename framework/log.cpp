/*
 * Formats into a fixed buffer, cutting longer lines, and forwards the result through "%s" so that
 * percent signs in it are not read as formats.
 */
#include "framework/log.h"

#include <cstdarg>
#include <cstdio>

#include "engine/log.h"

void MLog(const char* text) { engine::log("%s", text ? text : ""); }

void MLog1(const char* format, ...) {
  char line[2048];
  va_list args;
  va_start(args, format);
  std::vsnprintf(line, sizeof line, format, args);
  va_end(args);
  engine::log("%s", line);
}

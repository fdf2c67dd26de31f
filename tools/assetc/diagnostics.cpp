/*
 * Counts errors and warnings and formats each message once, then keeps it as the last one, appends
 * it to the running log and prints it unless quiet.
 */
#include "tools/assetc/diagnostics.h"

#include <cstdio>

namespace assetc {

void Diagnostics::error(const std::string& file, int line, int column, const std::string& what) {
  ++errors_;
  report("error", file, line, column, what);
}

void Diagnostics::warning(const std::string& file, int line, int column, const std::string& what) {
  ++warnings_;
  report("warning", file, line, column, what);
}

void Diagnostics::report(const char* level, const std::string& file, int line, int column,
                         const std::string& what) {
  std::string text = file;
  if (line > 0) {
    text += ":" + std::to_string(line);
    if (column > 0) text += ":" + std::to_string(column);
  }
  text += std::string(": ") + level + ": " + what;
  last_ = text;
  all_ += text + "\n";
  if (!quiet_) std::fprintf(stderr, "%s\n", text.c_str());
}

}  // namespace assetc

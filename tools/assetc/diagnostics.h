#pragma once
// Messages about sources, in the compilers' "file:line:column: error: what"
// form so editors can jump to them. Line and column are 1-based; 0 leaves them out.

#include <string>

namespace assetc {

class Diagnostics {
 public:
  void error(const std::string& file, int line, int column, const std::string& what);
  void warning(const std::string& file, int line, int column, const std::string& what);
  int errorCount() const { return errors_; }
  int warningCount() const { return warnings_; }

  // Messages go to stderr; tests turn that off and read `last()`.
  void setQuiet(bool quiet) { quiet_ = quiet; }
  const std::string& last() const { return last_; }
  const std::string& all() const { return all_; }

 private:
  void report(const char* level, const std::string& file, int line, int column, const std::string& what);

  int errors_ = 0;
  int warnings_ = 0;
  bool quiet_ = false;
  std::string last_;
  std::string all_;
};

}  // namespace assetc

// The game program's command line.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/options.h"

namespace {

// Turns a list of words into the argc and argv form that the option parser expects and checks both
// accepted and refused command lines. The program name goes in first, as main would receive it. On
// failure the parser returns false and leaves a reason in the error text.
bool parse(std::vector<std::string> args, HostOptions& options, std::string& error) {
  std::vector<char*> argv{const_cast<char*>("varnholt")};
  // The loop takes references because argv points into the strings themselves; pointers into
  // copies would dangle.
  for (auto& a : args) argv.push_back(a.data());
  return ParseHostOptions(static_cast<int>(argv.size()), argv.data(), options, error);
}

TEST(HostOptions, ReadsEveryOption) {
  HostOptions o;
  std::string error;
  ASSERT_TRUE(parse({"--headless", "--seconds", "12.5", "--out", "shots", "--screenshot-every", "2", "--script",
                     "s.txt", "--data-dir", "/tmp/d", "--assets", "/tmp/a", "--lang", "3", "--size", "1280x720"},
                    o, error))
      << error;
  EXPECT_TRUE(o.headless);
  EXPECT_DOUBLE_EQ(o.seconds, 12.5);
  EXPECT_EQ(o.outDir, "shots");
  EXPECT_DOUBLE_EQ(o.screenshotEvery, 2);
  EXPECT_EQ(o.scriptFile, "s.txt");
  EXPECT_EQ(o.dataDir, "/tmp/d");
  EXPECT_EQ(o.assetsDir, "/tmp/a");
  EXPECT_EQ(o.language, 3);
  EXPECT_EQ(o.width, 1280);
  EXPECT_EQ(o.height, 720);
}

TEST(HostOptions, RefusesBadInputWithAReason) {
  // These cover an unknown option, a missing value, text in place of a number, and well-formed
  // values out of range, such as language 5 or a 10x10 window.
  const std::vector<std::vector<std::string>> bad = {
      {"--frobnicate"}, {"--seconds"}, {"--seconds", "ten"}, {"--seconds", "-1"}, {"--lang", "5"},
      {"--lang", "x"},  {"--size", "10x10"}, {"--size", "800"}, {"--screenshot-every", "0"}};
  for (const auto& args : bad) {
    // Fresh options and error text keep one case from hiding the next.
    HostOptions o;
    std::string error;
    EXPECT_FALSE(parse(args, o, error)) << args[0];
    EXPECT_FALSE(error.empty()) << args[0];
  }
}

}  // namespace

/*
 * Gives each assetc test its own temporary folder with a source and an output tree. Tests write
 * sources, run the build on them and read the results back, while messages collect in one
 * diagnostics object that keeps growing over several builds.
 */
#pragma once
// A scratch source tree and output tree for assetc tests.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tools/assetc/diagnostics.h"
#include "tools/assetc/driver.h"

class AssetcTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // A writable array, because mkdtemp replaces the X characters in place.
    char pattern[] = "/tmp/varnholt-assetc-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    root_ = pattern;
    std::filesystem::create_directories(source());
    diag.setQuiet(true);
  }
  void TearDown() override {
    std::error_code ec;
    std::filesystem::remove_all(root_, ec);
  }

  std::string source() const { return root_ + "/src"; }
  std::string output() const { return root_ + "/out"; }

  void writeSource(const std::string& name, const std::string& text) {
    const std::string path = source() + "/" + name;
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    // The temporary stream closes at the end of the statement, so the build sees the whole text.
    std::ofstream(path, std::ios::binary) << text;
  }
  std::vector<uint8_t> readOutput(const std::string& name) const {
    // A missing file reads as an empty vector, not as an error.
    std::ifstream in(output() + "/" + name, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  int build(bool force = false) {
    assetc::BuildOptions options;
    options.sourceRoot = source();
    options.outputRoot = output();
    options.force = force;
    return assetc::runBuild(options, diag);
  }

  assetc::Diagnostics diag;

 private:
  std::string root_;
};

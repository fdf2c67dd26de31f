/*
 * Gives each test its own directory tree under /tmp and points the process-wide file layer at it,
 * so that code under test reads and writes there by relative name. SetUp saves the asset root and
 * search paths, installs a log sink and starts the subsystems; TearDown shuts them down, restores
 * those paths and deletes the tree. Tests place input with the write helpers, run the code, then
 * look at the stored bytes or the collected log. A derived fixture that overrides SetUp or
 * TearDown must call the one here.
 */
#pragma once
// Shared by the storage tests: a fresh writable directory and a fresh asset
// root per test, and the log lines written meanwhile.

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/file_utils.h"
#include "engine/log.h"
#include "framework/res_file.h"
#include "framework/sc_file.h"
#include "framework/scramble.h"
#include "framework/wipi.h"

class StorageTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/varnholt-storage-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    root_ = pattern;
    std::filesystem::create_directories(root_ + "/writable");
    std::filesystem::create_directories(root_ + "/assets");
    auto& files = engine::FileUtils::instance();
    // FileUtils is a single shared instance, so these values would otherwise stay changed for
    // later tests in the same process.
    savedAssetRoot_ = files.assetRoot();
    savedSearchPaths_ = files.searchPaths();
    files.setWritablePath(root_ + "/writable");
    files.setAssetRoot(root_ + "/assets");
    files.setSearchPaths({});
    // The sink holds a pointer to this fixture, so TearDown must replace it before the fixture is
    // destroyed.
    engine::setLogSink([this](const std::string& line) { logs.push_back(line); });
    InitWipi();
    InitFileSystem();
    // The key state is global; a position left by an earlier test would change the bytes the next
    // one expects.
    sfs = ScrambleState{0, 0};
  }

  void TearDown() override {
    FreeWipi();
    InitResFileSystem();
    engine::setLogSink({});
    auto& files = engine::FileUtils::instance();
    files.setAssetRoot(savedAssetRoot_);
    files.setSearchPaths(savedSearchPaths_);
    // With an error code, a failed removal is ignored and does not throw out of TearDown.
    std::error_code ec;
    std::filesystem::remove_all(root_, ec);
  }

  std::string writablePath(const std::string& name) const { return root_ + "/writable/" + name; }
  std::string assetPath(const std::string& name) const { return root_ + "/assets/" + name; }

  static void writeBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
    // Creates missing folders, so names such as "packs/p.mix" work directly.
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  }
  static void writeText(const std::string& path, const std::string& text) {
    writeBytes(path, std::vector<uint8_t>(text.begin(), text.end()));
  }
  static std::vector<uint8_t> readBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    // A file that can't be opened gives an empty vector, the same as an empty file, so callers
    // check the size first.
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  // A packaged asset scrambled the way assetc writes it.
  void writeScrambledAsset(const std::string& name, const std::string& text) {
    std::vector<uint8_t> bytes(text.begin(), text.end());
    // Starts at key position 0, where opening a resource file also puts the key.
    ScrambleBytes(bytes.data(), static_cast<int32_t>(bytes.size()), 0);
    writeBytes(assetPath(name), bytes);
  }
  bool logged(const std::string& part) const {
    // Matches part of a line, among the lines logged since SetUp.
    for (const std::string& line : logs) {
      if (line.find(part) != std::string::npos) return true;
    }
    return false;
  }

  static std::string testData(const std::string& name) {
    const char* dir = std::getenv("VARNHOLT_TEST_DATA");
    // Without the variable the path is relative, so the tests must then run from the directory
    // that holds tests/data.
    return std::string(dir ? dir : "tests/data") + "/storage/" + name;
  }

  std::vector<std::string> logs;

 private:
  std::string root_;
  std::string savedAssetRoot_;
  std::vector<std::string> savedSearchPaths_;
};

/*
 * Checks how asset names turn into paths and contents, and where writable data goes. The fixture
 * builds a small tree in a temporary directory in which both.txt exists three times with different
 * text, so the text read back tells which directory won. FileUtils is one shared instance, so its
 * asset root and search paths are saved before a test changes them and put back afterwards.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>

#include "engine/file_utils.h"
#include "engine_test_support.h"

using namespace engine;

namespace {

class Files : public enginetest::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    // Names are appended straight to root_, so the helper has to return a path that ends with a
    // slash.
    root_ = enginetest::makeTempDir();
    ::mkdir((root_ + "small").c_str(), 0755);
    ::mkdir((root_ + "big").c_str(), 0755);
    enginetest::writeFile(root_ + "small/both.txt", "small");
    enginetest::writeFile(root_ + "big/both.txt", "big");
    enginetest::writeFile(root_ + "big/onlybig.txt", "only");
    enginetest::writeFile(root_ + "both.txt", "root");
    enginetest::writeFile(root_ + "rootonly.txt", "r");
    saved_ = files().assetRoot();
    savedPaths_ = files().searchPaths();
    files().setAssetRoot(root_);
  }
  void TearDown() override {
    files().setAssetRoot(saved_);
    files().setSearchPaths(savedPaths_);
    EngineTest::TearDown();
  }
  FileUtils& files() { return FileUtils::instance(); }
  std::string contents(const std::string& name) {
    auto data = files().getFileData(name);
    return data ? std::string(data->begin(), data->end()) : "<none>";
  }
  std::string root_, saved_;
  std::vector<std::string> savedPaths_;
};

TEST_F(Files, SearchPathsAreTriedInOrderThenTheRoot) {
  files().setSearchPaths({"small", "big"});
  EXPECT_EQ(contents("both.txt"), "small");
  // small has no onlybig.txt, so the search goes on to big; rootonly.txt is in neither and comes
  // from the asset root.
  EXPECT_EQ(contents("onlybig.txt"), "only");
  EXPECT_EQ(contents("rootonly.txt"), "r");
  files().setSearchPaths({"big", "small"});
  EXPECT_EQ(contents("both.txt"), "big");
  files().setSearchPaths({});
  EXPECT_EQ(contents("both.txt"), "root");
  EXPECT_EQ(files().fullPathForFilename("nothing.txt"), "");
  EXPECT_FALSE(files().getFileData("nothing.txt").has_value());
}

TEST_F(Files, ParentDirectoryNamesAreRefused) {
  EXPECT_EQ(files().fullPathForFilename("../both.txt"), "");
  EXPECT_EQ(files().fullPathForFilename("small/../../etc/passwd"), "");
  EXPECT_TRUE(logged("unsafe asset name refused"));
  files().setSearchPaths({"../outside", "small"});
  // Only the refused entry is dropped; "small" from the same list stays.
  EXPECT_EQ(files().searchPaths().size(), 1u);
  EXPECT_TRUE(logged("unsafe search path refused"));
  // Two dots matter only as a whole path component, so "a..b" is an ordinary name.
  EXPECT_TRUE(FileUtils::isSafeRelativeName("a..b/c.txt"));
  EXPECT_FALSE(FileUtils::isSafeRelativeName("a/.."));
}

TEST_F(Files, AbsolutePathsOfExistingFilesPassThrough) {
  EXPECT_EQ(files().fullPathForFilename(root_ + "rootonly.txt"), root_ + "rootonly.txt");
  EXPECT_EQ(files().fullPathForFilename(root_ + "missing.txt"), "");
  EXPECT_TRUE(files().isFileExist(root_ + "both.txt"));
}

TEST_F(Files, WritablePathEndsWithASlashAndIsCreated) {
  files().setWritablePath(root_ + "save/deeper");
  std::string path = files().writablePath();
  EXPECT_EQ(path, root_ + "save/deeper/");
  struct stat st {};
  EXPECT_EQ(::stat(path.c_str(), &st), 0);
  EXPECT_TRUE(S_ISDIR(st.st_mode));
}

TEST_F(Files, DefaultWritablePathFollowsXdgDataHome) {
  const char* old = std::getenv("XDG_DATA_HOME");
  // Copied because setenv may invalidate the text that getenv points to; afterwards old is only
  // tested for null.
  std::string keep = old ? old : "";
  ::setenv("XDG_DATA_HOME", (root_ + "xdg").c_str(), 1);
  // An empty path selects the default place.
  files().setWritablePath("");
  EXPECT_EQ(files().writablePath(), root_ + "xdg/varnholt/");
  if (old) {
    ::setenv("XDG_DATA_HOME", keep.c_str(), 1);
  } else {
    ::unsetenv("XDG_DATA_HOME");
  }
  files().setWritablePath("");
}

}  // namespace

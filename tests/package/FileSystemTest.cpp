/*
 * These tests check the package file helpers against a real scratch directory. They cover which
 * texts count as an existing file or directory, how a path splits into its directory and its name,
 * recursive directory creation and its failures, and which things tree deletion leaves in place.
 */
#include <gtest/gtest.h>

#include <windows.h>

#include "package/FileSystem.h"
#include "tests/support/TestSupport.h"

using namespace testing_support;

namespace {

// A trailing backslash or slash still names the directory but no longer names the file. Blank and
// empty texts name nothing, and a drive root counts as a directory.
TEST(FileSystem, ExistenceTests) {
  const std::string dir = ScratchDir("exists");
  WriteText(dir + "\\file.txt", "x");
  struct Case {
    std::string path;
    bool file;
    bool directory;
  } cases[] = {
      {dir + "\\file.txt", true, false},
      {dir, false, true},
      {dir + "\\", false, true},
      {dir + "/", false, true},
      {dir + "\\file.txt\\", false, false},
      {dir + "\\missing", false, false},
      {"   ", false, false},
      {"", false, false},
      {"C:\\", false, true},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(FileExists(c.path), c.file) << c.path;
    EXPECT_EQ(DirectoryExists(c.path), c.directory) << c.path;
  }
}

TEST(FileSystem, NameAndDirectoryParts) {
  EXPECT_EQ(DirectoryPart("C:\\a\\b.txt"), "C:\\a");
  EXPECT_EQ(NamePart("C:\\a\\b.txt"), "b.txt");
  // A path with no backslash yields an empty name part as well as an empty directory part.
  EXPECT_EQ(DirectoryPart("b.txt"), "");
  EXPECT_EQ(NamePart("b.txt"), "");
}

// Forward slashes are accepted, and repeating the call on an existing tree still succeeds.
// Creation fails below a file, and it fails under Q:, which the test expects not to exist.
TEST(FileSystem, MakeDirectoryTreeCreatesEveryLevel) {
  const std::string dir = ScratchDir("mkdir");
  const std::string target = dir + "/x/y/z";
  EXPECT_TRUE(MakeDirectoryTree(target));
  EXPECT_TRUE(DirectoryExists(dir + "\\x\\y\\z"));
  EXPECT_TRUE(MakeDirectoryTree(target));  // already there

  WriteText(dir + "\\file", "x");
  EXPECT_FALSE(MakeDirectoryTree(dir + "\\file\\sub"));
  EXPECT_FALSE(MakeDirectoryTree("Q:\\"));
  EXPECT_FALSE(MakeDirectoryTree("Q:\\x\\y"));
}

// The read-only file survives, and so does the directory holding it. Its attribute is cleared
// afterwards so later runs can remove it.
TEST(FileSystem, DeleteDirectoryTreeLeavesReadOnlyFilesAndLongPaths) {
  const std::string dir = ScratchDir("delete");
  MakeDirectoryTree(dir + "\\a\\b\\c");
  WriteText(dir + "\\a\\one.txt", "1");
  WriteText(dir + "\\a\\b\\c\\two.txt", "2");
  MakeDirectoryTree(dir + "\\keep");
  WriteText(dir + "\\keep\\locked.txt", "3");
  MakeReadOnly(dir + "\\keep\\locked.txt", true);

  DeleteDirectoryTree(dir);
  EXPECT_FALSE(PathExists(dir + "\\a"));
  EXPECT_TRUE(PathExists(dir + "\\keep\\locked.txt"));
  MakeReadOnly(dir + "\\keep\\locked.txt", false);

  // A path text of more than 255 bytes is left alone, even when it names a
  // short directory.
  std::string deep = ScratchDir("deep");
  WriteText(deep + "\\victim.txt", "x");
  std::string path = deep;
  while (path.size() <= 255) path += "\\.";
  ASSERT_TRUE(DirectoryExists(path));
  DeleteDirectoryTree(path);
  EXPECT_TRUE(PathExists(deep + "\\victim.txt"));
}

}  // namespace

// Items of files added by hand: the checks of a single file and the depths of
// a directory's files.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>

#include "packaging/ExtraItems.h"
#include "tests/support/TestSupport.h"
#include "win/MessageBox.h"

using namespace testing_support;

TEST(ExtraItems, SingleFileChecksAndDuplicates) {
  const std::string dir = ScratchDir("extrafile");
  WriteText(dir + "\\tool.exe", "t");
  // A second file with the same name in a subdirectory, so the last case can show that a name
  // already in the list is accepted again when its path differs.
  CreateDirectoryA((dir + "\\other").c_str(), nullptr);
  WriteText(dir + "\\other\\tool.exe", "t");
  // Every message the calls under test show is collected in sink while scoped exists, so each case
  // can compare the exact text it produced.
  RecordingMessageSink sink;
  ScopedMessageSink scoped(&sink);
  // One list is shared by all cases in order, so the earlier kAdded case is what makes the
  // TOOL.EXE case a duplicate.
  PackageListItems items;

  struct Case {
    std::string fileText;
    AddFileResult result;
    std::string message;  // empty: none
  } const cases[] = {
      {"", AddFileResult::kEmptyName, "请输入文件名!"},
      {dir + "\\none.exe", AddFileResult::kNotFound, "\"" + dir + "\\none.exe\" 不存在!"},
      {dir + "\\other", AddFileResult::kNotFound, "\"" + dir + "\\other\" 不存在!"},
      {dir + "\\tool.exe\\", AddFileResult::kNotFound, "\"" + dir + "\\tool.exe\\\" 不存在!"},
      {dir + "\\tool.exe", AddFileResult::kAdded, ""},
      {dir + "\\TOOL.EXE", AddFileResult::kAlreadyAdded, "文件'\"\"TOOL.EXE\"\" 已经加入!"},
      {dir + "\\other\\tool.exe", AddFileResult::kAdded, ""},  // same name, other path
  };
  // A directory, or a path with a trailing backslash, fails as kNotFound just as a missing file
  // does. Only a regular file that exists is added.
  for (const Case& c : cases) {
    // Cleared for each case, so a case that shows nothing is checked against an empty list and not
    // against the previous case's message.
    sink.messages.clear();
    // Every case passes the same command line, but only added items keep it (see items[0] below).
    EXPECT_EQ(MakeFileItem(items, c.fileText, "tool.exe -i"), c.result) << c.fileText;
    // The duplicate is caught although the spelling differs in case: dir\TOOL.EXE names the same
    // Windows file as dir\tool.exe. Its message quotes only the name after the last backslash.
    EXPECT_EQ(sink.Texts(),
              c.message.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.message})
        << c.fileText;
  }
  // Two of the seven cases add an item: dir\tool.exe and dir\other\tool.exe.
  ASSERT_EQ(items.size(), 2u);
  EXPECT_EQ(items[0]->fileName, "tool.exe");
  // directory holds the whole path including the file name, not the folder that contains it.
  EXPECT_EQ(items[0]->directory, dir + "\\tool.exe");
  EXPECT_EQ(items[0]->commandLine, "tool.exe -i");
  // A single file gets depth 0. Files found through a directory listing start at the depth passed
  // in.
  EXPECT_EQ(items[0]->depth, 0);
  EXPECT_EQ(items[1]->directory, dir + "\\other\\tool.exe");

  // A bare name that exists in the current directory passes the file test
  // but has no name after a backslash.
  SetCurrentDirectoryA(dir.c_str());
  EXPECT_EQ(MakeFileItem(items, "tool.exe", ""), AddFileResult::kAdded);
  EXPECT_EQ(items.back()->fileName, "");
}

// Listing maps at depth 1 gives z.txt depth 1, a.bmp in city depth 2, and c.dat in city\old depth
// 3. The empty subdirectory adds no item.
TEST(ExtraItems, DirectoryFilesGetTheirNestingLevel) {
  const std::string dir = ScratchDir("extradir");
  for (const char* sub : {"\\maps", "\\maps\\city", "\\maps\\city\\old", "\\maps\\empty"})
    CreateDirectoryA((dir + sub).c_str(), nullptr);
  for (const char* file : {"\\maps\\z.txt", "\\maps\\city\\a.bmp", "\\maps\\city\\old\\c.dat"})
    WriteText(dir + file, "x");
  PackageListItems items;
  EXPECT_EQ(ListDirectoryItems(items, dir + "\\maps", 1), ListDirectoryResult::kListed);
  std::vector<std::string> texts;
  for (const auto& item : items) {
    // Items from a listing carry no command line.
    EXPECT_TRUE(item->commandLine.empty());
    texts.push_back(std::to_string(item->depth) + " " + item->directory + " " + item->fileName);
  }
  // Sorted because the order of the listing is the file system's. The depth prefix keeps each line
  // a unique key.
  std::sort(texts.begin(), texts.end());
  EXPECT_EQ(texts, (std::vector<std::string>{
                       "1 " + dir + "\\maps\\z.txt z.txt",
                       "2 " + dir + "\\maps\\city\\a.bmp a.bmp",
                       "3 " + dir + "\\maps\\city\\old\\c.dat c.dat",
                   }));
}

// When the directory cannot be listed, its path goes to the optional out parameter and nothing is
// added to items.
TEST(ExtraItems, DirectoryThatCannotBeListed) {
  PackageListItems items;
  std::string failed;
  EXPECT_EQ(ListDirectoryItems(items, "C:\\no such directory", 1, &failed),
            ListDirectoryResult::kCannotList);
  EXPECT_EQ(failed, "C:\\no such directory");
  EXPECT_TRUE(items.empty());
}

// The prepare script links C:\extraloop\maps\back to C:\extraloop\maps.
TEST(ExtraItems, DirectoryListingDoesNotFollowLinks) {
  // Without the link the test would still see one item, so this guard keeps the loop case from
  // passing without being exercised.
  ASSERT_TRUE(PathExists("C:\\extraloop\\maps\\back")) << "prepare script did not run";
  PackageListItems items;
  EXPECT_EQ(ListDirectoryItems(items, "C:\\extraloop\\maps", 1), ListDirectoryResult::kListed);
  // Exactly one item: following back into maps would list m.txt again, and would keep doing so.
  ASSERT_EQ(items.size(), 1u);
  EXPECT_EQ(items[0]->directory, "C:\\extraloop\\maps\\m.txt");
}

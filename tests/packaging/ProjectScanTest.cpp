// The project scan: which files go in, under which logical directory, in
// which order, and that a link loop cannot keep it running.
#include <windows.h>

#include <gtest/gtest.h>

#include "packaging/PackageList.h"
#include "packaging/ProjectScan.h"
#include "tests/support/TestSupport.h"

using namespace testing_support;

namespace {

std::vector<std::string> ItemTexts(const PackageList& list) {
  std::vector<std::string> texts;
  for (const auto& item : list.items) {
    EXPECT_TRUE(item->commandLine.empty());
    EXPECT_EQ(item->depth, 0);
    texts.push_back(item->directory + "|" + item->fileName);
  }
  return texts;
}

}  // namespace

TEST(ProjectScan, ExcludedFragmentsMatchWithCaseAnywhereInTheName) {
  struct Case {
    const char* name;
    bool excluded;
  } const cases[] = {
      {"DATA.TMP", false}, {"data.tmp", true}, {"report.tmp.bak", true}, {"x.events", true},
      {"plan.std2", true}, {"a.al2", true},    {"b.111", true},          {"c.act", true},
      {"d.idx", true},     {"e.ev", true},     {"EV.EV", false},         {"stdout.txt", false},
      {"tmp", false},      {"x.AL2", false},   {"plan.st", false},       {"画面.tmp", true},
      {"画面.dat", false}, {".tmpfile", true},
  };
  for (const Case& c : cases) EXPECT_EQ(IsExcludedProjectFile(c.name), c.excluded) << c.name;
}

TEST(ProjectScan, AddsFilesUnderTheirLogicalDirectoriesInListingOrder) {
  const std::string root = ScratchDir("scan");
  for (const char* dir : {"\\A", "\\A\\B", "\\old.tmp", "\\empty", "\\empty\\deeper"})
    CreateDirectoryA((root + dir).c_str(), nullptr);
  for (const char* file : {"\\Main.pic", "\\DATA.TMP", "\\run.tmp", "\\x.events", "\\A\\a.txt",
                           "\\A\\B\\deep.dat", "\\A\\B\\plan.std2", "\\old.tmp\\kept.cfg",
                           "\\old.tmp\\gone.idx", "\\Zeta.dat", "\\画面一.pic"})
    WriteText(root + file, "x");
  const std::string hidden = root + "\\A\\hidden.cfg";
  WriteText(hidden, "h");
  SetFileAttributesA(hidden.c_str(), FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM);

  PackageList list;
  list.ScanDirectory(root + "\\", "project");
  const std::vector<std::string> texts = ItemTexts(list);

  // The listing is in name order here; a sub-directory's files come where
  // the sub-directory is met.
  const std::vector<std::string> expected = {
      "project\\A|a.txt", "project\\A\\B|deep.dat", "project\\A|hidden.cfg",
      "project|DATA.TMP", "project|Main.pic",       "project\\old.tmp|kept.cfg",
      "project|Zeta.dat", "project|画面一.pic",
  };
  std::vector<std::string> sortedTexts = texts, sortedExpected = expected;
  std::sort(sortedTexts.begin(), sortedTexts.end());
  std::sort(sortedExpected.begin(), sortedExpected.end());
  EXPECT_EQ(sortedTexts, sortedExpected);
  EXPECT_EQ(list.Count(), int(expected.size()));

  // Order: everything of A (and A\B) before DATA.TMP, which follows A.
  auto at = [&](const std::string& t) {
    return std::find(texts.begin(), texts.end(), t) - texts.begin();
  };
  EXPECT_LT(at("project\\A\\B|deep.dat"), at("project|DATA.TMP"));
  EXPECT_LT(at("project\\A|a.txt"), at("project\\A\\B|deep.dat"));
  EXPECT_LT(at("project|Main.pic"), at("project\\old.tmp|kept.cfg"));
  EXPECT_LT(at("project\\old.tmp|kept.cfg"), at("project|Zeta.dat"));
}

TEST(ProjectScan, UnlistableDirectoryAddsNothing) {
  PackageList list;
  list.ScanDirectory("C:\\no such project\\", "project");
  EXPECT_EQ(list.Count(), 0);
}

// The prepare script puts links in C:\scanloop\proj: A\up points at proj
// itself and A\self at A, both Linux symbolic links, which Wine lists as
// reparse points.
TEST(ProjectScan, DoesNotFollowLinksThatLoop) {
  const std::string root = "C:\\scanloop\\proj\\";
  ASSERT_TRUE(PathExists(root + "A\\up")) << "prepare script did not run";
  PackageList list;
  list.ScanDirectory(root, "project");
  const std::vector<std::string> texts = ItemTexts(list);
  EXPECT_EQ(texts, (std::vector<std::string>{"project\\A|inner.dat", "project|top.dat"}));
}

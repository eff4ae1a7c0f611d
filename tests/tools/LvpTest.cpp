#include <gtest/gtest.h>

#include "package/PackageRecord.h"
#include "tests/support/PackageFixture.h"
#include "tests/support/TestSupport.h"
#include "win/Archive.h"
#include "win/File.h"

using namespace testing_support;

namespace {

const std::string kLvp = WindowsPathOf(LVP_EXE);
// 工程 in GBK.
const std::string kGbkName = "\xB9\xA4\xB3\xCC.txt";

using Record = RecordSpec;

void WritePackage(const std::string& path, const std::vector<Record>& records,
                  const std::vector<uint8_t>& trailing = {}) {
  WritePackageFile(path, records, -1, trailing);
}

std::vector<Record> SoundRecords() {
  return {{"a.txt", "project", {'h', 'i'}, ""},
          {kGbkName, "project\\Pic", std::vector<uint8_t>(5000, 'z'), ""},
          {"noise.bin", "corvane\\driver", RandomBytes(700, 5), "regsvr32 /s noise.bin"},
          {"empty.dat", "corvane", {}, ""}};
}

TEST(Lvp, UsageErrorsExitWithTwo) {
  for (const char* args : {"", " frobnicate", " list", " verify", " verify a b",
                           " extract x.lvp --program-root C:\\a", " list x.lvp --bogus"}) {
    ProgramRun run = RunProgram(kLvp + args);
    EXPECT_EQ(run.exitCode, 2) << args;
    EXPECT_NE(run.err.find("usage: lvp"), std::string::npos) << args;
  }
}

TEST(Lvp, ListsEveryEntryAsTextAndJson) {
  const std::string dir = ScratchDir("lvp-list");
  WritePackage(dir + "\\Lumvex.lvp", SoundRecords());

  ProgramRun text = RunProgram(kLvp + " list " + dir + "\\Lumvex.lvp");
  ASSERT_EQ(text.exitCode, 0) << text.err;
  EXPECT_NE(text.out.find("project\\a.txt"), std::string::npos) << text.out;
  EXPECT_NE(text.out.find("project\\Pic\\" + kGbkName), std::string::npos);
  EXPECT_NE(text.out.find("[regsvr32 /s noise.bin]"), std::string::npos);
  EXPECT_NE(text.out.find("4 entries, 5702 bytes in files"), std::string::npos) << text.out;

  ProgramRun json = RunProgram(kLvp + " list --json " + dir + "\\Lumvex.lvp");
  ASSERT_EQ(json.exitCode, 0) << json.err;
  for (const char* part : {"\"fileName\":\"\xE5\xB7\xA5\xE7\xA8\x8B.txt\"",  // UTF-8
                           "\"logicalDirectory\":\"corvane\\\\driver\"", "\"storedForm\":\"raw\"",
                           "\"storedForm\":\"zlib\"", "\"storedForm\":\"empty\"", "\"count\":4",
                           "\"size\":700,\"storedLength\":700"})
    EXPECT_NE(json.out.find(part), std::string::npos) << part << "\n" << json.out;
}

TEST(Lvp, VerifyReportsTheFirstDamageByRecordAndOffset) {
  const std::string dir = ScratchDir("lvp-verify");
  WritePackage(dir + "\\good.lvp", SoundRecords());
  ProgramRun good = RunProgram(kLvp + " verify " + dir + "\\good.lvp");
  EXPECT_EQ(good.exitCode, 0) << good.err;
  EXPECT_NE(good.out.find("sound, 4 entries"), std::string::npos) << good.out;

  // Record 1 starts after record 0: 280 + 4 + 2 + 6 + 1 + 8 bytes.
  const std::string second = "Record 1 at byte offset " + std::to_string(152 + 301);
  struct Case {
    const char* what;
    std::vector<Record> records;
    std::vector<uint8_t> trailing;
    std::string expected;
  } cases[] = {
      {"negative stored length",
       {{"a.txt", "project", {'h', 'i'}}, {"b.txt", "project", {}, "", 10, -4}},
       {},
       second + ": stored length -4"},
      {"data that does not inflate",
       {{"a.txt", "project", {'h', 'i'}}, {"b.bin", "project", RandomBytes(600, 2), "", 900, 600}},
       {},
       second + ": its data does not give the 900 bytes"},
      {"traversal in the name",
       {{"a.txt", "project", {'h', 'i'}}, {"..\\b.txt", "project", {'x'}}},
       {},
       second + ": the file name"},
      {"bytes after the last record",
       {{"a.txt", "project", {'h', 'i'}}},
       {1, 2, 3},
       "3 bytes follow the last record"},
  };
  for (const Case& c : cases) {
    WritePackage(dir + "\\bad.lvp", c.records, c.trailing);
    ProgramRun run = RunProgram(kLvp + " verify " + dir + "\\bad.lvp");
    EXPECT_EQ(run.exitCode, 1) << c.what;
    EXPECT_NE(run.err.find(c.expected), std::string::npos) << c.what << ": " << run.err;
    EXPECT_NE(run.err.find("bad.lvp"), std::string::npos) << c.what;
  }

  ProgramRun missing = RunProgram(kLvp + " verify " + dir + "\\nothere.lvp");
  EXPECT_EQ(missing.exitCode, 1);
  EXPECT_NE(missing.err.find("nothere.lvp"), std::string::npos) << missing.err;
}

TEST(Lvp, ExtractRestoresBelowTheTwoRoots) {
  const std::string dir = ScratchDir("lvp-extract");
  WritePackage(dir + "\\Lumvex.lvp", SoundRecords());
  ProgramRun run = RunProgram(kLvp + " extract " + dir + "\\Lumvex.lvp --program-root " + dir +
                              "\\RT --project-root " + dir + "\\Proj");
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(ReadBytes(dir + "\\Proj\\a.txt"), (std::vector<uint8_t>{'h', 'i'}));
  EXPECT_EQ(ReadBytes(dir + "\\Proj\\Pic\\" + kGbkName), std::vector<uint8_t>(5000, 'z'));
  EXPECT_EQ(ReadBytes(dir + "\\RT\\driver\\noise.bin"), RandomBytes(700, 5));
  EXPECT_TRUE(PathExists(dir + "\\RT\\empty.dat"));
  EXPECT_EQ(StatusOf(dir + "\\Proj\\a.txt").mtime, 1700000000);
}

TEST(Lvp, ExtractRefusesHostileEntriesAndSaysSo) {
  const std::string dir = ScratchDir("lvp-hostile");
  WritePackage(dir + "\\Lumvex.lvp", {{"ok.txt", "project", {'o'}},
                                      {"evil.txt", "project\\..\\..", {'x'}},
                                      {"after.txt", "project", {'a'}}});
  ProgramRun run = RunProgram(kLvp + " extract " + dir + "\\Lumvex.lvp --program-root " + dir +
                              "\\t\\RT --project-root " + dir + "\\t\\Proj");
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_NE(run.err.find("UnCompress file:D:\\Runtime\\evil.txt Error."), std::string::npos)
      << run.err;
  EXPECT_FALSE(PathExists(dir + "\\evil.txt"));
  EXPECT_TRUE(PathExists(dir + "\\t\\Proj\\after.txt"));
  EXPECT_NE(run.out.find("restored 2 of 3"), std::string::npos) << run.out;
}

}  // namespace

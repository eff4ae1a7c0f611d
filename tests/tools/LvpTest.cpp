/*
 * Runs the built lvp tool as its own process against packages written into scratch folders, and
 * judges it only by exit code, stdout, stderr and the files it leaves behind. Each test builds its
 * package from records with WritePackage, then passes kLvp plus arguments to RunProgram, so tests
 * share nothing but the tool path and the fixture records. In every case shown, exit code 0 is
 * success, 1 is a damaged package or a failed entry, and 2 is a command line the tool refuses.
 * Extract is checked below the program root and project root given on the command line.
 */
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>

#include "package/PackageChecksum.h"
#include "package/PackageRecord.h"
#include "tests/support/PackageFixture.h"
#include "tests/support/TestSupport.h"
#include "win/Archive.h"
#include "win/File.h"
#include "win/Sha256.h"

using namespace testing_support;

namespace {

// The build gives the tool as a Linux path, so it is turned into the Wine path RunProgram runs.
const std::string kLvp = WindowsPathOf(LVP_EXE);
// 工程 in GBK.
const std::string kGbkName = "\xB9\xA4\xB3\xCC.txt";

using Record = RecordSpec;

// Every test package goes through this call; the -1 is handed to WritePackageFile unchanged, and
// the trailing bytes end up after the last record.
void WritePackage(const std::string& path, const std::vector<Record>& records,
                  const std::vector<uint8_t>& trailing = {}) {
  WritePackageFile(path, records, -1, trailing);
}

// The three stored forms that list --json reports (raw, zlib, empty) appear among these four
// records, with a non-ASCII name, a nested directory and a command. The sizes 2 + 5000 + 700 + 0
// give the 5702 bytes that list reports.
std::vector<Record> SoundRecords() {
  return {{"a.txt", "project", {'h', 'i'}, ""},
          {kGbkName, "project\\Pic", std::vector<uint8_t>(5000, 'z'), ""},
          {"noise.bin", "corvane\\driver", RandomBytes(700, 5), "regsvr32 /s noise.bin"},
          {"empty.dat", "corvane", {}, ""}};
}

// Each string is appended to the tool path: no command, an unknown command, list and verify
// without a package, verify with two, extract without --project-root, and an unknown option; each
// must exit 2 with the usage line on stderr.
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

  // The text listing joins logical directory and file name with a backslash and shows a record's
  // command in brackets.
  ProgramRun text = RunProgram(kLvp + " list " + dir + "\\Lumvex.lvp");
  ASSERT_EQ(text.exitCode, 0) << text.err;
  EXPECT_NE(text.out.find("project\\a.txt"), std::string::npos) << text.out;
  EXPECT_NE(text.out.find("project\\Pic\\" + kGbkName), std::string::npos);
  EXPECT_NE(text.out.find("[regsvr32 /s noise.bin]"), std::string::npos);
  EXPECT_NE(text.out.find("4 entries, 5702 bytes in files"), std::string::npos) << text.out;

  // Here --json comes before the package path; the JSON test below puts it after, and both must be
  // accepted.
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
  // The fifth and sixth record values are the claimed size and stored length, as the expected
  // messages show: 10 and -4, 900 and 600. Record 0 is sound in each case, so the damage must be
  // reported at record 1, offset 152 + 301 = 453.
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
  // Each case overwrites bad.lvp, so a run sees only that case's records; the report must go to
  // stderr with exit 1 and name the package file.
  for (const Case& c : cases) {
    WritePackage(dir + "\\bad.lvp", c.records, c.trailing);
    ProgramRun run = RunProgram(kLvp + " verify " + dir + "\\bad.lvp");
    EXPECT_EQ(run.exitCode, 1) << c.what;
    EXPECT_NE(run.err.find(c.expected), std::string::npos) << c.what << ": " << run.err;
    EXPECT_NE(run.err.find("bad.lvp"), std::string::npos) << c.what;
  }

  // A package that does not exist also exits 1 with its name in the message, not 2 as a usage
  // error would.
  ProgramRun missing = RunProgram(kLvp + " verify " + dir + "\\nothere.lvp");
  EXPECT_EQ(missing.exitCode, 1);
  EXPECT_NE(missing.err.find("nothere.lvp"), std::string::npos) << missing.err;
}

TEST(Lvp, VerifyChecksTheChecksumFileBesideThePackage) {
  const std::string dir = ScratchDir("lvp-checksum");
  const std::string package = dir + "\\Lumvex.lvp";
  WritePackage(package, SoundRecords());
  // With no checksum file, verify still succeeds and only says that none was found.
  ProgramRun run = RunProgram(kLvp + " verify " + package);
  EXPECT_EQ(run.exitCode, 0) << run.err;
  EXPECT_NE(run.out.find("checksum: no checksum file beside the package"), std::string::npos)
      << run.out;

  // ChecksumPathFor gives Lumvex.lvp.sha256 here, as the output below shows; the file holds the
  // package name and the package's SHA-256.
  WriteChecksumFile(ChecksumPathFor(package), "Lumvex.lvp", Sha256OfFile(package));
  run = RunProgram(kLvp + " verify " + package);
  EXPECT_EQ(run.exitCode, 0) << run.err;
  EXPECT_NE(run.out.find("checksum: matches Lumvex.lvp.sha256"), std::string::npos) << run.out;

  // One byte of the raw entry "a.txt" ("hi") flipped: every record still
  // reads, only the checksum tells.
  std::vector<uint8_t> bytes = ReadBytes(package);
  const std::string hi = "hi";
  // std::search takes the first "hi" anywhere in the file's bytes.
  auto at = std::search(bytes.begin(), bytes.end(), hi.begin(), hi.end());
  ASSERT_NE(at, bytes.end());
  *at ^= 0x01;
  WriteBytes(package, bytes);
  run = RunProgram(kLvp + " verify " + package);
  // A mismatch fails verify with exit 1 and keeps "sound" out of stdout, even though each record
  // still reads.
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_NE(run.err.find("the package was changed or damaged after it was made"), std::string::npos)
      << run.err;
  EXPECT_EQ(run.out.find("sound"), std::string::npos) << run.out;

  // A checksum file whose line does not parse fails verify with its line number, rather than being
  // passed over.
  WriteText(ChecksumPathFor(package), "0123\n");
  run = RunProgram(kLvp + " verify " + package);
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_NE(run.err.find("Lumvex.lvp.sha256 cannot be used: line 1"), std::string::npos) << run.err;
}

TEST(Lvp, ExtractRestoresBelowTheTwoRoots) {
  const std::string dir = ScratchDir("lvp-extract");
  WritePackage(dir + "\\Lumvex.lvp", SoundRecords());
  // Entries under "project" go below --project-root and those under "corvane" below
  // --program-root, without that first part: corvane\driver\noise.bin becomes RT\driver\noise.bin.
  ProgramRun run = RunProgram(kLvp + " extract " + dir + "\\Lumvex.lvp --program-root " + dir +
                              "\\RT --project-root " + dir + "\\Proj");
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(ReadBytes(dir + "\\Proj\\a.txt"), (std::vector<uint8_t>{'h', 'i'}));
  EXPECT_EQ(ReadBytes(dir + "\\Proj\\Pic\\" + kGbkName), std::vector<uint8_t>(5000, 'z'));
  EXPECT_EQ(ReadBytes(dir + "\\RT\\driver\\noise.bin"), RandomBytes(700, 5));
  // The zero-length entry must still create its file.
  EXPECT_TRUE(PathExists(dir + "\\RT\\empty.dat"));
  // The write time comes from the record, the same 1700000000 seconds that list --json reports as
  // "modified".
  EXPECT_EQ(StatusOf(dir + "\\Proj\\a.txt").mtime, 1700000000);
}

TEST(Lvp, ExtractRefusesHostileEntriesAndSaysSo) {
  const std::string dir = ScratchDir("lvp-hostile");
  // The two ".." parts climb from dir\t\Proj up to dir, which is why dir\evil.txt is checked
  // below.
  WritePackage(dir + "\\Lumvex.lvp", {{"ok.txt", "project", {'o'}},
                                      {"evil.txt", "project\\..\\..", {'x'}},
                                      {"after.txt", "project", {'a'}}});
  ProgramRun run = RunProgram(kLvp + " extract " + dir + "\\Lumvex.lvp --program-root " + dir +
                              "\\t\\RT --project-root " + dir + "\\t\\Proj");
  EXPECT_EQ(run.exitCode, 1);
  // The failure text must be this fixed string, whatever roots were passed.
  EXPECT_NE(run.err.find("UnCompress file:D:\\Runtime\\evil.txt Error."), std::string::npos)
      << run.err;
  EXPECT_FALSE(PathExists(dir + "\\evil.txt"));
  // One failed entry does not stop the later ones: after.txt is still restored and the summary
  // counts 2 of 3.
  EXPECT_TRUE(PathExists(dir + "\\t\\Proj\\after.txt"));
  EXPECT_NE(run.out.find("restored 2 of 3"), std::string::npos) << run.out;
}

TEST(Lvp, FollowsTheConventionsOfArchivers) {
  struct Case {
    std::string args;
    int exitCode;
    std::string inOut;
  } const cases[] = {
      {" /?", 0, "usage: lvp list"},
      {" -h", 0, "usage: lvp list"},
      {" --help", 0, "lvp help COMMAND"},
      {" help extract", 0, "--system-dirs"},
      {" extract --help", 0, "--system-dirs"},
      {" pack /?", 0, "--threads N"},
      {" --version", 0, "lvp 1."},
  };
  // The DOS, short and long help forms exit 0 and print to stdout, unlike usage errors. "help
  // extract" and "extract --help" both list that command's own options.
  for (const Case& c : cases) {
    ProgramRun run = RunProgram(kLvp + c.args);
    EXPECT_EQ(run.exitCode, c.exitCode) << c.args << ": " << run.err;
    EXPECT_NE(run.out.find(c.inOut), std::string::npos) << c.args << ": " << run.out;
  }
  const std::string dir = ScratchDir("lvp-conventions");
  // A directory given as the package exits 1, as a failure rather than a usage error.
  ProgramRun directory = RunProgram(kLvp + " verify " + dir);
  EXPECT_EQ(directory.exitCode, 1);
  EXPECT_NE(directory.err.find("is a directory"), std::string::npos) << directory.err;
  // --threads 0 is refused as a usage error with exit 2, and the message names the option.
  ProgramRun threads = RunProgram(kLvp + " pack C:\\Out --threads 0");
  EXPECT_EQ(threads.exitCode, 2);
  EXPECT_NE(threads.err.find("--threads"), std::string::npos) << threads.err;
}

TEST(Lvp, JsonCarriesFormatVersionTimesAndOutcomes) {
  const std::string dir = ScratchDir("lvp-json");
  WritePackage(dir + "\\Lumvex.lvp", SoundRecords());
  ProgramRun list = RunProgram(kLvp + " list " + dir + "\\Lumvex.lvp --json");
  ASSERT_EQ(list.exitCode, 0) << list.err;
  for (const char* part : {"\"formatVersion\":1", "\"modified\":1700000000",
                           "\"modifiedUtc\":\"2023-11-14T22:13:20Z\""})
    EXPECT_NE(list.out.find(part), std::string::npos) << part << "\n" << list.out;

  ProgramRun verify = RunProgram(kLvp + " verify " + dir + "\\Lumvex.lvp --json");
  ASSERT_EQ(verify.exitCode, 0) << verify.err;
  EXPECT_NE(verify.out.find("\"sound\":true,\"entries\":4"), std::string::npos) << verify.out;

  ProgramRun extract = RunProgram(kLvp + " extract --json " + dir + "\\Lumvex.lvp --program-root " +
                                  dir + "\\RT --project-root " + dir + "\\Proj");
  ASSERT_EQ(extract.exitCode, 0) << extract.err;
  EXPECT_NE(extract.out.find("\"restored\":4"), std::string::npos) << extract.out;
  // The target is a JSON string, so its backslash is doubled; scratch folders live under C:, so
  // every target starts with C:.
  EXPECT_NE(extract.out.find("\"outcome\":\"restored\",\"target\":" + std::string("\"") + "C:\\\\"),
            std::string::npos)
      << extract.out;

  WritePackage(dir + "\\bad.lvp", {{"a.txt", "project", {'h', 'i'}},
                                   {"b.bin", "project", RandomBytes(600, 2), "", 900, 600}});
  ProgramRun bad = RunProgram(kLvp + " verify --json " + dir + "\\bad.lvp");
  EXPECT_EQ(bad.exitCode, 1);
  // A damaged package still prints its JSON, with "sound" false, while the run exits 1.
  EXPECT_NE(bad.out.find("\"sound\":false"), std::string::npos) << bad.out;
}

// Each entry that is not restored fails on its own, with where it was to go
// and why; the count comes from what happened, not from the messages shown.
TEST(Lvp, ExtractNamesTargetAndReasonOfEachFailedEntry) {
  const std::string dir = ScratchDir("lvp-nodrive");
  WritePackage(dir + "\\Lumvex.lvp", SoundRecords());
  // Both roots are on drive Q:, which the expectations need to be unwritable: no entry is
  // restored, and each failure line names its full target.
  ProgramRun run = RunProgram(kLvp + " extract " + dir +
                              "\\Lumvex.lvp --program-root Q:\\RT --project-root Q:\\Proj");
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_NE(run.out.find("restored 0 of 4"), std::string::npos) << run.out;
  for (const char* target :
       {"Q:\\Proj\\a.txt: ", "Q:\\RT\\driver\\noise.bin: ", "Q:\\RT\\empty.dat: "})
    EXPECT_NE(run.err.find(std::string("failed: ") + target), std::string::npos) << target << "\n"
                                                                                 << run.err;
}

// A record that claims a size its data cannot give is damage, found before
// any memory is taken for the claimed size; the other entries are restored.
TEST(Lvp, ImplausibleSizeIsDamageForVerifyAndExtract) {
  const std::string dir = ScratchDir("lvp-claim");
  // huge.dat claims 0x7FFFFFFF = 2147483647 bytes from 300 stored bytes; that number must appear
  // in the message.
  WritePackage(dir + "\\Lumvex.lvp",
               {{"ok.txt", "project", {'o', 'k'}},
                {"huge.dat", "project", RandomBytes(300, 6), "", 0x7FFFFFFF, 300},
                {"after.txt", "project", {'a'}}});
  ProgramRun verify = RunProgram(kLvp + " verify " + dir + "\\Lumvex.lvp");
  EXPECT_EQ(verify.exitCode, 1);
  // "ecord" matches the message whether it starts with "Record" or "record".
  EXPECT_NE(verify.err.find("ecord 1 at byte offset"), std::string::npos) << verify.err;
  EXPECT_NE(verify.err.find("cannot give a file of 2147483647 bytes"), std::string::npos)
      << verify.err;

  ProgramRun extract = RunProgram(kLvp + " extract " + dir + "\\Lumvex.lvp --program-root " + dir +
                                  "\\RT --project-root " + dir + "\\Proj");
  EXPECT_EQ(extract.exitCode, 1);
  // Extract reports the entry as damaged, skips it, and restores ok.txt and after.txt.
  EXPECT_NE(extract.out.find("restored 2 of 3"), std::string::npos) << extract.out;
  EXPECT_NE(extract.err.find("damaged: "), std::string::npos) << extract.err;
  EXPECT_FALSE(PathExists(dir + "\\Proj\\huge.dat"));
  EXPECT_TRUE(PathExists(dir + "\\Proj\\after.txt"));
}

// extract is a look inside a package: the Windows and system directories of
// this machine are written only when asked for.
TEST(Lvp, ExtractKeepsSystemEntriesBelowTheProgramRoot) {
  const std::string dir = ScratchDir("lvp-system");
  WritePackage(dir + "\\Lumvex.lvp",
               {{"lumvex-probe.dll", "windows", {'s'}}, {"a.txt", "project", {'a'}}});
  ProgramRun run = RunProgram(kLvp + " extract " + dir + "\\Lumvex.lvp --program-root " + dir +
                              "\\RT --project-root " + dir + "\\Proj");
  ASSERT_EQ(run.exitCode, 0) << run.err;
  // Without --system-dirs, the "windows" entry lands below the program root as RT\windows,
  // C:\windows is not touched, and stderr points to the option.
  EXPECT_TRUE(PathExists(dir + "\\RT\\windows\\lumvex-probe.dll"));
  EXPECT_FALSE(PathExists("C:\\windows\\lumvex-probe.dll"));
  EXPECT_NE(run.err.find("--system-dirs"), std::string::npos) << run.err;

  ProgramRun system = RunProgram(kLvp + " extract " + dir + "\\Lumvex.lvp --system-dirs" +
                                 " --program-root " + dir + "\\RT2 --project-root " + dir + "\\P2");
  ASSERT_EQ(system.exitCode, 0) << system.err;
  // With the option, the entry is written into the machine's own C:\windows.
  EXPECT_TRUE(PathExists("C:\\windows\\lumvex-probe.dll"));
}

// A target file another program holds open fails on its own, with the
// system's reason, and keeps what it held; the other entries are restored.
TEST(Lvp, ExtractPassesOverALockedTargetFile) {
  const std::string dir = ScratchDir("lvp-locked");
  WritePackage(dir + "\\Lumvex.lvp", SoundRecords());
  CreateDirectoryA((dir + "\\Proj").c_str(), nullptr);
  WriteBytes(dir + "\\Proj\\a.txt", {'o', 'l', 'd'});
  // Share mode 0 makes every other open of a.txt fail while this handle lives, so extract cannot
  // replace the file.
  HANDLE lock = CreateFileA((dir + "\\Proj\\a.txt").c_str(), GENERIC_READ, 0, nullptr,
                            OPEN_EXISTING, 0, nullptr);
  ASSERT_NE(lock, INVALID_HANDLE_VALUE);
  ProgramRun run = RunProgram(kLvp + " extract " + dir + "\\Lumvex.lvp --program-root " + dir +
                              "\\RT --project-root " + dir + "\\Proj");
  // The handle is closed before the checks so that ReadBytes can open a.txt again.
  CloseHandle(lock);
  EXPECT_EQ(run.exitCode, 1);
  // Only a.txt fails, so 3 of 4 are restored and a.txt keeps its old bytes.
  EXPECT_NE(run.out.find("restored 3 of 4"), std::string::npos) << run.out;
  EXPECT_NE(run.err.find("failed: " + dir + "\\Proj\\a.txt: "), std::string::npos) << run.err;
  EXPECT_EQ(ReadBytes(dir + "\\Proj\\a.txt"), (std::vector<uint8_t>{'o', 'l', 'd'}));
  EXPECT_EQ(ReadBytes(dir + "\\RT\\driver\\noise.bin"), RandomBytes(700, 5));
}

}  // namespace

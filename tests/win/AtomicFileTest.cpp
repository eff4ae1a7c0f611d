// Files replaced whole: the copy through a temporary, and the removal of the
// temporaries that killed writers left behind.
#include <windows.h>
#include <tlhelp32.h>

#include <gtest/gtest.h>

#include "tests/support/TestSupport.h"
#include "win/AtomicFile.h"

using namespace testing_support;

namespace {

// The id of some other process that runs now (one of Wine's own).
DWORD OtherRunningProcess() {
  // Takes a snapshot of all processes and returns the first id that is neither 0 nor this process;
  // returns 0 when there is none.
  HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
  PROCESSENTRY32 entry{};
  entry.dwSize = sizeof entry;
  DWORD found = 0;
  // The loop stops at the first match because found becomes non-zero.
  for (BOOL more = Process32First(snapshot, &entry); more && !found;
       more = Process32Next(snapshot, &entry))
    if (entry.th32ProcessID != 0 && entry.th32ProcessID != GetCurrentProcessId())
      found = entry.th32ProcessID;
  CloseHandle(snapshot);
  return found;
}

// The source is 70000 bytes and made read-only, and the destination holds 10 other bytes, so a
// success shows the content was replaced whole and the source's read-only attribute did not block
// the copy.
TEST(AtomicFile, CopyReplacesWholeOrLeavesTheDestination) {
  const std::string dir = ScratchDir("atomic-copy");
  const std::string source = dir + "\\source.exe", destination = dir + "\\Lumset.exe";
  WriteBytes(source, RandomBytes(70000, 1));
  WriteBytes(destination, RandomBytes(10, 2));
  MakeReadOnly(source, true);

  ASSERT_TRUE(CopyFileIntoPlace(source, destination));
  EXPECT_EQ(ReadBytes(destination), ReadBytes(source));
  EXPECT_FALSE(PathExists(TemporaryPathFor(destination)));

  const std::vector<uint8_t> before = ReadBytes(destination);
  // The error starts as kGeneric, so seeing kFileNotFound afterwards proves that the failing call
  // set it.
  FileError error(FileError::kGeneric, "");
  EXPECT_FALSE(CopyFileIntoPlace(dir + "\\missing.exe", destination, &error));
  EXPECT_EQ(error.cause(), FileError::kFileNotFound) << error.StandardText();
  // After the failure the destination keeps its earlier content, and no temporary file is left
  // next to it.
  EXPECT_EQ(ReadBytes(destination), before);
  EXPECT_FALSE(PathExists(TemporaryPathFor(destination)));
}

TEST(AtomicFile, RemovesOnlyTemporariesOfProcessesThatAreGone) {
  const std::string dir = ScratchDir("atomic-stale");
  const std::string target = dir + "\\Lumvex.lvp";
  // A live process id is needed to show that a temporary whose writer is still running is kept.
  const DWORD running = OtherRunningProcess();
  ASSERT_NE(running, 0u);
  struct Case {
    std::string name;
    bool removed;
  } cases[] = {
      {"Lumvex.lvp.tmp-999999", true},  // its writer was killed
      {"LUMVEX.LVP.tmp-888888", true},
      {"Lumvex.lvp.tmp-" + std::to_string(running), false},  // still writing
      {"Lumvex.lvp.tmp-notes", false},
      {"Other.lvp.tmp-999999", false},
      {"Lumvex.lvp", false},
  };
  for (const Case& c : cases) WriteText(dir + "\\" + c.name, "x");
  // A read-only stale temporary must still be removed.
  MakeReadOnly(dir + "\\Lumvex.lvp.tmp-999999", true);

  RemoveStaleTemporaries(target);
  for (const Case& c : cases) EXPECT_EQ(PathExists(dir + "\\" + c.name), !c.removed) << c.name;
}

// A guard deletes its file when it goes out of scope; Keep stops that for the kept one.
TEST(AtomicFile, GuardRemovesItsFileUnlessKept) {
  const std::string dir = ScratchDir("atomic-guard");
  {
    TemporaryFileGuard dropped(dir + "\\a.tmp");
    WriteText(dropped.path(), "partial");
    TemporaryFileGuard kept(dir + "\\b.tmp");
    WriteText(kept.path(), "complete");
    kept.Keep();
  }
  EXPECT_FALSE(PathExists(dir + "\\a.tmp"));
  EXPECT_TRUE(PathExists(dir + "\\b.tmp"));
}

}  // namespace

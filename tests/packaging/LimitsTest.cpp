// lvp on the sample engineering machine at the limits of a 32-bit program's
// world: a file of hundreds of MiB under a memory limit, and a drive that
// fills up half way. The prepare script maps Q: to a 12 MiB tmpfs where the
// user may mount one.
#include <windows.h>
#include <psapi.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

#include "tests/support/TestSupport.h"

using namespace testing_support;

namespace {

const char kBin[] = "C:\\lvpbin";
const char kEngineering[] = "C:\\Engineering";
constexpr SIZE_T kMemoryLimit = SIZE_T(128) << 20;

struct LimitedRun {
  int exitCode = -1;
  SIZE_T peakBytes = 0;  // the most memory the process was seen to hold
};

// Runs command in directory inside a job whose processes may commit at most
// kMemoryLimit, watching its memory as it runs.
LimitedRun RunLimited(const std::string& command, const std::string& directory) {
  LimitedRun run;
  HANDLE job = CreateJobObjectA(nullptr, nullptr);
  JOBOBJECT_EXTENDED_LIMIT_INFORMATION limit{};
  limit.BasicLimitInformation.LimitFlags = JOB_OBJECT_LIMIT_PROCESS_MEMORY;
  limit.ProcessMemoryLimit = kMemoryLimit;
  SetInformationJobObject(job, JobObjectExtendedLimitInformation, &limit, sizeof limit);
  STARTUPINFOA startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process{};
  std::string line = command;
  if (!CreateProcessA(nullptr, line.data(), nullptr, nullptr, FALSE, CREATE_SUSPENDED, nullptr,
                      directory.c_str(), &startup, &process)) {
    CloseHandle(job);
    return run;
  }
  AssignProcessToJobObject(job, process.hProcess);
  ResumeThread(process.hThread);
  while (WaitForSingleObject(process.hProcess, 20) == WAIT_TIMEOUT) {
    PROCESS_MEMORY_COUNTERS counters{};
    counters.cb = sizeof counters;
    if (GetProcessMemoryInfo(process.hProcess, &counters, sizeof counters)) {
      run.peakBytes = std::max({run.peakBytes, counters.PeakWorkingSetSize, counters.WorkingSetSize,
                                counters.PagefileUsage});
    }
  }
  DWORD code = 0;
  GetExitCodeProcess(process.hProcess, &code);
  run.exitCode = int(code);
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);
  CloseHandle(job);
  return run;
}

// A sparse archive file: a numbered record every 4 KiB, zeros between, so
// that compressing it costs little time while the sizes are the point.
void WriteLargeFile(const std::string& path, size_t mebibytes) {
  HANDLE h = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
  ASSERT_NE(h, INVALID_HANDLE_VALUE);
  std::vector<uint8_t> chunk(1 << 20);
  for (size_t m = 0; m < mebibytes; ++m) {
    for (size_t i = 0; i < chunk.size(); i += 4096) {
      const uint32_t record = uint32_t(m * 256 + i / 4096);
      std::memcpy(chunk.data() + i, &record, sizeof record);
    }
    DWORD written = 0;
    ASSERT_TRUE(WriteFile(h, chunk.data(), DWORD(chunk.size()), &written, nullptr));
  }
  CloseHandle(h);
}

// Compares two files a mebibyte at a time.
bool SameFileBytes(const std::string& a, const std::string& b) {
  HANDLE ha =
      CreateFileA(a.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
  HANDLE hb =
      CreateFileA(b.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
  bool same = ha != INVALID_HANDLE_VALUE && hb != INVALID_HANDLE_VALUE;
  std::vector<uint8_t> ca(1 << 20), cb(1 << 20);
  while (same) {
    DWORD na = 0, nb = 0;
    ReadFile(ha, ca.data(), DWORD(ca.size()), &na, nullptr);
    ReadFile(hb, cb.data(), DWORD(cb.size()), &nb, nullptr);
    same = na == nb && std::equal(ca.begin(), ca.begin() + na, cb.begin());
    if (na == 0) break;
  }
  if (ha != INVALID_HANDLE_VALUE) CloseHandle(ha);
  if (hb != INVALID_HANDLE_VALUE) CloseHandle(hb);
  return same;
}

class Limits : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    CreateDirectoryA(kBin, nullptr);
    CopyFileA(WindowsPathOf(LUMVEX_LVP_EXE).c_str(), (std::string(kBin) + "\\lvp.exe").c_str(),
              FALSE);
  }
  static std::string Lvp(const std::string& arguments) {
    return std::string(kBin) + "\\lvp.exe " + arguments;
  }
};

TEST_F(Limits, LargeFilePacksAndRestoresWithinMemoryLimit) {
  CreateDirectoryA("C:\\Big", nullptr);
  WriteLargeFile("C:\\Big\\history.dat", 384);
  const LimitedRun pack =
      RunLimited(Lvp("pack C:\\BigOut --add C:\\Big\\history.dat"), kEngineering);
  ASSERT_EQ(pack.exitCode, 0);
  EXPECT_LT(pack.peakBytes, kMemoryLimit) << "pack";
  std::printf("pack: peak %zu KiB\n", size_t(pack.peakBytes >> 10));

  const LimitedRun extract =
      RunLimited(Lvp("extract C:\\BigOut\\Lumvex.lvp --program-root C:\\BigRT --project-root "
                     "C:\\BigProj"),
                 kEngineering);
  ASSERT_EQ(extract.exitCode, 0);
  EXPECT_LT(extract.peakBytes, kMemoryLimit) << "extract";
  std::printf("extract: peak %zu KiB\n", size_t(extract.peakBytes >> 10));
  EXPECT_TRUE(SameFileBytes("C:\\Big\\history.dat", "C:\\BigRT\\history.dat"));
  DeleteFileA("C:\\Big\\history.dat");
  DeleteFileA("C:\\BigRT\\history.dat");
}

TEST_F(Limits, RunningOutOfSpaceFailsThatEntryAndLeavesNoPartialFile) {
  if (GetFileAttributesA("Q:\\") == INVALID_FILE_ATTRIBUTES)
    GTEST_SKIP() << "no small drive Q: (mounting a tmpfs needs root)";
  CreateDirectoryA("C:\\Fill", nullptr);
  WriteBytes("C:\\Fill\\noise.bin", RandomBytes(16 << 20, 21));  // more than Q: holds
  const ProgramRun pack =
      RunProgram(Lvp("pack C:\\FillOut --add C:\\Fill\\noise.bin"), kEngineering);
  ASSERT_EQ(pack.exitCode, 0) << pack.err;

  const ProgramRun run = RunProgram(
      Lvp("extract C:\\FillOut\\Lumvex.lvp --program-root Q:\\RT --project-root Q:\\Proj"),
      kEngineering);
  EXPECT_EQ(run.exitCode, 1) << run.err;
  EXPECT_NE(run.err.find("failed: Q:\\RT\\noise.bin: "), std::string::npos) << run.err;
  EXPECT_FALSE(PathExists("Q:\\RT\\noise.bin"));
  // The entries before and after it are there.
  EXPECT_TRUE(PathExists("Q:\\RT\\Panelrun.exe"));
  EXPECT_NE(run.out.find("restored "), std::string::npos) << run.out;
}

}  // namespace

// A pack that runs out of space leaves the package and checksum file that
// were there as they were, and no temporary file.
TEST_F(Limits, PackOntoAFullDriveKeepsThePreviousPackage) {
  if (GetFileAttributesA("Q:\\") == INVALID_FILE_ATTRIBUTES)
    GTEST_SKIP() << "no small drive Q: (mounting a tmpfs needs root)";
  const ProgramRun first = RunProgram(Lvp("pack Q:\\Out"), kEngineering);
  ASSERT_EQ(first.exitCode, 0) << first.err;
  const std::vector<uint8_t> package = ReadBytes("Q:\\Out\\Lumvex.lvp");
  const std::vector<uint8_t> checksum = ReadBytes("Q:\\Out\\Lumvex.lvp.sha256");

  CreateDirectoryA("C:\\Fill2", nullptr);
  WriteBytes("C:\\Fill2\\noise.bin", RandomBytes(16 << 20, 22));  // more than Q: holds
  const ProgramRun full = RunProgram(Lvp("pack Q:\\Out --add C:\\Fill2\\noise.bin"), kEngineering);
  EXPECT_EQ(full.exitCode, 1) << full.err;
  EXPECT_EQ(ReadBytes("Q:\\Out\\Lumvex.lvp"), package);
  EXPECT_EQ(ReadBytes("Q:\\Out\\Lumvex.lvp.sha256"), checksum);
  WIN32_FIND_DATAA found;
  HANDLE search = FindFirstFileA("Q:\\Out\\*.tmp-*", &found);
  EXPECT_EQ(search, INVALID_HANDLE_VALUE) << found.cFileName << " was left behind";
  if (search != INVALID_HANDLE_VALUE) FindClose(search);
  const ProgramRun verify = RunProgram(Lvp("verify Q:\\Out\\Lumvex.lvp"), kEngineering);
  EXPECT_EQ(verify.exitCode, 0) << verify.err;
}

// lvp pack killed half way through writing its package: the package and the
// checksum file of the run before still verify, and the temporary the killed
// run left is removed by the next run.
#include <windows.h>

#include <gtest/gtest.h>

#include "tests/support/TestSupport.h"

using namespace testing_support;

namespace {

const std::string kLvp = WindowsPathOf(LUMVEX_LVP_EXE);

// A list file with no items: the 148-byte header block and a count of 0.
void WriteEmptyListFile(const std::string& path) {
  std::vector<uint8_t> bytes(148 + 4, 0);
  bytes[8] = 1;
  WriteBytes(path, bytes);
}

int64_t SizeOf(const std::string& path) {
  WIN32_FILE_ATTRIBUTE_DATA data;
  if (!GetFileAttributesExA(path.c_str(), GetFileExInfoStandard, &data)) return -1;
  return (int64_t(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
}

// Starts lvp pack, waits until its temporary package beside packagePath
// holds a few records, then kills it. Gives the temporary's path, or empty
// when the run ended before it could be killed.
std::string StartPackAndKillHalfWay(const std::string& arguments, const std::string& directory,
                                    const std::string& packagePath) {
  STARTUPINFOA startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process{};
  std::string line = kLvp + " pack " + arguments;
  if (!CreateProcessA(nullptr, line.data(), nullptr, nullptr, FALSE, CREATE_NO_WINDOW, nullptr,
                      directory.c_str(), &startup, &process))
    return {};
  const std::string temporary = packagePath + ".tmp-" + std::to_string(process.dwProcessId);
  bool killed = false;
  for (int i = 0; i < 12000 && !killed; ++i) {
    if (WaitForSingleObject(process.hProcess, 5) == WAIT_OBJECT_0) break;
    if (SizeOf(temporary) > (20 << 20)) killed = TerminateProcess(process.hProcess, 9) != 0;
  }
  WaitForSingleObject(process.hProcess, 10000);
  CloseHandle(process.hProcess);
  CloseHandle(process.hThread);
  return killed ? temporary : std::string();
}

TEST(PackKill, PreviousPackageAndChecksumSurviveAKill) {
  const std::string base = ScratchDir("pack-kill");
  const std::string programRoot = base + "\\Corvane", projectRoot = base + "\\Plant1\\";
  const std::string engineering = base + "\\Engineering", out = base + "\\Output";
  for (const std::string& dir : {programRoot, projectRoot, engineering})
    CreateDirectoryA(dir.c_str(), nullptr);
  SetHostProgramRoot(programRoot);
  SetHostProfile("ApplicationDirectory", projectRoot);
  WriteEmptyListFile(engineering + "\\CVPacket.prj");
  WriteText(engineering + "\\small.txt", "the previous package");

  ProgramRun first =
      RunProgram(kLvp + " pack " + out + " --add " + engineering + "\\small.txt", engineering);
  ASSERT_EQ(first.exitCode, 0) << first.err;
  const std::string package = out + "\\Lumvex.lvp", checksum = package + ".sha256";
  const std::vector<uint8_t> previous = ReadBytes(package);
  const std::vector<uint8_t> previousChecksum = ReadBytes(checksum);
  ASSERT_FALSE(previousChecksum.empty());

  // Files of random bytes do not compress: the package grows record by
  // record for a while.
  std::string adds;
  for (int i = 0; i < 6; ++i) {
    const std::string big = engineering + "\\big" + std::to_string(i) + ".bin";
    WriteBytes(big, RandomBytes(12 << 20, uint32_t(i)));
    adds += " --add " + big;
  }
  const std::string temporary = StartPackAndKillHalfWay(out + adds, engineering, package);
  ASSERT_FALSE(temporary.empty()) << "lvp pack ended before it could be killed";
  EXPECT_TRUE(PathExists(temporary)) << "a killed run leaves its temporary";

  EXPECT_EQ(ReadBytes(package), previous);
  EXPECT_EQ(ReadBytes(checksum), previousChecksum);
  ProgramRun verify = RunProgram(kLvp + " verify " + package);
  EXPECT_EQ(verify.exitCode, 0) << verify.err;
  EXPECT_NE(verify.out.find("checksum: matches Lumvex.lvp.sha256"), std::string::npos)
      << verify.out;

  // The next run removes what the killed one left.
  ProgramRun next =
      RunProgram(kLvp + " pack " + out + " --add " + engineering + "\\small.txt", engineering);
  EXPECT_EQ(next.exitCode, 0) << next.err;
  EXPECT_FALSE(PathExists(temporary));
}

}  // namespace

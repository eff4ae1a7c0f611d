// Helpers shared by the test programs: scratch folders in the test's own Wine
// prefix, whole-file reads and writes, and the host runtime's registry and
// profile entries of a sample machine.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "win/Progress.h"

namespace testing_support {

// A fresh, empty directory C:\lumvex-tests\<name> (no trailing backslash).
std::string ScratchDir(const std::string& name);

void WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes);
void WriteText(const std::string& path, const std::string& text);
std::vector<uint8_t> ReadBytes(const std::string& path);
bool PathExists(const std::string& path);
std::vector<uint8_t> RandomBytes(size_t n, uint32_t seed);

// The host's program root in the registry; empty removes the key.
void SetHostProgramRoot(const std::string& root);
// A machine without the host runtime: no program root in the registry and
// none of the profile keys of section "Corvane50".
void ClearHostRuntime();
// The host's profile section "Corvane50".
void SetHostProfile(const std::string& key, const std::string& value);

// Times and attributes of a file, as the file system reports them.
struct DiskStatus {
  int64_t mtime = 0;  // seconds since 1970 UTC
  int64_t atime = 0;
  uint32_t attributes = 0;
};
DiskStatus StatusOf(const std::string& path);
void SetWriteTime(const std::string& path, int64_t seconds);
void MakeReadOnly(const std::string& path, bool readOnly);

// A progress target that keeps everything it is given: each call as text
// ("range 0 6", "pos 2"), the positions and ranges as numbers, and the files
// named while working.
class RecordingProgress : public ProgressTarget {
 public:
  void SetRange(int lower, int upper) override;
  void SetPos(int position) override;
  int GetPos() override { return position; }
  void SetCurrentFile(const char* path) override { files.push_back(path); }

  int position = 0;
  std::vector<std::string> calls;
  std::vector<int> positions;
  std::vector<std::pair<int, int>> ranges;
  std::vector<std::string> files;
};

// Directory of the running test program.
std::string ProgramDirectory();

// The Windows path under Wine of a Linux path (Z: is the Linux root).
std::string WindowsPathOf(const std::string& linuxPath);

// Runs a command line to its end (at most timeoutMs) and gives its exit code
// and what it wrote to stdout and stderr.
struct ProgramRun {
  int exitCode = -1;
  std::string out;
  std::string err;
};
ProgramRun RunProgram(const std::string& commandLine, const std::string& currentDirectory = "",
                      unsigned timeoutMs = 60000);

// Waits until every program this test program has started, and every program
// those started, has ended: the positive sign that whatever they were going
// to do is done. Wine's desktop process (explorer.exe), which starts with the
// first window and stays, does not count. Gives the names of the programs
// still running after timeoutMs; empty when all have ended.
std::string WaitForStartedProgramsToEnd(unsigned timeoutMs = 30000);

}  // namespace testing_support

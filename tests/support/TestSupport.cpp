/*
 * Helpers shared by the tests. They make scratch directories under C:\lumvex-tests, read and write
 * whole files through Win32, and make seeded random data. They record progress calls, set the
 * host's registry root and profile keys, and read or set file times and attributes. RunProgram
 * starts a program with its output captured through pipes. WaitForStartedProgramsToEnd watches the
 * processes descended from the test program.
 */
#include "tests/support/TestSupport.h"

#include <windows.h>

#include <tlhelp32.h>

#include <random>
#include <set>
#include <stdexcept>

#include "host/HostNames.h"
#include "package/FileSystem.h"

namespace testing_support {

namespace {

// FILETIME counts 100-nanosecond ticks since 1601. Removing the 1601-to-1970 offset and dividing
// by ten million gives Unix seconds, so offset+10000000 ticks gives 1. A zero time stays 0 rather
// than turning negative.
int64_t ToSeconds(const FILETIME& ft) {
  int64_t ticks = (int64_t(ft.dwHighDateTime) << 32) | ft.dwLowDateTime;
  return ticks == 0 ? 0 : (ticks - 116444736000000000LL) / 10000000LL;
}

}  // namespace

// Any tree left by an earlier run is deleted first, so each call gives an empty directory.
// Creation failures are not reported.
std::string ScratchDir(const std::string& name) {
  CreateDirectoryA("C:\\lumvex-tests", nullptr);
  std::string dir = "C:\\lumvex-tests\\" + name;
  DeleteDirectoryTree(dir);
  CreateDirectoryA(dir.c_str(), nullptr);
  return dir;
}

void WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
  // Attributes are reset first because CREATE_ALWAYS fails on an existing file that is read-only,
  // or hidden or system when those flags are not passed again.
  SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_NORMAL);
  HANDLE h = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
  if (h == INVALID_HANDLE_VALUE) throw std::runtime_error("cannot create " + path);
  DWORD written = 0;
  if (!bytes.empty()) WriteFile(h, bytes.data(), DWORD(bytes.size()), &written, nullptr);
  CloseHandle(h);
}

void WriteText(const std::string& path, const std::string& text) {
  WriteBytes(path, std::vector<uint8_t>(text.begin(), text.end()));
}

std::vector<uint8_t> ReadBytes(const std::string& path) {
  // Sharing write access lets this read a file that another process still holds open for writing.
  HANDLE h = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                         OPEN_EXISTING, 0, nullptr);
  if (h == INVALID_HANDLE_VALUE) throw std::runtime_error("cannot open " + path);
  std::vector<uint8_t> bytes(GetFileSize(h, nullptr));
  DWORD got = 0;
  if (!bytes.empty()) ReadFile(h, bytes.data(), DWORD(bytes.size()), &got, nullptr);
  CloseHandle(h);
  // The vector is cut to the bytes actually read.
  bytes.resize(got);
  return bytes;
}

bool PathExists(const std::string& path) {
  return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

// The same seed always gives the same bytes. Each byte is the low 8 bits of one 32-bit draw.
std::vector<uint8_t> RandomBytes(size_t n, uint32_t seed) {
  std::mt19937 random(seed);
  std::vector<uint8_t> bytes(n);
  for (auto& b : bytes) b = uint8_t(random());
  return bytes;
}

// Calls are kept in order in calls, besides the separate range and position lists.
void RecordingProgress::SetRange(int lower, int upper) {
  ranges.emplace_back(lower, upper);
  calls.push_back("range " + std::to_string(lower) + " " + std::to_string(upper));
}

void RecordingProgress::SetPos(int newPosition) {
  position = newPosition;
  positions.push_back(newPosition);
  calls.push_back("pos " + std::to_string(newPosition));
}

// An empty root deletes the key instead. The value is stored with its terminating zero, hence
// size+1.
void SetHostProgramRoot(const std::string& root) {
  if (root.empty()) {
    RegDeleteKeyA(HKEY_LOCAL_MACHINE, host::kAppPathsKey);
    return;
  }
  HKEY key;
  RegCreateKeyExA(HKEY_LOCAL_MACHINE, host::kAppPathsKey, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr,
                  &key, nullptr);
  RegSetValueExA(key, host::kProgramRootValue, 0, REG_SZ,
                 reinterpret_cast<const BYTE*>(root.c_str()), DWORD(root.size() + 1));
  RegCloseKey(key);
}

void ClearHostRuntime() {
  SetHostProgramRoot("");
  // A null value deletes that key from the profile section.
  for (const char* key : {host::kApplicationDirectoryKey, host::kProjectNameKey,
                          host::kProgramPathKey, host::kProjectPathKey})
    WriteProfileStringA(host::kProfileSection, key, nullptr);
}

void SetHostProfile(const std::string& key, const std::string& value) {
  WriteProfileStringA(host::kProfileSection, key.c_str(), value.c_str());
}

// A path that cannot be queried gives a DiskStatus left at its defaults.
DiskStatus StatusOf(const std::string& path) {
  WIN32_FILE_ATTRIBUTE_DATA data;
  DiskStatus status;
  if (!GetFileAttributesExA(path.c_str(), GetFileExInfoStandard, &data)) return status;
  status.mtime = ToSeconds(data.ftLastWriteTime);
  status.atime = ToSeconds(data.ftLastAccessTime);
  status.attributes = data.dwFileAttributes;
  return status;
}

// Sets both the access time and the write time and leaves the creation time unchanged. This is the
// inverse of ToSeconds: 1 second becomes the offset plus 10000000 ticks.
void SetWriteTime(const std::string& path, int64_t seconds) {
  HANDLE h = CreateFileA(path.c_str(), GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ, nullptr,
                         OPEN_EXISTING, 0, nullptr);
  int64_t ticks = seconds * 10000000LL + 116444736000000000LL;
  FILETIME ft{DWORD(ticks), DWORD(uint64_t(ticks) >> 32)};
  SetFileTime(h, nullptr, &ft, &ft);
  CloseHandle(h);
}

void MakeReadOnly(const std::string& path, bool readOnly) {
  SetFileAttributesA(path.c_str(), readOnly ? FILE_ATTRIBUTE_READONLY : FILE_ATTRIBUTE_NORMAL);
}

std::string ProgramDirectory() {
  char path[MAX_PATH] = {};
  GetModuleFileNameA(nullptr, path, MAX_PATH);
  return DirectoryPart(path);
}

// Under Wine, drive Z: maps the Linux root, so /build/lvp becomes Z:\build\lvp.
std::string WindowsPathOf(const std::string& linuxPath) {
  std::string path = "Z:" + linuxPath;
  for (char& c : path)
    if (c == '/') c = '\\';
  return path;
}

namespace {

// Drains a pipe on a thread of its own so that a chatty program never blocks.
DWORD WINAPI DrainPipe(void* parameter) {
  // The loop ends when ReadFile fails, which happens once every write end of the pipe is closed,
  // or when it reads nothing.
  auto* job = static_cast<std::pair<HANDLE, std::string*>*>(parameter);
  char buffer[4096];
  DWORD got;
  while (ReadFile(job->first, buffer, sizeof buffer, &got, nullptr) && got > 0)
    job->second->append(buffer, got);
  return 0;
}

}  // namespace

ProgramRun RunProgram(const std::string& commandLine, const std::string& currentDirectory,
                      unsigned timeoutMs) {
  ProgramRun run;
  SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
  HANDLE outRead, outWrite, errRead, errWrite;
  CreatePipe(&outRead, &outWrite, &inherit, 0);
  CreatePipe(&errRead, &errWrite, &inherit, 0);
  // Only the write ends are inherited by the child.
  SetHandleInformation(outRead, HANDLE_FLAG_INHERIT, 0);
  SetHandleInformation(errRead, HANDLE_FLAG_INHERIT, 0);
  STARTUPINFOA startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
  startup.hStdOutput = outWrite;
  startup.hStdError = errWrite;
  PROCESS_INFORMATION process{};
  std::string line = commandLine;
  BOOL started = CreateProcessA(nullptr, line.data(), nullptr, nullptr, TRUE, 0, nullptr,
                                currentDirectory.empty() ? nullptr : currentDirectory.c_str(),
                                &startup, &process);
  // The parent's copies of the write ends are closed, so the pipes break when the child exits and
  // both drain threads finish.
  CloseHandle(outWrite);
  CloseHandle(errWrite);
  if (!started) {
    CloseHandle(outRead);
    CloseHandle(errRead);
    run.err = "cannot start: " + commandLine;
    return run;
  }
  std::pair<HANDLE, std::string*> outJob{outRead, &run.out}, errJob{errRead, &run.err};
  HANDLE threads[2] = {CreateThread(nullptr, 0, DrainPipe, &outJob, 0, nullptr),
                       CreateThread(nullptr, 0, DrainPipe, &errJob, 0, nullptr)};
  // A program still running at the time-out is killed with exit code 99, which then becomes the
  // exit code reported.
  if (WaitForSingleObject(process.hProcess, timeoutMs) != WAIT_OBJECT_0) {
    TerminateProcess(process.hProcess, 99);
    WaitForSingleObject(process.hProcess, 5000);
  }
  // Waits at most 5 seconds for the drains, which can last longer if a grandchild still holds a
  // write end.
  WaitForMultipleObjects(2, threads, TRUE, 5000);
  DWORD code = 0;
  GetExitCodeProcess(process.hProcess, &code);
  run.exitCode = int(code);
  for (HANDLE h : threads) CloseHandle(h);
  CloseHandle(process.hProcess);
  CloseHandle(process.hThread);
  CloseHandle(outRead);
  CloseHandle(errRead);
  return run;
}

// Returns the names of descendants still running, comma-separated, or an empty string once there
// are none. It polls every 50 milliseconds until the deadline.
std::string WaitForStartedProgramsToEnd(unsigned timeoutMs) {
  // Every process ever seen below this one; a program whose parent has
  // already ended is still known by its parent's number.
  std::set<DWORD> family = {GetCurrentProcessId()};
  const ULONGLONG deadline = GetTickCount64() + timeoutMs;
  for (;;) {
    std::string running;
    HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
    if (snapshot == INVALID_HANDLE_VALUE) throw std::runtime_error("cannot list the processes");
    PROCESSENTRY32 entry{};
    entry.dwSize = sizeof entry;
    for (bool more = Process32First(snapshot, &entry); more;
         more = Process32Next(snapshot, &entry)) {
      if (entry.th32ProcessID == GetCurrentProcessId()) continue;
      // A process joins the family when its parent is known. A child listed before its parent in
      // the same snapshot is therefore only caught on the next pass.
      if (family.count(entry.th32ParentProcessID)) {
        family.insert(entry.th32ProcessID);
        // Wine's desktop, started with a program's first window, stays.
        if (_stricmp(entry.szExeFile, "explorer.exe") == 0) continue;
        running += std::string(running.empty() ? "" : ", ") + entry.szExeFile;
      }
    }
    CloseHandle(snapshot);
    if (running.empty() || GetTickCount64() >= deadline) return running;
    Sleep(50);
  }
}

}  // namespace testing_support

/*
 * Runs the installer's command line: answers help or an invalid line, opens the log, and runs an
 * unattended install or uninstall whose exit code it returns. A completed install copies the
 * installer into the program root and writes the programs list entry naming that copy; one stopped
 * part way removes an entry for the same program path. An uninstall whose own file lies inside the
 * trees it deletes relaunches from a copy in the temporary folder, linked by an inherited pipe and
 * an environment variable: the copy uninstalls, writes its exit code into the pipe, waits for the
 * first process to end, then deletes what that file kept.
 */
#include "install/SilentInstall.h"

#include <windows.h>

#include <cstdio>
#include <cstdlib>

#include "host/HostNames.h"
#include "install/InstallSequence.h"
#include "install/ProgramsListEntry.h"
#include "install/Uninstall.h"
#include "package/FileSystem.h"
#include "package/Package.h"
#include "win/Errors.h"
#include "win/MessageBox.h"
#include "win/StringTable.h"
#include "win/SystemError.h"

namespace {

const char kLogFileName[] = "Lumset.log";
const char kLogOpenFailedText[] = "无法创建日志文件 \"%s\"!";
// Set for the copy that an uninstall runs from the temporary folder: the
// handle it writes its result to and the first process's id.
const char kRelayVariable[] = "LUMSET_UNINSTALL_RELAY";
const char kCopyPrefix[] = "Lumset-uninstall-";
// After this long the relay copy deletes the trees anyway, and logs whether files were left.
constexpr DWORD kFirstProcessWaitMs = 60000;

std::string ModulePath() {
  char path[MAX_PATH] = {};
  const DWORD n = GetModuleFileNameA(nullptr, path, MAX_PATH);
  return std::string(path, n < MAX_PATH ? n : 0);
}

std::string TemporaryFolder() {
  char path[MAX_PATH] = {};
  const DWORD n = GetTempPathA(MAX_PATH, path);
  std::string folder(path, n > 0 && n < MAX_PATH ? n : 0);
  if (folder.empty()) folder = "C:\\";
  if (folder.back() != '\\') folder += '\\';
  return folder;
}

std::string CurrentDirectory() {
  char path[MAX_PATH] = {};
  const DWORD n = GetCurrentDirectoryA(MAX_PATH, path);
  return std::string(path, n > 0 && n < MAX_PATH ? n : 0);
}

bool Exists(const std::string& path) {
  return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

// Shows a message as a box even while the log is the message sink.
class MessageBoxes : public MessageSink {
 public:
  void Show(const ShownMessage& message) override {
    // The sink is none for this call, so the box functions show a box instead of handing the
    // message back to the log that forwards it here.
    ScopedMessageSink boxes(nullptr);
    if (message.kind == MessageKind::kApplication)
      AppMessageBox(message.text);
    else
      ServiceMessageBox(message.caption, message.text);
  }
};

// Only the paths and the shortcut choices reach the install; help, silent, the log path and the
// uninstall switch stay behind.
InstallValues ValuesOf(const InstallerCommandLine& c) {
  InstallValues values;
  values.programPath = c.programPath;
  values.projectPath = c.projectPath;
  values.desktopShortcut = c.desktopShortcut;
  values.startMenuShortcut = c.startMenuShortcut;
  values.startupShortcut = c.startupShortcut;
  return values;
}

// Copies the installer into the program root, if it is not that copy, and
// writes the programs list's entry naming the copy.
bool RegisterInstallation(const std::string& installer, const InstallerCommandLine& values,
                          int64_t bytes) {
  const std::string copy = values.programPath + "\\" + host::kInstallerProgram;
  // An install started from the copy already in the program root skips copying the file onto
  // itself.
  if (!SamePath(installer, copy)) {
    if (!CopyFileA(installer.c_str(), copy.c_str(), FALSE)) {
      LogFailedStep("installer " + installer + " not copied to " + copy + " (" +
                    SystemErrorText(GetLastError()) + ")");
      return false;
    }
    LogStep("installer copied to " + copy);
  }
  WIN32_FILE_ATTRIBUTE_DATA data;
  // The copy's size is added to the restored bytes for the entry's estimated size; without its
  // attributes the total stays as it was.
  if (GetFileAttributesExA(copy.c_str(), GetFileExInfoStandard, &data)) bytes += data.nFileSizeLow;
  // The trailing backslash is needed because ReadProjectName appends the index file name directly
  // to the directory.
  const ProgramsListEntry entry =
      MakeProgramsListEntry(copy, values.programPath, values.projectPath,
                            ReadProjectName(values.projectPath + "\\"), bytes);
  std::string reason;
  if (!WriteProgramsListEntry(entry, reason)) {
    LogFailedStep(std::string("programs list entry HKLM\\") + kProgramsListKey + " not written (" +
                  reason + ")");
    return false;
  }
  LogStep(std::string("programs list entry HKLM\\") + kProgramsListKey +
          " written: " + entry.displayName + " " + entry.displayVersion +
          ", uninstall: " + entry.quietUninstallString);
  return true;
}

// The copy's side of an uninstall run from the temporary folder.
struct Relay {
  HANDLE result = nullptr;        // write end of the first process's pipe
  HANDLE firstProcess = nullptr;  // to wait for its end
};

bool TakeRelay(Relay& relay) {
  const char* text = getenv(kRelayVariable);
  if (!text || !*text) return false;
  unsigned long long handle = 0;
  unsigned long pid = 0;
  // The value is the pipe handle and the first process's id, as RelaunchFromTemporaryFolder writes
  // it: 1234,5678 gives handle 1234 and pid 5678; anything else makes this a first process.
  if (sscanf(text, "%llu,%lu", &handle, &pid) != 2) return false;
  relay.result = HANDLE(uintptr_t(handle));
  // When the first process cannot be opened, FinishRelay still hands over the result but skips
  // waiting and deleting.
  relay.firstProcess = OpenProcess(SYNCHRONIZE, FALSE, DWORD(pid));
  // Programs that the uninstall starts are no copies.
  SetEnvironmentVariableA(kRelayVariable, nullptr);
  // Both copies of the environment are cleared: children inherit the process's, while getenv reads
  // the runtime's.
  _putenv((std::string(kRelayVariable) + "=").c_str());
  return true;
}

// Hands the exit code to the first process, waits until it has ended, and
// deletes what its running program file kept in the trees.
void FinishRelay(Relay& relay, int exitCode, const InstallerCommandLine& values) {
  const DWORD code = DWORD(exitCode);
  DWORD written = 0;
  // Writing the code first lets the first process return from ReadFile and exit, which the wait
  // below depends on.
  WriteFile(relay.result, &code, sizeof code, &written, nullptr);
  CloseHandle(relay.result);
  if (!relay.firstProcess) return;
  WaitForSingleObject(relay.firstProcess, kFirstProcessWaitMs);
  CloseHandle(relay.firstProcess);
  for (const std::string& tree : {values.programPath, values.projectPath}) {
    if (!Exists(tree)) continue;
    DeleteDirectoryTree(tree);
    LogStep("after the first Lumset.exe ended: directory " + tree +
            (Exists(tree) ? " still holds files it cannot delete" : " deleted"));
  }
}

// Runs this uninstall from a copy of the program in the temporary folder
// and gives its exit code; false when the copy could not be started.
bool RelaunchFromTemporaryFolder(const std::string& self, const std::string& commandLine,
                                 int& exitCode) {
  const std::string folder = TemporaryFolder();
  // Copies left from earlier uninstalls; a running one stays.
  WIN32_FIND_DATAA found;
  HANDLE find = FindFirstFileA((folder + kCopyPrefix + "*.exe").c_str(), &found);
  if (find != INVALID_HANDLE_VALUE) {
    do DeleteFileA((folder + found.cFileName).c_str());
    while (FindNextFileA(find, &found));
    FindClose(find);
  }
  // The first process's id names the copy: Lumset-uninstall-4321.exe for process 4321.
  const std::string copy = folder + kCopyPrefix + std::to_string(GetCurrentProcessId()) + ".exe";
  if (!CopyFileA(self.c_str(), copy.c_str(), FALSE)) return false;
  // Removed at the next restart at the latest.
  MoveFileExA(copy.c_str(), nullptr, MOVEFILE_DELAY_UNTIL_REBOOT);

  SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
  HANDLE readEnd = nullptr, writeEnd = nullptr;
  if (!CreatePipe(&readEnd, &writeEnd, &inherit, 0)) return false;
  // Only the write end goes to the copy; the read end stays with this process.
  SetHandleInformation(readEnd, HANDLE_FLAG_INHERIT, 0);
  const std::string relay =
      std::to_string(uintptr_t(writeEnd)) + "," + std::to_string(GetCurrentProcessId());
  // Set only around CreateProcessA, which passes this process's environment to the copy, and
  // cleared right after.
  SetEnvironmentVariableA(kRelayVariable, relay.c_str());
  // Nothing of this process may hold a directory of the trees open.
  SetCurrentDirectoryA(folder.c_str());
  std::string line = "\"" + copy + "\" " + ArgumentsAfterProgram(commandLine);
  STARTUPINFOA startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process{};
  const BOOL started = CreateProcessA(copy.c_str(), line.data(), nullptr, nullptr, TRUE, 0, nullptr,
                                      folder.c_str(), &startup, &process);
  SetEnvironmentVariableA(kRelayVariable, nullptr);
  // This process drops its write end so that ReadFile below returns once the copy ends, rather
  // than waiting forever on its own handle.
  CloseHandle(writeEnd);
  if (!started) {
    CloseHandle(readEnd);
    DeleteFileA(copy.c_str());
    return false;
  }
  DWORD code = 0, got = 0;
  // Blocks until the copy writes its four-byte exit code or closes the pipe by ending.
  if (!ReadFile(readEnd, &code, sizeof code, &got, nullptr) || got != sizeof code) {
    // The copy ended without handing over a result: its exit code tells.
    WaitForSingleObject(process.hProcess, INFINITE);
    GetExitCodeProcess(process.hProcess, &code);
  }
  CloseHandle(readEnd);
  CloseHandle(process.hProcess);
  CloseHandle(process.hThread);
  exitCode = int(code);
  return true;
}

void UninstallFrom(const InstallerCommandLine& values, InstallLog& log, UninstallReport& report) {
  ScopedStepSink steps(&log);
  ScopedMessageSink messages(&log);
  Package package;
  report = UninstallPackage(package, values.programPath, values.projectPath, nullptr);
  if (report.refused) return;
  if (RemoveProgramsListEntryFor(values.programPath))
    LogStep(std::string("programs list entry HKLM\\") + kProgramsListKey + " removed");
  else
    LogStep("no programs list entry for " + values.programPath);
}

}  // namespace

int RunUnattendedInstall(const InstallerCommandLine& values, const std::string& installer,
                         InstallLog& log) {
  ScopedStepSink steps(&log);
  ScopedMessageSink messages(&log);
  Package package;
  package.SetEntryListener(&log);
  InstallReport report;
  try {
    // Only archive and file errors are caught; they mark the install damaged and keep the
    // per-entry outcomes read so far.
    report = InstallPackage(package, ValuesOf(values), nullptr);
  } catch (const ArchiveError& e) {
    report.result = InstallResult::kDamaged;
    report.entries = package.outcomes;
    LogFailedStep("package not read to its end, install stopped: " + e.StandardText());
  } catch (const FileError& e) {
    report.result = InstallResult::kDamaged;
    report.entries = package.outcomes;
    LogFailedStep("package not read to its end, install stopped: " + e.StandardText());
  }
  if (report.Complete()) {
    if (installer.empty())
      LogStep("no installer program given: no programs list entry");
    else if (!RegisterInstallation(installer, values, report.BytesRestored()))
      ++report.failedSteps;
  } else if (report.result == InstallResult::kInstalled ||
             report.result == InstallResult::kDamaged) {
    // An install that ended as installed or damaged but not complete removes an entry for this
    // program path; RemoveProgramsListEntryFor matches it by InstallLocation.
    if (RemoveProgramsListEntryFor(values.programPath))
      LogStep("programs list entry removed: this install did not complete");
  }
  const int exitCode = ExitCodeOf(report);
  log.Summary(exitCode);
  return exitCode;
}

int RunUnattendedUninstall(const InstallerCommandLine& values, InstallLog& log) {
  UninstallReport report;
  UninstallFrom(values, log, report);
  const int exitCode = ExitCodeOf(report);
  log.Summary(exitCode);
  return exitCode;
}

int RunInstallerCommandLine(const std::string& commandLine) {
  const ParsedInstallerCommandLine parsed = ParseInstallerCommandLine(commandLine);
  const InstallerCommandLine& values = parsed.values;
  const std::string temporaryLog = TemporaryFolder() + kLogFileName;
  if (!parsed.Valid()) {
    if (values.silent) {
      InstallLog log;
      // Silent mode reports a bad command line only in the log, in the temporary folder unless a
      // log path was given.
      log.Open(values.logPath.empty() ? temporaryLog : values.logPath);
      log.Line("Lumset: " + commandLine);
      log.Line("invalid command line: " + parsed.error);
      log.Summary(kExitBadCommandLine);
    } else {
      AppMessageBox(parsed.error + "\n\n" + kInstallerUsageText);
    }
    return kExitBadCommandLine;
  }
  if (values.help) {
    if (!values.silent) AppMessageBox(kInstallerUsageText);
    return kExitInstalled;
  }

  const std::string self = ModulePath();
  Relay relay;
  // Called on every run, so the relay variable is cleared before anything started later can
  // inherit it.
  const bool isCopy = TakeRelay(relay);
  // Only the first process relaunches; the copy has isCopy set and uninstalls in place.
  if (values.uninstall && !isCopy &&
      (PathIsInside(self, values.programPath) || PathIsInside(self, values.projectPath))) {
    int exitCode = kExitFailed;
    if (RelaunchFromTemporaryFolder(self, commandLine, exitCode)) return exitCode;
    // Not possible: the uninstall runs here, and this program's file stays.
  }
  // Without the package file in the current directory, an install looks for it beside its own
  // program file.
  if (!values.uninstall && !Exists(host::kPackageFileName))
    SetCurrentDirectoryA(DirectoryPart(self).c_str());

  InstallLog log;
  if (!values.logPath.empty()) {
    if (!log.Open(values.logPath)) {
      if (!values.silent) AppMessageBox(FormatString(kLogOpenFailedText, values.logPath));
      return kExitFailed;
    }
  } else {
    // An uninstall logs in the temporary folder, outside the trees it deletes; a log that does not
    // open falls back there too.
    const std::string defaultLog =
        values.uninstall ? temporaryLog : CurrentDirectory() + "\\" + kLogFileName;
    if (!log.Open(defaultLog)) log.Open(temporaryLog);
  }
  MessageBoxes boxes;
  if (!values.silent) log.SetMessageForward(&boxes);
  std::string version = ProgramFileVersion(self);
  log.Line("Lumset " + version + " (" + self + "): " + commandLine);

  if (!values.uninstall) return RunUnattendedInstall(values, self, log);
  UninstallReport report;
  UninstallFrom(values, log, report);
  const int exitCode = ExitCodeOf(report);
  log.Summary(exitCode);
  // The copy finishes the relay after the summary, with the step sink set so its deletions are
  // logged.
  if (isCopy) {
    ScopedStepSink steps(&log);
    FinishRelay(relay, exitCode, values);
  }
  return exitCode;
}

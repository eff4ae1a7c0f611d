// Lumset.exe and lvp run without a person, as deployment tools run them: the
// real programs in their own processes on a clean target machine, with the
// package that lvp pack made on the sample engineering machine (the prepare
// step puts it into C:\Setup beside Lumset.exe, and that machine's trees
// into C:\Source). Exit codes are read with GetExitCodeProcess, so that all
// their bits count. The prefix uses the null graphics driver: a message box
// would wait for ever, and each run has a time limit.
#include <windows.h>

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "host/HostNames.h"
#include "host/HostRuntime.h"
#include "install/DriverServices.h"
#include "install/InstallReport.h"
#include "install/ProgramsListEntry.h"
#include "install/ServiceControl.h"
#include "install/Shortcuts.h"
#include "package/FileSystem.h"
#include "tests/install/InstallTestSupport.h"
#include "tests/install/SampleTargetChecks.h"
#include "tests/support/TestSupport.h"
#include "win/CodePage.h"

using namespace install_test;
using testing_support::PathExists;

namespace {

constexpr char kSetup[] = "C:\\Setup";
constexpr char kLumset[] = "C:\\Setup\\Lumset.exe";
constexpr unsigned kRunTimeoutMs = 180000;

struct LumsetRun {
  int exitCode = -1;
  std::vector<std::string> windows;  // visible windows seen while it ran
};

BOOL CALLBACK NoteVisibleWindow(HWND window, LPARAM parameter) {
  auto* seen = reinterpret_cast<std::vector<std::string>*>(parameter);
  DWORD pid = 0;
  GetWindowThreadProcessId(window, &pid);
  if (pid != GetCurrentProcessId() && IsWindowVisible(window)) {
    char className[64] = {}, title[256] = {};
    GetClassNameA(window, className, sizeof className);
    GetWindowTextA(window, title, sizeof title);
    const std::string text = std::string(className) + " \"" + title + "\"";
    // The desktop's own windows are there before and after.
    if (std::string(className) != "Shell_TrayWnd" && std::string(className) != "Progman")
      seen->push_back(text);
  }
  return TRUE;
}

// Runs a command line to its end (killed after kRunTimeoutMs: exit code 99)
// and notes every visible window of any other process meanwhile.
LumsetRun RunWatched(const std::string& commandLine, const std::string& directory = "C:\\") {
  LumsetRun run;
  STARTUPINFOA startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process{};
  std::string line = commandLine;
  if (!CreateProcessA(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr, directory.c_str(),
                      &startup, &process)) {
    ADD_FAILURE() << "cannot start " << commandLine;
    return run;
  }
  const ULONGLONG deadline = GetTickCount64() + kRunTimeoutMs;
  while (WaitForSingleObject(process.hProcess, 50) == WAIT_TIMEOUT) {
    EnumWindows(NoteVisibleWindow, LPARAM(&run.windows));
    if (GetTickCount64() > deadline) {
      TerminateProcess(process.hProcess, 99);
      WaitForSingleObject(process.hProcess, 5000);
      break;
    }
  }
  DWORD code = 0;
  GetExitCodeProcess(process.hProcess, &code);
  run.exitCode = int(code);
  CloseHandle(process.hProcess);
  CloseHandle(process.hThread);
  return run;
}

std::string SilentInstallCommand(const std::string& program, const std::string& project,
                                 const std::string& log) {
  return std::string("\"") + kLumset + "\" /S /program=\"" + program + "\" /project=\"" + project +
         "\" /log=\"" + log + "\"";
}

// The log as the program wrote it, UTF-8.
std::string ReadLog(const std::string& path) {
  if (!PathExists(path)) return {};
  const std::vector<uint8_t> bytes = testing_support::ReadBytes(path);
  return std::string(bytes.begin(), bytes.end());
}

bool LogHas(const std::string& log, const std::string& ansiText) {
  return log.find(AnsiToUtf8(ansiText)) != std::string::npos;
}

std::string TemporaryFolder() {
  char path[MAX_PATH] = {};
  GetTempPathA(MAX_PATH, path);
  return path;
}

// How many entries of the programs list name programPath.
int ProgramsListEntriesFor(const std::string& programPath) {
  HKEY uninstall;
  if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall",
                    0, KEY_READ, &uninstall) != ERROR_SUCCESS)
    return 0;
  int count = 0;
  char name[256];
  for (DWORD i = 0;; ++i) {
    DWORD size = sizeof name;
    if (RegEnumKeyExA(uninstall, i, name, &size, nullptr, nullptr, nullptr, nullptr) !=
        ERROR_SUCCESS)
      break;
    char location[MAX_PATH] = {};
    DWORD bytes = sizeof location;
    if (RegGetValueA(uninstall, name, "InstallLocation", RRF_RT_REG_SZ, nullptr, location,
                     &bytes) == ERROR_SUCCESS &&
        SamePath(location, programPath))
      ++count;
  }
  RegCloseKey(uninstall);
  return count;
}

class SilentInstall : public testing::Test {
 protected:
  void SetUp() override {
    testing_support::ClearHostRuntime();
    CreateDirectoryA("C:\\Logs", nullptr);
  }
};

TEST_F(SilentInstall, HostRuntimeInstalledGives1638AndChangesNothing) {
  testing_support::SetHostProgramRoot("D:\\Corvane");
  const LumsetRun run = RunWatched(
      SilentInstallCommand("C:\\Refused\\rt", "C:\\Refused\\proj", "C:\\Logs\\refused.log"));
  testing_support::SetHostProgramRoot("");

  EXPECT_EQ(run.exitCode, kExitHostInstalled);
  EXPECT_TRUE(run.windows.empty()) << run.windows[0];
  EXPECT_FALSE(PathExists("C:\\Refused"));
  EXPECT_FALSE(PathExists("C:\\Refused\\rt\\Lumset.exe"));
  EXPECT_EQ(ProgramsListEntriesFor("C:\\Refused\\rt"), 0);
  EXPECT_EQ(ReadHostProfile(host::kProgramPathKey), "");
  const std::string log = ReadLog("C:\\Logs\\refused.log");
  EXPECT_TRUE(LogHas(log, "Corvane软件已经安装")) << log;
  EXPECT_TRUE(LogHas(log, "exit code 1638")) << log;
}

TEST_F(SilentInstall, InvalidCommandLinesGive1639AndInstallNothing) {
  const struct {
    const char* arguments;
    const char* logged;  // in the log's line about the command line
  } cases[] = {
      {"/S /quiet /program=C:\\Bad\\rt /project=C:\\Bad\\proj", "/quiet"},
      {"/S /program=C:\\Bad\\rt", "/project"},
      {"-s /program=C:\\Bad\\rt /project=C:\\Bad\\proj /shortcuts=taskbar", "taskbar"},
      {"/S /program=C:\\Bad\\rt /project=C:\\Bad\\proj C:\\Setup", "C:\\Setup"},
  };
  int n = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.arguments);
    const std::string logPath = "C:\\Logs\\bad" + std::to_string(n++) + ".log";
    const LumsetRun run =
        RunWatched(std::string("\"") + kLumset + "\" " + c.arguments + " /log=" + logPath);
    EXPECT_EQ(run.exitCode, kExitBadCommandLine);
    EXPECT_TRUE(run.windows.empty());
    const std::string log = ReadLog(logPath);
    EXPECT_TRUE(LogHas(log, "invalid command line")) << log;
    EXPECT_TRUE(LogHas(log, c.logged)) << log;
    EXPECT_TRUE(LogHas(log, "exit code 1639")) << log;
  }
  EXPECT_FALSE(PathExists("C:\\Bad"));
  // Asking for the usage text in a silent run shows nothing and succeeds.
  EXPECT_EQ(RunWatched(std::string("\"") + kLumset + "\" /S /?").exitCode, kExitInstalled);
}

TEST_F(SilentInstall, InstallsAsTheDialogDoesAgainOverItselfAndItsQuietUninstallRemovesIt) {
  // The paths of the README's examples.
  const std::string program = "C:\\Corvane Runtime";
  const std::string project = "C:\\CorvaneProjects\\Plant1";
  const std::vector<PackageRecord> records =
      ReadRecords(std::string(kSetup) + "\\" + host::kPackageFileName);
  ASSERT_FALSE(records.empty());

  // Started from another directory: the package beside Lumset.exe is used.
  const std::string logPath = "C:\\Logs\\install.log";
  const LumsetRun run = RunWatched(SilentInstallCommand(program, project, logPath), "C:\\Logs");

  EXPECT_EQ(run.exitCode, kExitInstalled);
  EXPECT_TRUE(run.windows.empty()) << run.windows[0];
  EXPECT_EQ(ExpectEntriesAsOnSource(records, program, project), int(records.size()));
  ExpectRuntimeRegistered(program, project);
  const std::string viewer = program + "\\" + host::kViewerProgram;
  const std::string links[] = {DesktopFolder() + "\\Panelrun.lnk",
                               StartMenuFolder() + kStartMenuFolderName + "\\Panelrun.lnk",
                               StartupFolder() + "\\Panelrun.lnk"};
  {
    ComScope com;
    for (const std::string& link : links) EXPECT_EQ(LoadLink(link).target, viewer) << link;
  }

  // The log: every entry where it went, every step, the summary.
  const std::string log = ReadLog(logPath);
  for (const PackageRecord& r : records) {
    const std::string installed = InstalledPathOf(r, program, project);
    // A driver is restored where its place maps to, then copied into the
    // drivers directory.
    const bool isDriver = installed == InstalledDriverPath(r.fileName);
    const std::string line =
        isDriver ? " copied to " + installed
                 : "restored " + installed + " (" + std::to_string(r.status.size) + " bytes)";
    EXPECT_TRUE(LogHas(log, line)) << line;
  }
  for (const std::string& step : {
           std::string("regsvr32 /s PairDrv.dll"),
           std::string("run regsvr32 /s Atl.dll in ") + program + ": WinExec",
           std::string("Archsvc.exe\" -run"),
           std::string("service Archsvc: registered, starts automatically"),
           std::string("service CellGate: registered, starts automatically"),
           std::string("driver service LumvexTestDriver created"),
           std::string("profile [Corvane50] ApplicationDirectory=") + project + "\\",
           std::string("profile [Corvane50] CvPktPath=") + program,
           std::string("shortcut ") + links[0] + " made",
           std::string("shortcut ") + links[1] + " made",
           std::string("shortcut ") + links[2] + " made",
           std::string("programs list entry"),
           std::string("安装运行包结束!"),
           "summary: " + std::to_string(records.size()) + " entries restored, 0 failed;",
       })
    EXPECT_TRUE(LogHas(log, step)) << step << "\n" << log;
  EXPECT_TRUE(LogHas(log, "; exit code 0\r\n")) << log;
  EXPECT_FALSE(LogHas(log, "FAILED")) << log;

  // The programs list's entry, naming the installer's copy in the program
  // root.
  ProgramsListEntry entry;
  ASSERT_TRUE(ReadProgramsListEntry(entry));
  const std::string installer = program + "\\" + host::kInstallerProgram;
  EXPECT_EQ(testing_support::ReadBytes(installer), testing_support::ReadBytes(kLumset));
  EXPECT_EQ(entry.installLocation, program);
  EXPECT_EQ(entry.uninstallString, "\"" + installer + "\" /uninstall /program=\"" + program +
                                       "\" /project=\"" + project + "\"");
  EXPECT_EQ(entry.quietUninstallString, "\"" + installer + "\" /S /uninstall /program=\"" +
                                            program + "\" /project=\"" + project + "\"");
  EXPECT_NE(entry.displayName.find("Plant1"), std::string::npos) << entry.displayName;
  EXPECT_FALSE(entry.displayVersion.empty());
  EXPECT_FALSE(entry.publisher.empty());
  int64_t bytes = 0;
  for (const PackageRecord& r : records) bytes += r.status.size;
  EXPECT_GE(int64_t(entry.estimatedSizeKiB) * 1024, bytes);
  EXPECT_EQ(entry.noModify, 1u);
  EXPECT_EQ(entry.noRepair, 1u);

  // Again over the running installation, from the README's start-up script:
  // a reinstall, still one entry.
  const std::string againLog = "C:\\Windows\\Temp\\Lumset.log";
  testing_support::WriteText(
      "C:\\Logs\\startup.cmd",
      "start \"\" /wait \"C:\\Setup\\Lumset.exe\" /S /program=\"C:\\Corvane Runtime\" "
      "/project=\"C:\\CorvaneProjects\\Plant1\" /log=\"C:\\Windows\\Temp\\Lumset.log\"\r\n"
      "if errorlevel 1 echo Corvane install failed: %errorlevel%\r\n"
      "exit /b %errorlevel%\r\n");
  const LumsetRun again = RunWatched("cmd /c C:\\Logs\\startup.cmd");
  EXPECT_EQ(again.exitCode, kExitInstalled) << ReadLog(againLog);
  EXPECT_TRUE(LogHas(ReadLog(againLog), "exit code 0")) << ReadLog(againLog);
  EXPECT_TRUE(again.windows.empty());
  Sleep(1000);
  EXPECT_EQ(QueryServiceStartType("Archsvc"), SERVICE_AUTO_START);
  EXPECT_EQ(QueryServiceStartType("CellGate"), SERVICE_AUTO_START);
  EXPECT_EQ(ProgramsListEntriesFor(program), 1);
  EXPECT_EQ(ExpectEntriesAsOnSource(records, program, project), int(records.size()));

  // The programs list's quiet uninstall, as a deployment tool runs it: the
  // installer in the program root removes the tree it lies in.
  const std::string uninstallLog = TemporaryFolder() + "Lumset.log";
  DeleteFileA(uninstallLog.c_str());
  const LumsetRun removed = RunWatched(entry.quietUninstallString);
  EXPECT_EQ(removed.exitCode, kExitInstalled) << ReadLog(uninstallLog);
  EXPECT_TRUE(removed.windows.empty()) << removed.windows[0];
  EXPECT_TRUE(WaitUntil([&] { return !PathExists(program); }, 20000))
      << "left: " << testing::PrintToString(FilesBelow(program));
  // Read-only files are passed over by the tree deletion, as on Windows:
  // the project's one read-only file stays, and with it its directory.
  EXPECT_EQ(FilesBelow(project), std::vector<std::string>{"readonly.cfg"});
  EXPECT_FALSE(ReadProgramsListEntry(entry));
  EXPECT_TRUE(WaitUntil([] { return !ServiceExists("Archsvc") && !ServiceExists("CellGate"); }));
  for (const std::string& link : links) EXPECT_FALSE(PathExists(link)) << link;
  const std::string ulog = ReadLog(uninstallLog);
  // It ran from a copy in the temporary folder.
  EXPECT_TRUE(LogHas(ulog, TemporaryFolder() + "Lumset-uninstall-")) << ulog;
  EXPECT_TRUE(LogHas(ulog, "programs list entry HKLM\\")) << ulog;
  EXPECT_TRUE(LogHas(ulog, "removed")) << ulog;
  EXPECT_TRUE(LogHas(ulog, "exit code 0")) << ulog;
  testing_support::MakeReadOnly(project + "\\readonly.cfg", false);
  DeleteDirectoryTree("C:\\CorvaneProjects");
}

TEST_F(SilentInstall, DamagedPackageGives1603AndTheLogNamesTheRecord) {
  // The package cut in the middle of its records, beside a copy of the
  // installer; started in that directory.
  const std::string dir = testing_support::ScratchDir("damaged");
  std::vector<uint8_t> bytes =
      testing_support::ReadBytes(std::string(kSetup) + "\\" + host::kPackageFileName);
  bytes.resize(bytes.size() / 2);
  testing_support::WriteBytes(dir + "\\" + host::kPackageFileName, bytes);
  ASSERT_TRUE(CopyFileA(kLumset, (dir + "\\Lumset.exe").c_str(), FALSE));

  const LumsetRun run = RunWatched("\"" + dir +
                                       "\\Lumset.exe\" /S /program=C:\\Damaged\\rt "
                                       "/project=C:\\Damaged\\proj",
                                   dir);

  EXPECT_EQ(run.exitCode, kExitFailed);
  EXPECT_TRUE(run.windows.empty());
  // The log's default place: beside the package.
  const std::string log = ReadLog(dir + "\\Lumset.log");
  EXPECT_TRUE(LogHas(log, "FAILED package not read to its end")) << log;
  // "Record N at byte offset M", N the record cut short.
  const size_t record = log.find("Record ");
  ASSERT_NE(record, std::string::npos) << log;
  const size_t offset = log.find(" at byte offset ", record);
  ASSERT_NE(offset, std::string::npos) << log;
  const int index = std::stoi(log.substr(record + 7, offset - record - 7));
  EXPECT_GT(index, 0);
  EXPECT_LT(index, int(ReadRecords(std::string(kSetup) + "\\" + host::kPackageFileName).size()));
  EXPECT_TRUE(LogHas(log, "exit code 1603")) << log;
  EXPECT_EQ(ProgramsListEntriesFor("C:\\Damaged\\rt"), 0);
  EXPECT_FALSE(PathExists("C:\\Damaged\\rt\\Lumset.exe"));
  DeleteDirectoryTree("C:\\Damaged");
}

TEST_F(SilentInstall, LvpInstallAndUninstallRunTheSameSequencesWithTheInstallersExitCodes) {
  const std::string lvp = "\"" + testing_support::WindowsPathOf(LVP_EXE) + "\"";
  // A project path in GBK: the log is UTF-8 all the same.
  const std::string program = "C:\\LvpTarget\\rt", project = "C:\\LvpTarget\\工程";
  const std::string roots = " --program-root " + program + " --project-root " + project;

  testing_support::SetHostProgramRoot("D:\\Corvane");
  const testing_support::ProgramRun refused =
      testing_support::RunProgram(lvp + " install" + roots, kSetup, kRunTimeoutMs);
  testing_support::SetHostProgramRoot("");
  EXPECT_EQ(refused.exitCode, kExitHostInstalled) << refused.out << refused.err;

  const testing_support::ProgramRun bad = testing_support::RunProgram(
      lvp + " install" + roots + " --shortcuts taskbar", kSetup, kRunTimeoutMs);
  EXPECT_EQ(bad.exitCode, kExitBadCommandLine) << bad.out << bad.err;
  EXPECT_EQ(
      testing_support::RunProgram(lvp + " uninstall --program-root " + program, kSetup).exitCode,
      kExitBadCommandLine);

  const testing_support::ProgramRun installed = testing_support::RunProgram(
      lvp + " install C:\\Setup\\Lumvex.lvp --shortcuts none --log C:\\Logs\\lvp.log" + roots,
      "C:\\", kRunTimeoutMs);
  EXPECT_EQ(installed.exitCode, kExitInstalled) << installed.out << installed.err;
  EXPECT_NE(installed.out.find("exit code 0"), std::string::npos) << installed.out;
  const std::string lvpLog = ReadLog("C:\\Logs\\lvp.log");
  EXPECT_TRUE(LogHas(lvpLog, "profile [Corvane50] PrjPktPath=" + project)) << lvpLog;
  EXPECT_TRUE(LogHas(lvpLog, "exit code 0")) << lvpLog;
  EXPECT_TRUE(PathExists(program + "\\Archsvc.exe"));
  EXPECT_FALSE(PathExists(DesktopFolder() + "\\Panelrun.lnk"));
  EXPECT_TRUE(WaitUntil([] { return QueryServiceStartType("Archsvc") == SERVICE_AUTO_START; }));

  const testing_support::ProgramRun removed =
      testing_support::RunProgram(lvp + " uninstall" + roots, "C:\\", kRunTimeoutMs);
  EXPECT_EQ(removed.exitCode, kExitInstalled) << removed.out << removed.err;
  EXPECT_FALSE(PathExists(program));
  EXPECT_TRUE(WaitUntil([] { return !ServiceExists("Archsvc"); }));
}

}  // namespace

// The host's service programs, run for real: the fixture programs Archsvc.exe
// and CellGate.exe register and delete services named after themselves in
// Wine's service manager. They are started with WinExec and not waited for,
// so the checks poll.
#include <windows.h>

#include <gtest/gtest.h>

#include "host/HostNames.h"
#include "install/ServicePrograms.h"
#include "install/ServiceControl.h"
#include "package/Package.h"
#include "tests/install/InstallTestSupport.h"
#include "tests/support/TestSupport.h"
#include "win/MessageBox.h"

using namespace install_test;
using testing_support::ScratchDir;

namespace {

// A program root built for one test, with Archsvc.exe at its top and CellGate.exe in its Driver
// subdirectory when asked for.
struct ProgramRoot {
  std::string root;
  std::string archsvc;  // full path, empty when not placed
  std::string cellGate;
};

// The results of CreateDirectoryA are ignored, so an existing root or Driver directory is reused.
ProgramRoot MakeProgramRoot(const std::string& root, bool archsvc, bool cellGate) {
  ProgramRoot r{root, "", ""};
  CreateDirectoryA(root.c_str(), nullptr);
  if (archsvc) {
    r.archsvc = root + "\\Archsvc.exe";
    CopyFixture("Archsvc.exe", r.archsvc);
  }
  if (cellGate) {
    CreateDirectoryA((root + "\\Driver").c_str(), nullptr);
    r.cellGate = root + "\\Driver\\CellGate.exe";
    CopyFixture("CellGate.exe", r.cellGate);
  }
  return r;
}

// Replaces the last four characters, the ".exe", with ".log": C:\R\Archsvc.exe gives
// C:\R\Archsvc.log, the file whose argument lines the tests count.
std::string LogOf(const std::string& program) {
  return program.substr(0, program.size() - 4) + ".log";
}

// Only whole lines equal to line are counted, and a missing log counts zero.
size_t CountLines(const std::string& log, const std::string& line) {
  size_t n = 0;
  for (const std::string& l : ReadLines(log)) n += l == line;
  return n;
}

// Runs a fixture to its end, as the host's own setup would have.
void RunToEnd(const std::string& program, const std::string& argument) {
  // The program is quoted so that a root with spaces runs as one path. The string's own buffer is
  // passed because CreateProcessA may write into its command line.
  std::string commandLine = "\"" + program + "\" " + argument;
  STARTUPINFOA si = {};
  si.cb = sizeof si;
  PROCESS_INFORMATION pi;
  ASSERT_TRUE(CreateProcessA(nullptr, &commandLine[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                             &si, &pi));
  // Waits at most ten seconds; both handles are closed either way.
  WaitForSingleObject(pi.hProcess, 10000);
  CloseHandle(pi.hThread);
  CloseHandle(pi.hProcess);
}

// Waits until the log holds count lines and every program started has ended,
// then checks that no more came.
void ExpectSettledCount(const std::string& log, const std::string& line, size_t count) {
  // The result of this wait is ignored, because the final check reports a count that is too low as
  // well as one that is too high.
  WaitUntil([&] { return CountLines(log, line) >= count; });
  EXPECT_EQ(testing_support::WaitForStartedProgramsToEnd(), "");
  EXPECT_EQ(CountLines(log, line), count) << log;
}

// Each test starts and ends without the two services and starts without the history AppID key, so
// every registration and count it sees comes from the test itself.
class ServiceProgramsTest : public testing::Test {
 protected:
  void SetUp() override {
    RemoveServiceNow("Archsvc");
    RemoveServiceNow("CellGate");
    DeleteClassesKey(host::kHistoryAppIdKey);
  }
  void TearDown() override {
    RemoveServiceNow("Archsvc");
    RemoveServiceNow("CellGate");
  }

  RecordingMessageSink messages;
  ScopedMessageSink scoped{&messages};
  Package package;
};

}  // namespace

TEST_F(ServiceProgramsTest, FindsProgramsInTableOrderWithAbsolutePathAndStoredName) {
  const std::string base = ScratchDir("find");

  MakeProgramRoot(base + "\\none", false, false);
  package.programRoot = base + "\\none";
  EXPECT_TRUE(FindServicePrograms(package.programRoot).empty());

  MakeProgramRoot(base + "\\gate", false, true);
  package.programRoot = base + "\\gate";
  EXPECT_EQ(FindServicePrograms(package.programRoot),
            std::vector<std::string>{base + "\\gate\\Driver\\CellGate.exe"});

  // Found with any case; reported with the name as it lies on disk, below
  // the absolute form of a relative program root.
  const std::string both = base + "\\both";
  MakeProgramRoot(both, false, true);
  CopyFixture("Archsvc.exe", both + "\\archsvc.EXE");
  // The relative root "both" is resolved against the current directory set here. The list expected
  // back is absolute, puts Archsvc before CellGate, and keeps the spelling archsvc.EXE as it lies
  // on disk.
  SetCurrentDirectoryA(base.c_str());
  package.programRoot = "both";
  EXPECT_EQ(FindServicePrograms(package.programRoot),
            (std::vector<std::string>{both + "\\archsvc.EXE", both + "\\Driver\\CellGate.exe"}));

  // A directory of that name is no program.
  CreateDirectoryA((base + "\\dir").c_str(), nullptr);
  CreateDirectoryA((base + "\\dir\\Archsvc.exe").c_str(), nullptr);
  package.programRoot = base + "\\dir";
  EXPECT_TRUE(FindServicePrograms(package.programRoot).empty());
}

// With no programs under the root, neither call shows a message or writes the AppID key that SetUp
// deleted.
TEST_F(ServiceProgramsTest, WithoutProgramsNothingIsRegisteredOrStopped) {
  package.programRoot = ScratchDir("empty");
  StopServicePrograms(package.programRoot);
  RegisterServicePrograms(package.programRoot);
  EXPECT_TRUE(messages.messages.empty());
  EXPECT_FALSE(ClassesKeyExists(host::kHistoryAppIdKey));
}

TEST_F(ServiceProgramsTest, RegistersBothUntilTheirServicesStartAutomatically) {
  // A space in the program root, and a program where an unquoted command
  // line would find one: it must not run.
  const std::string base = ScratchDir("register");
  // Program.exe is a CellGate copy beside "Program Files". An unquoted command line would run it,
  // and it would then leave base\Program.log, which is checked absent below.
  CopyFixture("CellGate.exe", base + "\\Program.exe");
  ProgramRoot r = MakeProgramRoot(base + "\\Program Files", true, true);
  package.programRoot = r.root;

  const ULONGLONG start = GetTickCount64();
  RegisterServicePrograms(package.programRoot);
  const ULONGLONG elapsed = GetTickCount64() - start;

  for (const auto& [name, program] : {std::pair{"Archsvc", r.archsvc}, {"CellGate", r.cellGate}}) {
    ServiceFacts facts = QueryService(name);
    EXPECT_TRUE(facts.exists) << name;
    EXPECT_EQ(facts.startType, DWORD(SERVICE_AUTO_START)) << name;
    EXPECT_EQ(facts.binaryPath, "\"" + program + "\"") << name;
    // One to three "-run" lines are expected, because registration is retried, at most three times
    // in the test below, until the service starts automatically.
    size_t runs = CountLines(LogOf(program), "-run");
    EXPECT_GE(runs, 1u) << name;
    EXPECT_LE(runs, 3u) << name;
  }
  // Each attempt ends with a pause of half a second.
  EXPECT_GE(elapsed, 1000u);
  EXPECT_FALSE(testing_support::PathExists(base + "\\Program.log"));
  EXPECT_TRUE(messages.messages.empty());

  // The history service's AppID, written as three bytes: "0" and two NULs.
  HKEY key;
  ASSERT_EQ(RegOpenKeyExA(HKEY_CLASSES_ROOT, host::kHistoryAppIdKey, 0, KEY_READ, &key),
            ERROR_SUCCESS);
  BYTE data[16] = {};
  DWORD size = sizeof data, type = 0;
  EXPECT_EQ(RegQueryValueExA(key, "LocalService", nullptr, &type, data, &size), ERROR_SUCCESS);
  RegCloseKey(key);
  EXPECT_EQ(type, DWORD(REG_SZ));
  EXPECT_EQ(std::vector<BYTE>(data, data + size), (std::vector<BYTE>{'0', 0, 0}));

  // The last program registered leaves the current directory at its own.
  char current[MAX_PATH] = {};
  GetCurrentDirectoryA(MAX_PATH, current);
  EXPECT_STREQ(current, (r.root + "\\Driver").c_str());
}

// An AppID key that already exists, here holding RunAs, must keep its values and gain no
// LocalService value when a program is registered.
TEST_F(ServiceProgramsTest, LeavesAnExistingAppIdKeyUntouched) {
  HKEY key;
  ASSERT_EQ(RegCreateKeyExA(HKEY_CLASSES_ROOT, host::kHistoryAppIdKey, 0, nullptr, 0,
                            KEY_ALL_ACCESS, nullptr, &key, nullptr),
            ERROR_SUCCESS);
  RegSetValueExA(key, "RunAs", 0, REG_SZ, reinterpret_cast<const BYTE*>("Interactive User"), 17);
  RegCloseKey(key);

  ProgramRoot r = MakeProgramRoot(ScratchDir("appid"), true, false);
  // The wait for start type 2, automatic, gives the started program time to finish before the key
  // is read; the wait's result is not checked.
  RegisterServiceProgram(r.archsvc);
  WaitUntil([] { return QueryServiceStartType("Archsvc") == 2; });

  ASSERT_EQ(RegOpenKeyExA(HKEY_CLASSES_ROOT, host::kHistoryAppIdKey, 0, KEY_READ, &key),
            ERROR_SUCCESS);
  EXPECT_EQ(RegQueryValueExA(key, "LocalService", nullptr, nullptr, nullptr, nullptr),
            ERROR_FILE_NOT_FOUND);
  char value[32] = {};
  DWORD size = sizeof value;
  EXPECT_EQ(RegQueryValueExA(key, "RunAs", nullptr, nullptr, reinterpret_cast<BYTE*>(value), &size),
            ERROR_SUCCESS);
  RegCloseKey(key);
  EXPECT_STREQ(value, "Interactive User");
}

// With the marker file beside it, the fixture's service is expected to stay on demand start, so
// all three attempts are made. Three half-second pauses give at least 1.5 seconds.
TEST_F(ServiceProgramsTest, ServiceThatNeverStartsAutomaticallyIsRegisteredThreeTimes) {
  ProgramRoot r = MakeProgramRoot(ScratchDir("demand"), true, false);
  testing_support::WriteText(r.root + "\\Archsvc.demand", "");
  package.programRoot = r.root;

  const ULONGLONG start = GetTickCount64();
  RegisterServicePrograms(package.programRoot);
  EXPECT_GE(GetTickCount64() - start, 1500u);

  ExpectSettledCount(LogOf(r.archsvc), "-run", 3);
  EXPECT_EQ(QueryServiceStartType("Archsvc"), SERVICE_DEMAND_START);
}

// Each program is first registered by running it to its end with -run, then started again with
// -window so that it shows a window titled with its name, which StopServicePrograms must close.
TEST_F(ServiceProgramsTest, StopUnregistersServicesAndClosesTheirWindows) {
  ProgramRoot r = MakeProgramRoot(ScratchDir("stop"), true, true);
  for (const std::string& program : {r.archsvc, r.cellGate}) {
    RunToEnd(program, "-run");
    WinExec(("\"" + program + "\" -window").c_str(), SW_HIDE);
  }
  ASSERT_EQ(QueryServiceStartType("Archsvc"), 2);
  ASSERT_EQ(QueryServiceStartType("CellGate"), 2);
  // WinExec does not wait for the programs, so their windows are polled for.
  ASSERT_TRUE(WaitUntil(
      [] { return FindWindowA(nullptr, "Archsvc") && FindWindowA(nullptr, "CellGate"); }));

  package.programRoot = r.root;
  StopServicePrograms(package.programRoot);

  // The windows are checked right after the call returns, so the closing must be finished inside
  // it; removal of the services is polled.
  EXPECT_EQ(FindWindowA(nullptr, "Archsvc"), nullptr);
  EXPECT_EQ(FindWindowA(nullptr, "CellGate"), nullptr);
  EXPECT_TRUE(WaitUntil([] { return !ServiceExists("Archsvc") && !ServiceExists("CellGate"); }));
  for (const std::string& program : {r.archsvc, r.cellGate}) {
    // Unregistering may be retried, up to five times per program.
    size_t stops = CountLines(LogOf(program), "-Unregserver");
    EXPECT_GE(stops, 1u) << program;
    EXPECT_LE(stops, 5u) << program;
  }
  EXPECT_TRUE(messages.messages.empty());
}

// With the marker file Archsvc.keep, the service survives -Unregserver, so all five attempts are
// made and it still exists afterwards. CellGate, whose service SetUp removed, is expected to be
// unregistered exactly once.
TEST_F(ServiceProgramsTest, UnregistersFiveTimesAServiceThatStaysAndOnceAMissingOne) {
  ProgramRoot kept = MakeProgramRoot(ScratchDir("keep"), true, false);
  testing_support::WriteText(kept.root + "\\Archsvc.keep", "");
  RunToEnd(kept.archsvc, "-run");
  ASSERT_TRUE(ServiceExists("Archsvc"));
  package.programRoot = kept.root;
  StopServicePrograms(package.programRoot);
  ExpectSettledCount(LogOf(kept.archsvc), "-Unregserver", 5);
  EXPECT_TRUE(ServiceExists("Archsvc"));

  ProgramRoot missing = MakeProgramRoot(ScratchDir("missing"), false, true);
  package.programRoot = missing.root;
  StopServicePrograms(package.programRoot);
  ExpectSettledCount(LogOf(missing.cellGate), "-Unregserver", 1);
}

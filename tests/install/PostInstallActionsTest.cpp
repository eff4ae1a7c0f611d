// What the installer does after every file is restored, on entries made by
// hand as loading would leave them: file name, command line, real directory.
#include <windows.h>

#include <gtest/gtest.h>

#include "install/PostInstallActions.h"
#include "install/DriverServices.h"
#include "install/ServiceControl.h"
#include "package/Package.h"
#include "tests/install/InstallTestSupport.h"
#include "tests/support/TestSupport.h"
#include "win/MessageBox.h"

using namespace install_test;
using testing_support::PathExists;
using testing_support::ScratchDir;

namespace {

// ATL's registrar, which registering the system's atl.dll writes.
const char kAtlRegistrarKey[] = "CLSID\\{44EC053A-400F-11D0-9DCD-00A0C90391D3}";

// Builds a package by hand and makes messages the message sink while the fixture lives, so a test
// can check that nothing was shown.
class PostInstallActionsTest : public testing::Test {
 protected:
  // Appends an entry carrying only the three fields the actions read, and keeps package.count
  // equal to the number of entries. The reference returned stays valid as more entries are added,
  // because each entry is separately allocated.
  PackageEntry& Add(const std::string& fileName, const std::string& directory,
                    const std::string& commandLine) {
    auto entry = std::make_unique<PackageEntry>();
    entry->fileName = fileName;
    entry->realDirectory = directory;
    entry->commandLine = commandLine;
    package.entries.push_back(std::move(entry));
    package.count = int32_t(package.entries.size());
    return *package.entries.back();
  }
  // The result of CreateDirectoryA is ignored, so an existing directory is simply reused.
  std::string Subdirectory(const std::string& parent, const std::string& name) {
    std::string path = parent + "\\" + name;
    CreateDirectoryA(path.c_str(), nullptr);
    return path;
  }

  // Declared before scoped, so the recording sink outlives the scope that points at it, since
  // members are destroyed in reverse order.
  RecordingMessageSink messages;
  ScopedMessageSink scoped{&messages};
  Package package;
  RecordingProgress progress;
};

}  // namespace

// Of five entries, three have commands that must run, each writing a relative file name. If a
// command ran from the root it would leave root\ran.txt, which is checked absent, so the files
// prove each entry's own directory was used.
TEST_F(PostInstallActionsTest, RunsEachEntryCommandInItsOwnDirectoryAndAdvancesProgress) {
  const std::string root = ScratchDir("commands");
  const std::string a = Subdirectory(root, "a"), b = Subdirectory(root, "b b");
  Add("readme.txt", a, "cmd /c echo ran> ran.txt");
  Add("plain.dat", b, "");
  Add("other.dll", b, "cmd /c echo ran> ran.txt");
  // Capitals: no driver entry, so its command runs.
  Add("UPPER.SYS", a, "cmd /c echo ran> upper.txt");
  // An entry the loader refused to place runs nothing anywhere.
  Add("refused.txt", "", "cmd /c echo ran> stray.txt");
  package.programRoot = root;
  package.SetProgressTarget(&progress);
  // The expected list starts at 4, climbs by one to 8, and ends at the range maximum 10. positions
  // is cleared so that only steps made by RunPostInstallActions are compared.
  progress.SetRange(0, 10);
  progress.SetPos(4);  // where loading five entries leaves the bar
  progress.positions.clear();

  RunPostInstallActions(package);

  EXPECT_TRUE(WaitUntil([&] {
    return PathExists(a + "\\ran.txt") && PathExists(b + "\\ran.txt") &&
           PathExists(a + "\\upper.txt");
  }));
  EXPECT_FALSE(ServiceExists("UPPER"));
  // Waits for every program the actions started, where an empty string means none is left. Only
  // then can the absence of stray.txt and root\ran.txt prove they were never written.
  EXPECT_EQ(testing_support::WaitForStartedProgramsToEnd(), "");
  EXPECT_FALSE(PathExists(root + "\\stray.txt"));
  EXPECT_FALSE(PathExists(root + "\\ran.txt"));
  EXPECT_EQ(progress.positions, (std::vector<int>{4, 5, 6, 7, 8, 10}));
  EXPECT_TRUE(messages.messages.empty());
}

// With ATL.dll as the first entry, its own command runs twice, seen as two lines appended to
// count.txt through ">>".
TEST_F(PostInstallActionsTest, FirstEntryAtlDllRunsItsCommandTwice) {
  const std::string root = ScratchDir("atl");
  Add("ATL.dll", root, "cmd /c echo x>> count.txt");
  package.programRoot = root;
  RunPostInstallActions(package);
  EXPECT_TRUE(WaitUntil([&] { return ReadLines(root + "\\count.txt").size() == 2; }));
}

// The registrar key is deleted first, so its reappearance shows that the system's atl.dll was
// registered for a first entry of another name; that entry's command runs once.
TEST_F(PostInstallActionsTest, OtherFirstEntryRegistersSystemAtlAndRunsItsOwnCommand) {
  DeleteClassesKey(kAtlRegistrarKey);
  ASSERT_FALSE(ClassesKeyExists(kAtlRegistrarKey));
  const std::string root = ScratchDir("systematl");
  Add("first.txt", root, "cmd /c echo x>> count.txt");
  package.programRoot = root;
  RunPostInstallActions(package);
  EXPECT_TRUE(WaitUntil([] { return ClassesKeyExists(kAtlRegistrarKey); }));
  EXPECT_TRUE(WaitUntil([&] { return ReadLines(root + "\\count.txt").size() == 1; }));
}

// A service "a" that points at old.sys with demand start must end up pointing at the installed
// driver path, starting automatically and running. The entry's command must never run.
TEST_F(PostInstallActionsTest, DriverEntryReplacesItsOldServiceAndRunsNoCommand) {
  // An earlier install left service "a" for another file, on demand.
  SC_HANDLE manager = OpenSCManagerA(nullptr, nullptr, SC_MANAGER_ALL_ACCESS);
  SC_HANDLE old = CreateServiceA(manager, "a", "a", SERVICE_ALL_ACCESS, SERVICE_KERNEL_DRIVER,
                                 SERVICE_DEMAND_START, SERVICE_ERROR_NORMAL,
                                 "C:\\windows\\system32\\drivers\\old.sys", nullptr, nullptr,
                                 nullptr, nullptr, nullptr);
  ASSERT_NE(old, nullptr);
  CloseServiceHandle(old);
  CloseServiceHandle(manager);

  const std::string root = ScratchDir("driver");
  // The fixture driver is stored as "a.sys.bak", while the service expected is "a".
  CopyFixture("LumvexTestDriver.sys", root + "\\a.sys.bak");
  Add("a.sys.bak", root, "cmd /c echo ran> ran.txt");
  package.programRoot = root;
  RunPostInstallActions(package);

  ServiceFacts facts = QueryService("a");
  EXPECT_EQ(facts.binaryPath, InstalledDriverPath("a.sys.bak"));
  EXPECT_EQ(facts.startType, DWORD(SERVICE_AUTO_START));
  EXPECT_TRUE(WaitUntil([] { return QueryService("a").state == SERVICE_RUNNING; }));
  // As above, every started program must have ended before the absence of ran.txt means anything.
  EXPECT_EQ(testing_support::WaitForStartedProgramsToEnd(), "");
  EXPECT_FALSE(PathExists(root + "\\ran.txt"));
  EXPECT_TRUE(messages.messages.empty());
}

// With no entries the range is 0 to 0 and the only position expected is 0. The service program
// found in the program root is still registered to start automatically.
TEST_F(PostInstallActionsTest, EmptyPackageStillRegistersServiceProgramsAndEndsAtZero) {
  const std::string root = ScratchDir("empty");
  CopyFixture("Archsvc.exe", root + "\\Archsvc.exe");
  package.programRoot = root;
  package.SetProgressTarget(&progress);
  progress.SetRange(0, 0);
  progress.SetPos(0);
  progress.positions.clear();

  RunPostInstallActions(package);

  EXPECT_EQ(QueryServiceStartType("Archsvc"), SERVICE_AUTO_START);
  EXPECT_EQ(progress.positions, std::vector<int>{0});
  // Removes the service so it does not reach later tests that expect no Archsvc service.
  RemoveServiceNow("Archsvc");
}

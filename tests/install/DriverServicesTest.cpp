// Kernel driver services in Wine's service manager: a real driver built by
// the project (LumvexTestDriver.sys) loads in winedevice.exe; a text file
// named .sys does not.
#include <windows.h>

#include <gtest/gtest.h>

#include "install/DriverServices.h"
#include "install/ServiceControl.h"
#include "package/FileSystem.h"
#include "package/Package.h"
#include "tests/install/InstallTestSupport.h"
#include "tests/support/TestSupport.h"
#include "win/MessageBox.h"

using namespace install_test;
using testing_support::ReadBytes;
using testing_support::ScratchDir;

TEST(KernelDriverFile, IsAnyNameHoldingLowerCaseSys) {
  struct Case {
    const char* fileName;
    bool driver;
    const char* serviceName;
  } cases[] = {
      {"LumvexTestDriver.sys", true, "LumvexTestDriver"},
      {"a.sys.bak", true, "a"},
      {"a.b.sys", true, "a"},
      {"x.system", true, "x"},
      {"A.SYS", false, "A"},
      {"cvdrv.dll", false, "cvdrv"},
      {"nodot", false, "nodot"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(IsKernelDriverFile(c.fileName), c.driver) << c.fileName;
    EXPECT_EQ(DriverServiceName(c.fileName), c.serviceName) << c.fileName;
  }
  EXPECT_EQ(InstalledDriverPath("a.sys.bak"),
            WindowsDirectory() + "\\system32\\drivers\\a.sys.bak");
}

class DriverServicesTest : public testing::Test {
 protected:
  RecordingMessageSink messages;
  ScopedMessageSink scoped{&messages};
  Package package;
};

TEST_F(DriverServicesTest, InstallsDriverAsAutomaticKernelServiceAndStartsIt) {
  const std::string source = ScratchDir("driver");
  CopyFixture("LumvexTestDriver.sys", source + "\\LumvexTestDriver.sys");
  const std::string installed = InstalledDriverPath("LumvexTestDriver.sys");

  EXPECT_TRUE(InstallDriverFile("LumvexTestDriver.sys", source));

  EXPECT_EQ(ReadBytes(installed), ReadBytes(source + "\\LumvexTestDriver.sys"));
  ServiceFacts facts = QueryService("LumvexTestDriver");
  ASSERT_TRUE(facts.exists);
  EXPECT_EQ(facts.type, DWORD(SERVICE_KERNEL_DRIVER));
  EXPECT_EQ(facts.startType, DWORD(SERVICE_AUTO_START));
  EXPECT_EQ(facts.binaryPath, installed);
  EXPECT_TRUE(WaitUntil([] { return QueryService("LumvexTestDriver").state == SERVICE_RUNNING; }));
  EXPECT_TRUE(messages.messages.empty());

  // Installing again: the service exists, nothing is created, nothing said.
  EXPECT_TRUE(InstallDriverFile("LumvexTestDriver.sys", source));
  EXPECT_TRUE(messages.messages.empty());

  // Removing stops the driver and deletes the service; a missing service
  // counts as removed.
  EXPECT_TRUE(RemoveDriverService("LumvexTestDriver.sys"));
  EXPECT_TRUE(WaitUntil([] { return !ServiceExists("LumvexTestDriver"); }));
  EXPECT_TRUE(StopAndDeleteService("LumvexTestDriver"));
  EXPECT_TRUE(messages.messages.empty());
}

TEST_F(DriverServicesTest, KeepsDriverFileAlreadyInstalledAndPointsServiceAtIt) {
  // a.sys.bak is a driver entry with service name "a"; an older driver of
  // that file name is already in the drivers directory.
  const std::string source = ScratchDir("keep");
  testing_support::WriteText(source + "\\a.sys.bak", "newer, but not copied");
  const std::string installed = InstalledDriverPath("a.sys.bak");
  CopyFixture("LumvexTestDriver.sys", installed);
  const std::vector<uint8_t> before = ReadBytes(installed);

  InstallDriverFile("a.sys.bak", source);

  EXPECT_EQ(ReadBytes(installed), before);
  ServiceFacts facts = QueryService("a");
  EXPECT_TRUE(facts.exists);
  EXPECT_EQ(facts.binaryPath, installed);
  EXPECT_TRUE(WaitUntil([] { return QueryService("a").state == SERVICE_RUNNING; }));
  EXPECT_TRUE(messages.messages.empty());
  RemoveDriverService("a.sys.bak");
}

TEST_F(DriverServicesTest, FileThatIsNoDriverCannotStartAndSaysSoUnderServiceName) {
  const std::string source = ScratchDir("bad");
  CopyFixture("NotADriver.sys", source + "\\NotADriver.sys");

  // A failed step: the run's exit code counts it.
  EXPECT_FALSE(InstallDriverFile("NotADriver.sys", source));

  ASSERT_EQ(messages.messages.size(), 1u);
  EXPECT_EQ(messages.messages[0].kind, MessageKind::kService);
  EXPECT_EQ(messages.messages[0].caption, "NotADriver");
  EXPECT_EQ(messages.messages[0].text, "Couldn't start service");
  // The service stays created, to start at the next boot.
  EXPECT_EQ(QueryServiceStartType("NotADriver"), SERVICE_AUTO_START);
}

TEST_F(DriverServicesTest, TooLongDriverPathIsReportedAndNothingInstalled) {
  const std::string source = ScratchDir("long");
  const std::string fileName = std::string(250, 'd') + ".sys";
  EXPECT_FALSE(InstallDriverFile(fileName, source));
  ASSERT_EQ(messages.messages.size(), 1u);
  EXPECT_EQ(messages.messages[0].caption, std::string(250, 'd'));
  EXPECT_FALSE(ServiceExists(std::string(250, 'd')));
}

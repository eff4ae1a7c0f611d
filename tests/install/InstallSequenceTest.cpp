// The install and uninstall sequences end to end: a package built here with
// the core's own writer, installed from the current directory into a clean
// target, and removed again.
#include <windows.h>

#include <algorithm>

#include <gtest/gtest.h>

#include "host/HostNames.h"
#include "host/HostRuntime.h"
#include "install/DriverServices.h"
#include "install/InstallLog.h"
#include "install/InstallSequence.h"
#include "install/PackageCheck.h"
#include "install/ServiceControl.h"
#include "install/Shortcuts.h"
#include "install/Uninstall.h"
#include "package/FileSystem.h"
#include "package/Package.h"
#include "package/PackageChecksum.h"
#include "tests/install/InstallTestSupport.h"
#include "tests/support/PackageFixture.h"
#include "tests/support/TestSupport.h"
#include "win/AnsiText.h"
#include "win/Archive.h"
#include "win/Errors.h"
#include "win/File.h"
#include "win/MessageBox.h"
#include "win/Sha256.h"
#include "win/StringTable.h"

using namespace install_test;
using testing_support::PathExists;
using testing_support::ReadBytes;
using testing_support::ScratchDir;
using testing_support::WriteBytes;
using testing_support::WriteText;

namespace {

// One file to pack. The assertions below expect corvane entries under programPath, project entries
// under projectPath, and a .sys entry under system32\\drivers to become a driver service.
// commandLine is empty for none; the ran.txt and PairDrv checks expect it to run in the entry's
// installed directory.
struct SourceFile {
  std::string fileName;
  std::string logicalDirectory;
  std::string commandLine;
  std::string sourceDirectory;  // where the file lies while the package is made
};

// Writes a run package of the files, in order, as the packager stores it.
void WritePackage(const std::string& path, const std::vector<SourceFile>& files) {
  std::vector<testing_support::RecordSpec> records;
  for (const SourceFile& f : files)
    records.push_back(testing_support::RecordOfFile(f.fileName, f.logicalDirectory, f.commandLine,
                                                    f.sourceDirectory));
  // An empty list still writes a package file, which EmptyPackageIn uses to give an install with
  // no entries.
  testing_support::WritePackageFile(path, records);
}

// Builds ProjTable.dat bytes in the layout ReadProjectName reads: 20 non-NUL lead bytes (0xA0 up
// to 0xB3), the name's bytes from offset 20, then zeros, so the name ends at its first NUL. size
// must be at least 20 plus the name's length; ProjectIndex("Plant1", 108) puts the name at bytes
// 20 to 25 and a NUL at 26.
std::vector<uint8_t> ProjectIndex(const std::string& name, size_t size) {
  std::vector<uint8_t> bytes(size, 0);
  for (size_t i = 0; i < 20; ++i) bytes[i] = uint8_t(0xA0 + i);
  std::copy(name.begin(), name.end(), bytes.begin() + 20);
  return bytes;
}

// Reads the process working directory, so a test can check that InstallPackage leaves it
// unchanged.
std::string CurrentDirectory() {
  char buffer[MAX_PATH] = {};
  GetCurrentDirectoryA(MAX_PATH, buffer);
  return buffer;
}

class InstallSequenceTest : public testing::Test {
 protected:
  // Clears the recorded host runtime before each test, because a host program root left from
  // another test makes InstallPackage refuse with kHostInstalled, as the refusal test shows.
  void SetUp() override { testing_support::ClearHostRuntime(); }

  // Makes dir the current directory with an empty package in it.
  void EmptyPackageIn(const std::string& dir) {
    // InstallPackage looks for kPackageFileName in the current directory, so the package is
    // written first and the directory entered after; with no records it restores nothing, which
    // the {0, 0} progress check in the shortcut test relies on.
    WritePackage(dir + "\\" + host::kPackageFileName, {});
    SetCurrentDirectoryA(dir.c_str());
  }

  // Declared before scoped, so the sink exists when ScopedMessageSink takes its address and is
  // destroyed only after the scope has let it go.
  RecordingMessageSink messages;
  ScopedMessageSink scoped{&messages};
  // Initialises COM ahead of the Package and the shortcut helpers; members are destroyed in
  // reverse order, so CoUninitialize runs after them.
  ComScope com;
  Package package;
  RecordingProgress progress;
};

}  // namespace

// Runs a full install of eight entries, checks files, commands, registrations, profile keys,
// services and shortcuts, installs again over the result, then uninstalls from the two paths alone
// and checks what goes and what stays.
TEST_F(InstallSequenceTest, InstallsPackageAndUninstallRemovesIt) {
  // Sources as they lie on the packaging machine.
  const std::string source = ScratchDir("source");
  // CreateDirectoryA makes one level at a time, so each parent comes before its child in this
  // list.
  for (const char* dir : {"\\rt", "\\rt\\Driver", "\\proj", "\\proj\\Pic", "\\sys"})
    CreateDirectoryA((source + dir).c_str(), nullptr);
  CopyFixture("Archsvc.exe", source + "\\rt\\Archsvc.exe");
  CopyFixture("CellGate.exe", source + "\\rt\\Driver\\CellGate.exe");
  CopyFixture("LumvexTestDriver.sys", source + "\\sys\\LumvexTestDriver.sys");
  CopyFixture("PairDrv.dll", source + "\\rt\\Driver\\PairDrv.dll");
  WriteText(source + "\\rt\\Panelrun.exe", "viewer");
  WriteText(source + "\\rt\\notes.txt", "notes");
  // The project index supplies the name the install writes under kProjectNameKey; 300 bytes
  // reaches past the bytes ReadProjectName reads.
  WriteBytes(source + "\\proj\\ProjTable.dat", ProjectIndex("水厂监控", 300));
  WriteBytes(source + "\\proj\\Pic\\a.bmp", testing_support::RandomBytes(600, 7));
  // The order here is the package's order; with eight entries the progress range below is 0 to 16.
  const std::vector<SourceFile> files = {
      {"Panelrun.exe", "corvane", "", source + "\\rt"},
      {"Archsvc.exe", "corvane", "", source + "\\rt"},
      {"CellGate.exe", "corvane\\Driver", "", source + "\\rt\\Driver"},
      {"notes.txt", "corvane", "cmd /c echo ran> ran.txt", source + "\\rt"},
      // A driver library registered by a relative name: found only in its
      // own directory.
      {"PairDrv.dll", "corvane\\Driver", "regsvr32 /s PairDrv.dll", source + "\\rt\\Driver"},
      {"ProjTable.dat", "project", "", source + "\\proj"},
      {"a.bmp", "project\\Pic", "", source + "\\proj\\Pic"},
      {"LumvexTestDriver.sys", "system32\\drivers", "", source + "\\sys"},
  };
  const std::string packageDir = ScratchDir("package");
  // The package lies apart from the sources, so restoring can only use what was written into it.
  WritePackage(packageDir + "\\" + host::kPackageFileName, files);

  const std::string target = ScratchDir("target");
  InstallValues values;
  // This path contains a space, which is why the service binary path checked below comes back
  // quoted.
  values.programPath = target + "\\Corvane Runtime";
  values.projectPath = target + "\\Project";
  // InstallPackage reads kPackageFileName from the current directory.
  SetCurrentDirectoryA(packageDir.c_str());

  const InstallReport report = InstallPackage(package, values, &progress);

  EXPECT_EQ(report.result, InstallResult::kInstalled);
  // Each file gives one report entry, each one restored, with no failed step; together these give
  // kExitInstalled.
  EXPECT_EQ(report.entries.size(), files.size());
  EXPECT_EQ(report.EntriesRestored(), int(files.size()));
  EXPECT_EQ(report.failedSteps, 0);
  EXPECT_EQ(ExitCodeOf(report), kExitInstalled);
  EXPECT_EQ(messages.Texts(), std::vector<std::string>{LoadText(kIdsInstallDone)});
  // Commands run in the entries' own directories, yet the current directory is expected back at
  // packageDir afterwards.
  EXPECT_EQ(CurrentDirectory(), packageDir);
  // Reading sets 0 … 16 and positions 0 to 7; the entry actions go on from
  // 7 to 14; the end fills the bar.
  EXPECT_EQ(progress.ranges, (std::vector<std::pair<int, int>>{{0, 16}}));
  // The range is twice the entry count: 2 × 8 = 16 here. The empty package of the shortcut test
  // records just 0 for its start and its end.
  EXPECT_EQ(progress.positions,
            (std::vector<int>{0, 0, 1, 2, 3, 4, 5, 6, 7, 7, 8, 9, 10, 11, 12, 13, 14, 16}));

  const std::string program = values.programPath, project = values.projectPath;
  EXPECT_EQ(ReadBytes(program + "\\Archsvc.exe"), ReadBytes(source + "\\rt\\Archsvc.exe"));
  EXPECT_EQ(ReadBytes(program + "\\Driver\\CellGate.exe"),
            ReadBytes(source + "\\rt\\Driver\\CellGate.exe"));
  EXPECT_EQ(ReadBytes(project + "\\Pic\\a.bmp"), ReadBytes(source + "\\proj\\Pic\\a.bmp"));
  // The entry's command runs in a started program, so its file may appear only after
  // InstallPackage returns; WaitUntil polls instead of checking once.
  EXPECT_TRUE(WaitUntil([&] { return PathExists(program + "\\ran.txt"); }));
  const std::string pairServer = "CLSID\\{7C0D3A51-2B64-4E19-A8F3-5D61E0B2C401}\\InprocServer32";
  // regsvr32 also runs as a started program, so the class key is waited for before its default
  // value is read.
  EXPECT_TRUE(WaitUntil([&] { return ClassesKeyExists(pairServer); }));
  char server[MAX_PATH] = {};
  // size is in bytes and includes the NUL; RegQueryValueA fills server with the key's unnamed
  // default value.
  LONG size = sizeof server;
  RegQueryValueA(HKEY_CLASSES_ROOT, pairServer.c_str(), server, &size);
  // Compared without ASCII case, so the test pins the directory the library was registered from,
  // not the letter case of the path.
  EXPECT_TRUE(EqualsIgnoringAsciiCase(server, program + "\\Driver\\PairDrv.dll")) << server;

  // The application directory gets a backslash appended to the project path, while the program and
  // project path keys keep the paths exactly.
  EXPECT_EQ(ReadHostProfile(host::kApplicationDirectoryKey), project + "\\");
  EXPECT_EQ(ReadHostProfile(host::kProjectNameKey), "水厂监控");
  EXPECT_EQ(ReadHostProfile(host::kProgramPathKey), program);
  EXPECT_EQ(ReadHostProfile(host::kProjectPathKey), project);

  EXPECT_TRUE(ClassesKeyExists(host::kHistoryAppIdKey));
  // Both service programs are expected to start automatically, whether they lie directly in the
  // program path or in its Driver subdirectory.
  EXPECT_EQ(QueryServiceStartType("Archsvc"), SERVICE_AUTO_START);
  EXPECT_EQ(QueryServiceStartType("CellGate"), SERVICE_AUTO_START);
  EXPECT_EQ(QueryService("Archsvc").binaryPath, "\"" + program + "\\Archsvc.exe\"");
  ServiceFacts driver = QueryService("LumvexTestDriver");
  EXPECT_EQ(driver.binaryPath, InstalledDriverPath("LumvexTestDriver.sys"));
  EXPECT_EQ(driver.startType, DWORD(SERVICE_AUTO_START));
  // The driver's state is polled until it reports SERVICE_RUNNING.
  EXPECT_TRUE(WaitUntil([] { return QueryService("LumvexTestDriver").state == SERVICE_RUNNING; }));

  const std::string viewer = program + "\\Panelrun.exe";
  // The viewer gets one shortcut on the desktop, one in Startup and one in its own Start Menu
  // folder; all three must point at the installed viewer.
  const std::string links[] = {DesktopFolder() + "\\Panelrun.lnk",
                               StartupFolder() + "\\Panelrun.lnk",
                               StartMenuFolder() + kStartMenuFolderName + "\\Panelrun.lnk"};
  for (const std::string& link : links) EXPECT_EQ(LoadLink(link).target, viewer) << link;

  // Installing again over the running installation.
  messages.messages.clear();
  // Messages were cleared so the check below sees only this run; progress is reused and only
  // appended to. A fresh Package, as a second run of the installer would have.
  Package again;
  EXPECT_EQ(InstallPackage(again, values, &progress).result, InstallResult::kInstalled);
  EXPECT_EQ(messages.Texts(), std::vector<std::string>{LoadText(kIdsInstallDone)});
  // The unregistration started before the files were replaced must not
  // remove the services registered after them.
  EXPECT_EQ(testing_support::WaitForStartedProgramsToEnd(), "");
  EXPECT_EQ(QueryServiceStartType("Archsvc"), SERVICE_AUTO_START);
  EXPECT_EQ(QueryServiceStartType("CellGate"), SERVICE_AUTO_START);

  // Uninstall from the two paths alone, with a new package object as a
  // reopened dialog would have.
  HKEY key;
  // Gives the host class key a subkey, so its removal below shows the uninstall deletes the key
  // with its subtree.
  RegCreateKeyExA(HKEY_CLASSES_ROOT,
                  (std::string(host::kHostClassKey) + "\\InprocServer32").c_str(), 0, nullptr, 0,
                  KEY_ALL_ACCESS, nullptr, &key, nullptr);
  RegCloseKey(key);
  messages.messages.clear();
  Package uninstalling;
  // A fresh recorder, so the uninstall's range and positions are checked on their own.
  RecordingProgress bar;

  EXPECT_TRUE(UninstallPackage(uninstalling, program, project, &bar).Complete());

  EXPECT_EQ(messages.Texts(), std::vector<std::string>{kUninstallDoneText});
  EXPECT_EQ(bar.ranges, (std::vector<std::pair<int, int>>{{0, 5}}));
  EXPECT_EQ(bar.positions, (std::vector<int>{0, 2, 5}));
  // Service deletion can lag behind the call, so their disappearance is polled.
  EXPECT_TRUE(WaitUntil([&] { return !ServiceExists("Archsvc") && !ServiceExists("CellGate"); }));
  EXPECT_FALSE(PathExists(program));
  EXPECT_FALSE(PathExists(project));
  EXPECT_FALSE(ClassesKeyExists(host::kHostClassKey));
  for (const std::string& link : links) EXPECT_FALSE(PathExists(link)) << link;
  // The Start Menu folder itself goes, not just the shortcut in it.
  EXPECT_FALSE(PathExists(StartMenuFolder() + kStartMenuFolderName));
  // What the uninstall leaves: the profile keys and the driver service.
  EXPECT_EQ(ReadHostProfile(host::kProgramPathKey), program);
  EXPECT_TRUE(ServiceExists("LumvexTestDriver"));
}

// Each refusal case shows exactly one message, gives its own result and exit code, and leaves the
// target, the profile and the progress bar untouched.
TEST_F(InstallSequenceTest, RefusesWithOneMessageAndChangesNothing) {
  const std::string target = ScratchDir("refused") + "\\target";
  InstallValues values;
  values.programPath = target + "\\rt";
  values.projectPath = target + "\\proj";

  struct Case {
    const char* what;
    std::function<void(const std::string& dir)> prepare;
    std::string message;
    InstallResult result;
    int exitCode;
  } cases[] = {
      {"host runtime installed",
       [&](const std::string& dir) {
         EmptyPackageIn(dir);
         // The package is present, so the refusal comes from the recorded host program root alone.
         testing_support::SetHostProgramRoot("D:\\Corvane");
       },
       LoadText(kIdsHostInstalled), InstallResult::kHostInstalled, kExitHostInstalled},
      {"no package file", [](const std::string& dir) { SetCurrentDirectoryA(dir.c_str()); },
       LoadText(kIdsNoPackageFile), InstallResult::kNoPackageFile, kExitFailed},
      {"package name is a directory",
       [](const std::string& dir) {
         // A directory with the package's name exists but cannot be opened as a file, giving
         // kOpenFailed instead of kNoPackageFile.
         CreateDirectoryA((dir + "\\" + host::kPackageFileName).c_str(), nullptr);
         SetCurrentDirectoryA(dir.c_str());
       },
       FormatText(kIdsOpenFailed, host::kPackageFileName), InstallResult::kOpenFailed, kExitFailed},
  };
  // n gives each case its own scratch directory, so one case's package never serves another.
  int n = 0;
  for (const Case& c : cases) {
    const std::string dir = ScratchDir("refusal" + std::to_string(n++));
    c.prepare(dir);
    messages.messages.clear();
    // package and progress are shared by every case; the empty positions check after each one
    // shows a refusal comes before any progress is set.
    const InstallReport report = InstallPackage(package, values, &progress);
    EXPECT_EQ(report.result, c.result) << c.what;
    EXPECT_EQ(ExitCodeOf(report), c.exitCode) << c.what;
    EXPECT_EQ(messages.Texts(), std::vector<std::string>{c.message}) << c.what;
    // target lies under the scratch directory and must not be created by a refused install.
    EXPECT_FALSE(PathExists(target)) << c.what;
    EXPECT_EQ(ReadHostProfile(host::kProgramPathKey), "") << c.what;
    EXPECT_TRUE(progress.positions.empty()) << c.what;
    // Resets the host program root after each case; only the first sets it, and later cases must
    // not be refused for it.
    testing_support::SetHostProgramRoot("");
  }
}

// The checksum file beside the package is checked before an earlier
// install's service programs are stopped or anything is written.
TEST_F(InstallSequenceTest, PackageChangedAfterItWasMadeIsRefusedBeforeAnyServiceStops) {
  const std::string base = ScratchDir("checksum-refused");
  const std::string source = base + "\\source";
  CreateDirectoryA(source.c_str(), nullptr);
  WriteText(source + "\\notes.txt", "hello notes");  // short: stored raw
  const std::string earlier = base + "\\earlier";
  CreateDirectoryA(earlier.c_str(), nullptr);
  // An earlier install: a service program in earlier, which programPath points at, with an
  // auto-start service registered under its name.
  CopyFixture("Archsvc.exe", earlier + "\\Archsvc.exe");
  CreateTestService("Archsvc", SERVICE_AUTO_START);

  const std::string packagePath = base + "\\" + host::kPackageFileName;
  WritePackage(packagePath, {{"notes.txt", "corvane", "", source}});
  // The checksum is taken from the package as written, before the byte is changed.
  WriteChecksumFile(ChecksumPathFor(packagePath), host::kPackageFileName,
                    Sha256OfFile(packagePath));
  // One byte of the raw entry changed on the way: the package reads as
  // sound, only its checksum tells.
  std::vector<uint8_t> bytes = ReadBytes(packagePath);
  const std::string hello = "hello";
  // Finds the first occurrence of the raw text; the ASSERT stops the test if the entry was not
  // stored raw.
  auto at = std::search(bytes.begin(), bytes.end(), hello.begin(), hello.end());
  ASSERT_NE(at, bytes.end());
  *at = 'j';
  WriteBytes(packagePath, bytes);
  SetCurrentDirectoryA(base.c_str());

  InstallValues values;
  values.programPath = earlier;
  values.projectPath = base + "\\proj";
  // Shortcuts are off, so the install that succeeds at the end touches nothing outside its target.
  values.desktopShortcut = values.startMenuShortcut = values.startupShortcut = false;
  const std::string checksumName = std::string(host::kPackageFileName) + ".sha256";
  struct Case {
    const char* what;
    std::string checksum;  // empty: as generation wrote it
    std::string message;
  } cases[] = {
      {"changed package", "", ChecksumMismatchText(host::kPackageFileName, checksumName)},
      {"unusable checksum file", "not a checksum\n",
       ChecksumUnusableText(checksumName,
                            "line 1 does not start with the 64 hexadecimal digits of a SHA-256.")},
  };
  for (const Case& c : cases) {
    // The first case must run before the second overwrites the checksum file; an empty checksum
    // keeps the file as generation wrote it.
    if (!c.checksum.empty()) WriteText(base + "\\" + checksumName, c.checksum);
    messages.messages.clear();
    // Both a differing hash and a checksum file that can't be parsed give kChecksumMismatch.
    EXPECT_EQ(InstallPackage(package, values, &progress).result, InstallResult::kChecksumMismatch)
        << c.what;
    EXPECT_EQ(messages.Texts(), std::vector<std::string>{c.message}) << c.what;
    // The service must still exist, showing the check came before the earlier install's services
    // were touched.
    EXPECT_TRUE(QueryService("Archsvc").exists) << c.what << ": a service program was stopped";
    EXPECT_FALSE(PathExists(earlier + "\\notes.txt")) << c.what;
    EXPECT_EQ(ReadHostProfile(host::kProgramPathKey), "") << c.what;
    EXPECT_TRUE(progress.positions.empty()) << c.what;
  }
  // The mismatch message must carry the explanation for the user, not only the two file names.
  EXPECT_NE(cases[0].message.find("the package was changed or damaged after it was made"),
            std::string::npos);
  // Removes the test service and waits for it to go.
  RemoveServiceNow("Archsvc");

  // Without a checksum file (an older packager's package) it installs as
  // before.
  DeleteFileA((base + "\\" + checksumName).c_str());
  // A new program path, so the file restored there is the only copy.
  values.programPath = base + "\\rt";
  messages.messages.clear();
  EXPECT_EQ(InstallPackage(package, values, &progress).result, InstallResult::kInstalled);
  EXPECT_EQ(messages.Texts(), std::vector<std::string>{LoadText(kIdsInstallDone)});
  // The changed byte goes through: without a checksum file nothing tells that the package was
  // altered.
  EXPECT_EQ(testing_support::ReadBytes(values.programPath + "\\notes.txt"),
            (std::vector<uint8_t>{'j', 'e', 'l', 'l', 'o', ' ', 'n', 'o', 't', 'e', 's'}));
}

TEST_F(InstallSequenceTest, CreatesOnlyTickedShortcutsAndKeepsPathsAsTyped) {
  EmptyPackageIn(ScratchDir("plain"));
  InstallValues values;
  values.programPath = ScratchDir("plainTarget") + "\\rt";
  // Typed with a trailing backslash, which the profile checks below expect to be kept as written.
  values.projectPath = "C:\\lumvex-tests\\plainTarget\\proj\\";
  values.desktopShortcut = values.startMenuShortcut = values.startupShortcut = false;

  EXPECT_EQ(InstallPackage(package, values, &progress).result, InstallResult::kInstalled);

  EXPECT_EQ(messages.Texts(), std::vector<std::string>{LoadText(kIdsInstallDone)});
  // No project index: the name is written empty. A typed trailing backslash
  // gives two.
  EXPECT_EQ(ReadHostProfile(host::kApplicationDirectoryKey),
            "C:\\lumvex-tests\\plainTarget\\proj\\\\");
  // Buffer and default both start as unset, so an empty result proves the key was written with an
  // empty value and not left missing.
  char name[32] = "unset";
  GetProfileStringA(host::kProfileSection, host::kProjectNameKey, "unset", name, sizeof name);
  EXPECT_STREQ(name, "");
  EXPECT_EQ(ReadHostProfile(host::kProjectPathKey), values.projectPath);
  EXPECT_FALSE(PathExists(DesktopFolder() + "\\Panelrun.lnk"));
  EXPECT_FALSE(PathExists(StartupFolder() + "\\Panelrun.lnk"));
  EXPECT_FALSE(PathExists(StartMenuFolder() + kStartMenuFolderName));
  // An empty package: progress records only its start and end, both 0.
  EXPECT_EQ(progress.positions, (std::vector<int>{0, 0}));

  // Just the desktop one.
  values.desktopShortcut = true;
  messages.messages.clear();
  EXPECT_EQ(InstallPackage(package, values, &progress).result, InstallResult::kInstalled);
  EXPECT_TRUE(PathExists(DesktopFolder() + "\\Panelrun.lnk"));
  EXPECT_FALSE(PathExists(StartupFolder() + "\\Panelrun.lnk"));
  EXPECT_FALSE(PathExists(StartMenuFolder() + kStartMenuFolderName));
  // Deletes the desktop shortcut so the absence checks in other tests are not upset by it.
  DeleteDesktopShortcut(ViewerPath(values.programPath));
}

TEST_F(InstallSequenceTest, ProgramPathTooLongForViewerSkipsShortcutsAndSaysSo) {
  EmptyPackageIn(ScratchDir("long"));
  InstallValues values;
  values.projectPath = "C:\\lumvex-tests\\long\\proj";
  const std::string base = "C:\\lumvex-tests\\long\\";

  // programPath is exactly kMaxProgramPathForShortcuts bytes long, the longest for which shortcuts
  // are still made.
  values.programPath = base + std::string(kMaxProgramPathForShortcuts - base.size(), 'p');
  EXPECT_EQ(InstallPackage(package, values, &progress).result, InstallResult::kInstalled);
  EXPECT_EQ(messages.Texts(), std::vector<std::string>{LoadText(kIdsInstallDone)});
  EXPECT_EQ(LoadLink(DesktopFolder() + "\\Panelrun.lnk").target, ViewerPath(values.programPath));
  // Removes all three shortcuts so the next install's absence checks start clean.
  DeleteDesktopShortcut(ViewerPath(values.programPath));
  DeleteStartupShortcut(ViewerPath(values.programPath));
  DeleteStartMenuFolder();

  // One byte over the limit: the install still succeeds and writes the profile, but reports the
  // skipped shortcuts before its done message.
  values.programPath += "p";  // 247 bytes
  messages.messages.clear();
  EXPECT_EQ(InstallPackage(package, values, &progress).result, InstallResult::kInstalled);
  EXPECT_EQ(messages.Texts(),
            (std::vector<std::string>{kShortcutsSkippedText, LoadText(kIdsInstallDone)}));
  EXPECT_FALSE(PathExists(DesktopFolder() + "\\Panelrun.lnk"));
  EXPECT_FALSE(PathExists(StartupFolder() + "\\Panelrun.lnk"));
  EXPECT_FALSE(PathExists(StartMenuFolder() + kStartMenuFolderName));
  EXPECT_EQ(ReadHostProfile(host::kProgramPathKey), values.programPath);
}

TEST_F(InstallSequenceTest, PackageThatEndsEarlyRaisesAndStopsTheSequence) {
  // Three entries announced, none there.
  const std::string dir = ScratchDir("short");
  std::vector<uint8_t> bytes(152, 0);
  bytes[8] = 1;
  bytes[148] = 3;
  WriteBytes(dir + "\\" + host::kPackageFileName, bytes);
  SetCurrentDirectoryA(dir.c_str());
  InstallValues values;
  values.programPath = dir + "\\rt";
  values.projectPath = dir + "\\proj";

  // The archive error leaves InstallPackage as an exception, not as a result or a message, and
  // nothing reaches the profile.
  EXPECT_THROW(InstallPackage(package, values, &progress), ArchiveError);
  EXPECT_TRUE(messages.messages.empty());
  EXPECT_EQ(ReadHostProfile(host::kProgramPathKey), "");
}

// Keeps each logged step with whether it failed.
class RecordingSteps : public StepSink {
 public:
  // Prefixes failed steps with FAILED so a test can find them by a plain prefix match.
  void Step(bool failed, const std::string& text) override {
    lines.push_back((failed ? "FAILED " : "") + text);
  }
  std::vector<std::string> lines;
};

TEST_F(InstallSequenceTest, FailedDriverStepMakesTheInstallIncompleteAndIsLoggedAsFailed) {
  // A .sys entry that is no driver: restored, copied, its service created,
  // but it does not start.
  const std::string source = ScratchDir("notdriver");
  // A fixture with a .sys name that is not a driver, placed where a driver entry is packed from.
  CopyFixture("NotADriver.sys", source + "\\NotADriver.sys");
  const std::string packageDir = ScratchDir("notdriverPackage");
  WritePackage(packageDir + "\\" + host::kPackageFileName,
               {{"NotADriver.sys", "system32\\drivers", "", source}});
  SetCurrentDirectoryA(packageDir.c_str());
  InstallValues values;
  values.programPath = ScratchDir("notdriverTarget") + "\\rt";
  values.projectPath = "C:\\lumvex-tests\\notdriverTarget\\proj";
  values.desktopShortcut = values.startMenuShortcut = values.startupShortcut = false;
  RecordingSteps steps;
  // Routes step logging to steps until logging goes out of scope at the end of the test.
  ScopedStepSink logging(&steps);

  const InstallReport report = InstallPackage(package, values, &progress);

  EXPECT_EQ(report.result, InstallResult::kInstalled);
  EXPECT_EQ(report.EntriesRestored(), 1);
  EXPECT_EQ(report.failedSteps, 1);
  // One failed step keeps result at kInstalled but makes the report incomplete and the exit code
  // kExitFailed.
  EXPECT_FALSE(report.Complete());
  EXPECT_EQ(ExitCodeOf(report), kExitFailed);
  // The dialog sees the same messages as ever: the service's, then 104.
  EXPECT_EQ(messages.Texts(),
            (std::vector<std::string>{"Couldn't start service", LoadText(kIdsInstallDone)}));
  int failedLines = 0;
  // rfind with position 0 can match only at the start, so this counts lines that begin with the
  // text.
  for (const std::string& line : steps.lines)
    if (line.rfind("FAILED service NotADriver: Couldn't start service", 0) == 0) ++failedLines;
  // Exactly one such line; on failure all logged lines are printed.
  EXPECT_EQ(failedLines, 1) << testing::PrintToString(steps.lines);
  // Deletes the service this install created.
  RemoveServiceNow("NotADriver");
}

// The name is read from bytes 20 to 107 and ends at the first NUL, after byte 107 or at the end of
// the file; a missing, too short or unreadable file gives an empty name.
TEST(ReadProjectName, TakesBytes20To107UpToTheFirstNul) {
  const std::string dir = ScratchDir("index") + "\\";
  struct Case {
    const char* what;
    std::vector<uint8_t> file;  // empty: no file
    std::string name;
  } cases[] = {
      {"no file", {}, ""},
      {"shorter than the name's offset", std::vector<uint8_t>(12, 'x'), ""},
      {"name and NUL", ProjectIndex("Plant1", 108), "Plant1"},
      {"longer file", ProjectIndex("水厂", 5000), "水厂"},
      {"cut short inside the name",
       [] {
         auto b = ProjectIndex("Plant1", 108);
         // Keeps bytes 0 to 22, so only bytes 20 to 22 of the name remain: Pla.
         b.resize(23);
         return b;
       }(),
       "Pla"},
      {"name fills the record",
       [] {
         auto b = ProjectIndex(std::string(88, 'n'), 200);
         // Fills from byte 108 on with z; the expected name of exactly 88 bytes shows nothing past
         // 107 is read, even with no NUL.
         std::fill(b.begin() + 108, b.end(), uint8_t('z'));
         return b;
       }(),
       std::string(88, 'n')},
  };
  for (const Case& c : cases) {
    // Each case starts without the file, so the no file case really has none.
    DeleteFileA((dir + "ProjTable.dat").c_str());
    if (!c.file.empty()) WriteBytes(dir + "ProjTable.dat", c.file);
    EXPECT_EQ(ReadProjectName(dir), c.name) << c.what;
  }

  // A file that another program holds open for writing cannot be read.
  WriteBytes(dir + "ProjTable.dat", ProjectIndex("Plant1", 108));
  // Opens for writing and shares only reading, the way another program might hold the file.
  HANDLE writer = CreateFileA((dir + "ProjTable.dat").c_str(), GENERIC_WRITE, FILE_SHARE_READ,
                              nullptr, OPEN_EXISTING, 0, nullptr);
  EXPECT_EQ(ReadProjectName(dir), "");
  CloseHandle(writer);
}

TEST_F(InstallSequenceTest, UninstallRefusesDangerousPathsAndDeletesNothing) {
  const std::string safe = ScratchDir("safe");
  WriteText(safe + "\\keep.txt", "keep");
  HKEY key;
  RegCreateKeyExA(HKEY_CLASSES_ROOT, host::kHostClassKey, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr,
                  &key, nullptr);
  RegCloseKey(key);
  SetCurrentDirectoryA("C:\\");

  const std::string windows = WindowsDirectory(), system = SystemDirectory();
  // Blank input, drive roots, the Windows and system directories and a share root, spelled in
  // upper case, with forward slashes, a trailing backslash or .. segments; each must be refused.
  const std::string dangerous[] = {
      "",
      "   ",
      "C:\\",
      "C:",
      "c:/",
      "\\",
      ".",
      windows,
      system,
      system + "\\",
      "C:\\WINDOWS\\SYSTEM32",
      windows + "\\system32\\..",
      "\\\\server\\share",
      "C:\\lumvex-tests\\..",
  };
  // Alternates the side each path is passed on, so both the program and the project argument are
  // shown to be checked.
  bool programSide = true;
  for (const std::string& path : dangerous) {
    messages.messages.clear();
    progress.positions.clear();
    const bool done = !(programSide ? UninstallPackage(package, path, safe, &progress)
                                    : UninstallPackage(package, safe, path, &progress))
                           .refused;
    EXPECT_FALSE(done) << "\"" << path << "\"";
    // Exactly one message, and it is not the done text.
    ASSERT_EQ(messages.messages.size(), 1u) << "\"" << path << "\"";
    EXPECT_NE(messages.messages[0].text, kUninstallDoneText);
    EXPECT_TRUE(progress.positions.empty()) << "\"" << path << "\"";
    programSide = !programSide;
  }
  // Nothing was deleted: the safe directory's file, the host class key and a system file are all
  // still there.
  EXPECT_TRUE(PathExists(safe + "\\keep.txt"));
  EXPECT_TRUE(ClassesKeyExists(host::kHostClassKey));
  EXPECT_TRUE(PathExists(system + "\\kernel32.dll"));

  // Below the system directory, or beside it, is not refused.
  for (const std::string& path : {system + "\\drivers\\lumvex", windows + "x", safe})
    EXPECT_FALSE(IsProtectedDirectory(path)) << path;
}

TEST_F(InstallSequenceTest, UninstallOfNothingStillCompletesAndLongProgramPathEndsSilently) {
  const std::string base = ScratchDir("nothing");
  EXPECT_TRUE(UninstallPackage(package, base + "\\rt", base + "\\proj", &progress).Complete());
  EXPECT_EQ(messages.Texts(), std::vector<std::string>{kUninstallDoneText});
  // Even with nothing to remove, the uninstall shows its done message and the same three
  // positions.
  EXPECT_EQ(progress.positions, (std::vector<int>{0, 2, 5}));

  // 247 bytes: the trees and the class key go, the shortcuts stay, and the
  // uninstall ends without its message.
  const std::string longProgram = base + "\\" + std::string(246 - base.size(), 'p');
  ASSERT_EQ(longProgram.size(), 247u);
  CreateDirectoryA(longProgram.c_str(), nullptr);
  WriteText(longProgram + "\\x.txt", "x");
  CreateDirectoryA((base + "\\proj").c_str(), nullptr);
  HKEY key;
  RegCreateKeyExA(HKEY_CLASSES_ROOT, host::kHostClassKey, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr,
                  &key, nullptr);
  RegCloseKey(key);
  // A desktop shortcut that must survive, since the long program path skips shortcut removal.
  CreateDesktopShortcut("C:\\Lumvex\\Panelrun.exe");
  messages.messages.clear();

  EXPECT_TRUE(UninstallPackage(package, longProgram, base + "\\proj", &progress).Complete());

  EXPECT_TRUE(messages.messages.empty());
  EXPECT_FALSE(PathExists(longProgram));
  EXPECT_FALSE(PathExists(base + "\\proj"));
  EXPECT_FALSE(ClassesKeyExists(host::kHostClassKey));
  EXPECT_TRUE(PathExists(DesktopFolder() + "\\Panelrun.lnk"));
}

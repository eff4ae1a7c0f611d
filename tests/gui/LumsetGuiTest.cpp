// Lumset.exe as a person uses it on a clean target machine: the program runs
// in its own process and this test works its windows through the GUI driver.
// The prepare step has put a package made by `lvp pack` on a sample
// engineering machine into C:\Setup beside Lumset.exe, and that machine's
// trees into C:\Source.
#include <gtest/gtest.h>

#include <windows.h>

#include <commctrl.h>

#include <thread>

#include "app/ChooserDialog.h"
#include "resources/ResourceIds.h"
#include "host/HostNames.h"
#include "host/HostRuntime.h"
#include "install/DriverServices.h"
#include "install/InstallReport.h"
#include "install/InstallerCommandLine.h"
#include "install/InstallSequence.h"
#include "install/ServiceControl.h"
#include "install/Shortcuts.h"
#include "install/Uninstall.h"
#include "package/PackageRecord.h"
#include "tools/guidriver/GuiDriver.h"
#include "tests/install/InstallTestSupport.h"
#include "tests/install/SampleTargetChecks.h"
#include "tests/support/TestSupport.h"
#include "win/AnsiText.h"
#include "win/Archive.h"
#include "win/DataExchange.h"
#include "win/File.h"
#include "win/StringTable.h"

namespace {

using testing_support::PathExists;
using testing_support::ReadBytes;

constexpr char kChooserTitle[] = "Lumvex";
constexpr char kAboutTitle[] = "关于 Lumvex";
constexpr char kInstallTitle[] = "安装运行包";
constexpr char kPackagerTitle[] = "创建运行包";
constexpr char kSetup[] = "C:\\Setup";

std::string InstallerIn(const std::string& directory) {
  return directory + "\\" + host::kInstallerProgram;
}

bool IsChecked(HWND dialog, int id) {
  return SendMessageA(GetDlgItem(dialog, id), BM_GETCHECK, 0, 0) == BST_CHECKED;
}

int BarPosition(HWND dialog) {
  return int(SendMessageA(GetDlgItem(dialog, IDC_PROGRESS), PBM_GETPOS, 0, 0));
}
int BarUpper(HWND dialog) {
  return int(SendMessageA(GetDlgItem(dialog, IDC_PROGRESS), PBM_GETRANGE, FALSE, 0));
}

class LumsetGui : public testing::Test {
 protected:
  void SetUp() override { testing_support::ClearHostRuntime(); }

  // Starts Lumset.exe of directory, there, as a double click would, and
  // waits for the chooser.
  HWND StartChooserIn(const std::string& directory) {
    if (!PathExists(InstallerIn(directory))) {
      EXPECT_TRUE(CopyFileA(InstallerIn(kSetup).c_str(), InstallerIn(directory).c_str(), TRUE));
    }
    EXPECT_TRUE(program.Start(InstallerIn(directory), directory));
    HWND chooser = gui::WaitForDialog(program.pid(), kChooserTitle);
    EXPECT_NE(chooser, nullptr) << gui::DescribeWindows(program.pid());
    return chooser;
  }

  // "运行安装包": the install dialog opens in the chooser's place.
  HWND OpenInstallDialogIn(const std::string& directory) {
    HWND chooser = StartChooserIn(directory);
    if (!chooser) return nullptr;
    gui::Press(chooser, IDC_RUN_PACKAGE);
    HWND dialog = gui::WaitForDialog(program.pid(), kInstallTitle);
    EXPECT_NE(dialog, nullptr) << gui::DescribeWindows(program.pid());
    EXPECT_FALSE(IsWindowVisible(chooser)) << "the chooser gives way to the install dialog";
    return dialog;
  }

  // The next message box, captioned with the installer's name: its text;
  // then OK is pressed.
  std::string Answer(const char* picture = nullptr) {
    gui::MessageBoxSeen box = gui::WaitForMessageBox(program.pid());
    EXPECT_NE(box.window, nullptr) << "no message box came\n"
                                   << gui::DescribeWindows(program.pid());
    if (!box.window) return "(none)";
    EXPECT_EQ(box.caption, "Lumset");
    if (picture) gui::Screenshot(picture);
    gui::Dismiss(box);
    return box.text;
  }

  void ExpectEnds() {
    DWORD code = 1;
    EXPECT_TRUE(program.WaitForExit(gui::kTimeoutMs, &code)) << "the program did not end\n"
                                                             << gui::DescribeWindows(program.pid());
    EXPECT_EQ(code, 0u);
  }

  // The program ends with no message box on the way.
  void ExpectEndsWithoutMessage() {
    const ULONGLONG deadline = GetTickCount64() + gui::kTimeoutMs;
    while (program.IsRunning() && GetTickCount64() < deadline) {
      gui::MessageBoxSeen box = gui::WaitForMessageBox(program.pid(), 100);
      if (!box.window) continue;
      ADD_FAILURE() << "a message came: " << box.caption << ": " << box.text;
      gui::Dismiss(box);
    }
    ExpectEnds();
  }

  gui::Program program;
};

// The chooser's set-up, seen from inside the process (Wine gives another
// process neither its menus nor its icons): the About entry of the system
// menu, and the icon it answers with while dragged.
TEST_F(LumsetGui, ChooserHasAboutEntryInSystemMenuAndAnswersWithItsIcon) {
  ChooserDialog chooser;
  std::string label;
  HICON windowIcon = nullptr, dragIcon = nullptr;
  std::thread person([&] {
    HWND window = gui::WaitForDialog(GetCurrentProcessId(), kChooserTitle);
    if (!window) return;
    char text[128] = {};
    GetMenuStringA(GetSystemMenu(window, FALSE), IDM_ABOUTBOX, text, sizeof text, MF_BYCOMMAND);
    label = text;
    windowIcon = HICON(SendMessageA(window, WM_GETICON, ICON_BIG, 0));
    dragIcon = HICON(SendMessageA(window, WM_QUERYDRAGICON, 0, 0));
    PostMessageA(window, WM_COMMAND, IDCANCEL, 0);
  });
  EXPECT_EQ(chooser.DoModal(), IDCANCEL);
  person.join();
  EXPECT_EQ(label, LoadText(kIdsAbout));
  EXPECT_NE(windowIcon, nullptr);
  EXPECT_EQ(dragIcon, windowIcon);
  EXPECT_EQ(dragIcon, chooser.icon);
}

TEST_F(LumsetGui, AboutFromSystemMenuShowsOverTheChooserWhichStaysUntilEsc) {
  HWND chooser = StartChooserIn(kSetup);
  ASSERT_NE(chooser, nullptr);
  EXPECT_EQ(gui::ItemText(chooser, IDC_MAKE_PACKAGE), "制作安装包");
  EXPECT_EQ(gui::ItemText(chooser, IDC_RUN_PACKAGE), "运行安装包");
  gui::Screenshot("lumset-dialog102-chooser");

  // Alt+Space opens the system menu; the About entry is its last: Up, Enter.
  PostMessageA(chooser, WM_SYSCOMMAND, SC_KEYMENU, ' ');
  HWND menu = gui::WaitFor([&]() -> HWND {
    for (HWND w = FindWindowExA(nullptr, nullptr, "#32768", nullptr); w;
         w = FindWindowExA(nullptr, w, "#32768", nullptr)) {
      DWORD pid = 0;
      GetWindowThreadProcessId(w, &pid);
      if (pid == program.pid() && IsWindowVisible(w)) return w;
    }
    return nullptr;
  });
  ASSERT_NE(menu, nullptr) << "the system menu did not open\n"
                           << gui::DescribeWindows(program.pid());
  PostMessageA(menu, WM_KEYDOWN, VK_UP, 0);
  PostMessageA(menu, WM_KEYDOWN, VK_RETURN, 0);
  HWND about = gui::WaitForDialog(program.pid(), kAboutTitle);
  ASSERT_NE(about, nullptr) << gui::DescribeWindows(program.pid());
  EXPECT_EQ(GetWindow(about, GW_OWNER), chooser);
  EXPECT_FALSE(IsWindowEnabled(chooser)) << "the About box is modal over the chooser";
  EXPECT_EQ(gui::ItemText(about, IDOK), "确定");
  gui::Screenshot("lumset-dialog100-about");
  gui::Press(about, IDOK);
  ASSERT_TRUE(gui::WaitUntilGone(about));
  EXPECT_TRUE(IsWindowVisible(chooser));
  EXPECT_TRUE(gui::WaitUntil([&] { return IsWindowEnabled(chooser) != FALSE; }));

  // Other system commands keep their usual meaning: minimising and
  // restoring leave the chooser open.
  PostMessageA(chooser, WM_SYSCOMMAND, SC_MINIMIZE, 0);
  EXPECT_TRUE(gui::WaitUntil([&] { return IsIconic(chooser) != FALSE; }));
  PostMessageA(chooser, WM_SYSCOMMAND, SC_RESTORE, 0);
  EXPECT_TRUE(gui::WaitUntil([&] { return IsIconic(chooser) == FALSE; }));
  EXPECT_EQ(gui::FindDialog(program.pid(), kAboutTitle), nullptr);

  // Esc, on whichever button has the focus.
  PostMessageA(GetDlgItem(chooser, IDC_MAKE_PACKAGE), WM_KEYDOWN, VK_ESCAPE, 0);
  ExpectEnds();
}

TEST_F(LumsetGui, EachButtonEndsTheChooserAndRunsItsDialogInItsPlace) {
  struct Case {
    int button;
    const char* title;
    std::string firstMessage;  // shown while the dialog opens
  };
  const Case cases[] = {
      // No package list file beside the installer.
      {IDC_MAKE_PACKAGE, kPackagerTitle, FormatText(kIdsListLoadFailed, host::kListFileName)},
      {IDC_RUN_PACKAGE, kInstallTitle, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.title);
    HWND chooser = StartChooserIn(kSetup);
    ASSERT_NE(chooser, nullptr);
    gui::Press(chooser, c.button);
    if (!c.firstMessage.empty()) {
      EXPECT_EQ(Answer(), c.firstMessage);
    }
    HWND dialog = gui::WaitForDialog(program.pid(), c.title);
    ASSERT_NE(dialog, nullptr) << gui::DescribeWindows(program.pid());
    EXPECT_FALSE(IsWindowVisible(chooser));
    PostMessageA(dialog, WM_COMMAND, IDCANCEL, 0);
    ExpectEnds();
    EXPECT_FALSE(IsWindow(chooser)) << "the chooser is not shown again";
  }
}

// With arguments but without /S the installer shows its messages: the
// usage for /?, the fault and the usage for a command line it cannot take;
// no dialog opens and the exit code says what came of it.
TEST_F(LumsetGui, UsageAndInvalidCommandLineAreShownInMessageBoxes) {
  const struct {
    const char* arguments;
    std::string text;
    DWORD exitCode;
  } cases[] = {
      {"/?", kInstallerUsageText, kExitInstalled},
      {"/program=C:\\x /project=C:\\y /quiet",
       std::string("unknown switch \"/quiet\"\n\n") + kInstallerUsageText, kExitBadCommandLine},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.arguments);
    ASSERT_TRUE(program.Start(InstallerIn(kSetup), kSetup, c.arguments));
    EXPECT_EQ(Answer(), c.text);
    DWORD code = 0;
    EXPECT_TRUE(program.WaitForExit(gui::kTimeoutMs, &code));
    EXPECT_EQ(code, c.exitCode);
    EXPECT_EQ(gui::FindDialog(program.pid(), kChooserTitle), nullptr);
  }
  EXPECT_FALSE(PathExists("C:\\x"));
}

TEST_F(LumsetGui, RefusalsShowOnlyTheirMessageAndCloseTheDialog) {
  CreateDirectoryA("C:\\NoPackage", nullptr);
  CreateDirectoryA("C:\\DirPackage", nullptr);
  CreateDirectoryA("C:\\DirPackage\\Lumvex.lvp", nullptr);
  struct Case {
    const char* name;
    const char* directory;
    const char* hostRoot;
    std::string message;
  };
  const Case cases[] = {
      {"host runtime installed", kSetup, "D:\\Corvane", LoadText(kIdsHostInstalled)},
      {"no package", "C:\\NoPackage", "", LoadText(kIdsNoPackageFile)},
      {"package is a directory", "C:\\DirPackage", "",
       FormatText(kIdsOpenFailed, host::kPackageFileName)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    testing_support::SetHostProgramRoot(c.hostRoot);
    HWND dialog = OpenInstallDialogIn(c.directory);
    ASSERT_NE(dialog, nullptr);
    gui::Press(dialog, IDOK);
    EXPECT_EQ(Answer(), c.message);
    ExpectEnds();
    EXPECT_FALSE(PathExists("C:\\Lumvex")) << "nothing installed";
    EXPECT_EQ(ReadHostProfile(host::kProgramPathKey), "");
    EXPECT_EQ(ReadHostProfile(host::kApplicationDirectoryKey), "");
  }
  testing_support::SetHostProgramRoot("");
}

// A path longer than 256 characters (pasted, as typing stops there) is
// refused by either button before anything is done; the dialog stays.
TEST_F(LumsetGui, PathsLongerThan256CharactersAreRefusedByBothButtons) {
  const std::string longPath = "C:\\" + std::string(254, 'x');  // 257 characters
  struct Case {
    int button;
    int edit;
  };
  const Case cases[] = {{IDOK, IDC_PROGRAM_PATH}, {IDC_UNINSTALL, IDC_PROJECT_PATH}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.button);
    HWND dialog = OpenInstallDialogIn(kSetup);
    ASSERT_NE(dialog, nullptr);
    gui::Type(dialog, c.edit, longPath);
    gui::Press(dialog, c.button);
    EXPECT_EQ(Answer(), TooLongText(256));
    EXPECT_TRUE(IsWindowVisible(dialog));
    EXPECT_EQ(BarPosition(dialog), 0);
    // Nothing follows: Cancel, taken once the button's work is done, ends the
    // program without another message.
    PostMessageA(dialog, WM_COMMAND, IDCANCEL, 0);
    ExpectEndsWithoutMessage();
    EXPECT_EQ(ReadHostProfile(host::kProgramPathKey), "");
  }
}

TEST_F(LumsetGui, InstallsThePackageAndUninstallRemovesIt) {
  using namespace install_test;
  const std::string programPath = "C:\\Target\\Corvane Runtime";
  const std::string projectPath = "C:\\Target\\工程";
  const std::vector<PackageRecord> records =
      install_test::ReadRecords(std::string(kSetup) + "\\" + host::kPackageFileName);
  ASSERT_FALSE(records.empty());
  const int n = int(records.size());

  HWND dialog = OpenInstallDialogIn(kSetup);
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(gui::ItemText(dialog, IDC_PROGRAM_PATH), "C:\\Lumvex");
  EXPECT_EQ(gui::ItemText(dialog, IDC_PROJECT_PATH), "C:\\LumvexProject");
  for (int box : {IDC_DESKTOP_SHORTCUT, IDC_START_MENU_SHORTCUT, IDC_STARTUP_SHORTCUT})
    EXPECT_TRUE(IsChecked(dialog, box)) << box;
  gui::Type(dialog, IDC_PROGRAM_PATH, programPath);
  gui::Type(dialog, IDC_PROJECT_PATH, projectPath);
  // No shortcut in the Startup folder this time.
  gui::Press(dialog, IDC_STARTUP_SHORTCUT);
  ASSERT_TRUE(gui::WaitUntil([&] { return !IsChecked(dialog, IDC_STARTUP_SHORTCUT); }));
  gui::Screenshot("lumset-dialog129-install-package");

  gui::Press(dialog, IDOK);
  gui::MessageBoxSeen done = gui::WaitForMessageBox(program.pid(), 120000);
  ASSERT_NE(done.window, nullptr) << gui::DescribeWindows(program.pid());
  EXPECT_EQ(done.caption, "Lumset");
  EXPECT_EQ(done.text, LoadText(kIdsInstallDone));
  EXPECT_EQ(BarUpper(dialog), 2 * n);
  EXPECT_EQ(BarPosition(dialog), 2 * n) << "the bar ends full";
  gui::Screenshot("lumset-message104-install-done");
  gui::Dismiss(done);
  ExpectEnds();

  // Every file as it lay on the engineering machine, and the profile keys,
  // services, kernel driver and COM registrations.
  EXPECT_EQ(ExpectEntriesAsOnSource(records, programPath, projectPath), n);
  EXPECT_TRUE(testing_support::StatusOf(projectPath + "\\readonly.cfg").attributes &
              FILE_ATTRIBUTE_READONLY);
  ExpectRuntimeRegistered(programPath, projectPath);

  // The two shortcuts that stayed ticked, to the viewer.
  const std::string viewer = programPath + "\\" + host::kViewerProgram;
  const std::string desktopLink = DesktopFolder() + "\\Panelrun.lnk";
  const std::string startMenuLink = StartMenuFolder() + kStartMenuFolderName + "\\Panelrun.lnk";
  const std::string startupLink = StartupFolder() + "\\Panelrun.lnk";
  {
    ComScope com;
    EXPECT_EQ(LoadLink(desktopLink).target, viewer);
    EXPECT_EQ(LoadLink(startMenuLink).target, viewer);
  }
  EXPECT_FALSE(PathExists(startupLink));

  // Opened again, the dialog offers the paths of this install; "卸载"
  // removes both trees, the host's class key and the shortcuts, and the
  // dialog stays open.
  HKEY key;
  ASSERT_EQ(RegCreateKeyExA(HKEY_CLASSES_ROOT,
                            (std::string(host::kHostClassKey) + "\\InprocServer32").c_str(), 0,
                            nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr),
            ERROR_SUCCESS);
  RegCloseKey(key);
  testing_support::WriteText(StartupFolder() + "\\Panelrun.lnk", "left from an earlier install");

  dialog = OpenInstallDialogIn(kSetup);
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(gui::ItemText(dialog, IDC_PROGRAM_PATH), programPath);
  EXPECT_EQ(gui::ItemText(dialog, IDC_PROJECT_PATH), projectPath);
  gui::Press(dialog, IDC_UNINSTALL);
  EXPECT_EQ(Answer("lumset-uninstall-done"), kUninstallDoneText);
  EXPECT_TRUE(IsWindowVisible(dialog)) << "the dialog stays open";
  EXPECT_EQ(BarUpper(dialog), 5);
  EXPECT_EQ(BarPosition(dialog), 5);
  EXPECT_EQ(gui::ItemText(dialog, IDC_PROGRAM_PATH), programPath);

  EXPECT_FALSE(PathExists(programPath));
  // Read-only files are passed over by the tree deletion, as on Windows:
  // the project's one read-only file stays, and with it its directory.
  EXPECT_EQ(FilesBelow(projectPath), std::vector<std::string>{"readonly.cfg"});
  EXPECT_FALSE(ClassesKeyExists(host::kHostClassKey));
  EXPECT_FALSE(PathExists(desktopLink));
  EXPECT_FALSE(PathExists(startupLink));
  EXPECT_FALSE(PathExists(StartMenuFolder() + kStartMenuFolderName));
  EXPECT_EQ(ReadHostProfile(host::kProgramPathKey), programPath) << "the profile keys stay";

  PostMessageA(dialog, WM_COMMAND, IDCANCEL, 0);
  ExpectEnds();
}

}  // namespace

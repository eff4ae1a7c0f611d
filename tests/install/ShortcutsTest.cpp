// Shortcuts written with the shell's link object and read back with it.
#include <windows.h>

#include <gtest/gtest.h>

#include "install/Shortcuts.h"
#include "tests/install/InstallTestSupport.h"
#include "tests/support/TestSupport.h"
#include "win/CodePage.h"

using namespace install_test;
using testing_support::PathExists;

namespace {

const char kViewer[] = "C:\\Lumvex\\Panelrun.exe";

class ShortcutsTest : public testing::Test {
 protected:
  void SetUp() override {
    DeleteStartMenuFolder();
    DeleteDesktopShortcut(kViewer);
    DeleteStartupShortcut(kViewer);
  }
  std::string ProgramFolder() { return StartMenuFolder() + kStartMenuFolderName; }

  ComScope com;
};

}  // namespace

// The expected names show that only the target's file-name part is used, that every lower-case
// "exe" in it becomes "lnk", that "EXE" is left as it is, and that a target with no backslash
// gives an empty name.
TEST(LinkName, ReplacesEveryExeInTheTargetsFileName) {
  struct Case {
    const char* target;
    const char* link;
  } cases[] = {
      {"C:\\Lumvex\\Panelrun.exe", "Panelrun.lnk"},
      {"C:\\Lumvex\\myexe.exe", "mylnk.lnk"},
      {"C:\\exe\\Viewer.EXE", "Viewer.EXE"},  // with case; directory not used
      {"Panelrun.exe", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(LinkName(c.target), c.link) << c.target;
}

// The desktop link is expected to carry hot key 0x0751, and the startup and start-menu links
// 0x0759. The links are then removed and removed a second time, so deletion is checked both with
// the files present and with them gone.
TEST_F(ShortcutsTest, CreatesThreeShortcutsWithTargetAndHotKeys) {
  CreateDesktopShortcut(kViewer);
  CreateStartupShortcut(kViewer);
  CreateStartMenuShortcut(kViewer);

  struct Expected {
    std::string path;
    unsigned short hotKey;
  } expected[] = {
      {DesktopFolder() + "\\Panelrun.lnk", 0x0751},
      {StartupFolder() + "\\Panelrun.lnk", 0x0759},
      {ProgramFolder() + "\\Panelrun.lnk", 0x0759},
  };
  for (const Expected& e : expected) {
    LinkFacts link = LoadLink(e.path);
    ASSERT_TRUE(link.loaded) << e.path;
    EXPECT_STREQ(link.target.c_str(), kViewer) << e.path;
    EXPECT_EQ(link.hotKey, e.hotKey) << e.path;
  }

  DeleteDesktopShortcut(kViewer);
  DeleteStartupShortcut(kViewer);
  DeleteStartMenuFolder();
  for (const Expected& e : expected) EXPECT_FALSE(PathExists(e.path)) << e.path;
  // DeleteStartMenuFolder removes the program folder itself, not just the link inside it.
  EXPECT_FALSE(PathExists(ProgramFolder()));

  // Deleting what is not there passes quietly.
  DeleteDesktopShortcut(kViewer);
  DeleteStartupShortcut(kViewer);
  DeleteStartMenuFolder();
}

// With "myexe.exe", both occurrences of "exe" are replaced, giving "mylnk.lnk" on the desktop.
TEST_F(ShortcutsTest, LinkNameReplacesEveryExe) {
  CreateDesktopShortcut("C:\\Lumvex\\myexe.exe");
  EXPECT_TRUE(LoadLink(DesktopFolder() + "\\mylnk.lnk").loaded);
  DeleteDesktopShortcut("C:\\Lumvex\\myexe.exe");
  EXPECT_FALSE(PathExists(DesktopFolder() + "\\mylnk.lnk"));
}

// Both a plain text file standing where the link goes and a link to an older target are replaced
// by the new link.
TEST_F(ShortcutsTest, ExistingDesktopAndStartupShortcutsAreOverwritten) {
  testing_support::WriteText(DesktopFolder() + "\\Panelrun.lnk", "not a link");
  CreateDesktopShortcut("C:\\Old\\Panelrun.exe");
  CreateStartupShortcut("C:\\Old\\Panelrun.exe");
  CreateDesktopShortcut(kViewer);
  CreateStartupShortcut(kViewer);
  EXPECT_EQ(LoadLink(DesktopFolder() + "\\Panelrun.lnk").target, kViewer);
  EXPECT_EQ(LoadLink(StartupFolder() + "\\Panelrun.lnk").target, kViewer);
}

// When the program folder already exists, CreateStartMenuShortcut writes nothing into it. Only
// after DeleteStartMenuFolder has removed the folder, user subfolders included, does a later call
// make the link.
TEST_F(ShortcutsTest, ExistingProgramFolderGetsNoShortcutUntilDeleted) {
  // The folder's name is GBK in the program; the system sees these characters.
  EXPECT_EQ(AnsiToWide(kStartMenuFolderName), u"\\Corvane运行系统");
  ASSERT_TRUE(CreateDirectoryA(ProgramFolder().c_str(), nullptr));
  CreateStartMenuShortcut(kViewer);
  EXPECT_FALSE(PathExists(ProgramFolder() + "\\Panelrun.lnk"));

  // The whole folder goes, with what the user put in it.
  CreateDirectoryA((ProgramFolder() + "\\Notes").c_str(), nullptr);
  testing_support::WriteText(ProgramFolder() + "\\Notes\\mine.txt", "mine");
  DeleteStartMenuFolder();
  EXPECT_FALSE(PathExists(ProgramFolder()));

  CreateStartMenuShortcut(kViewer);
  EXPECT_EQ(LoadLink(ProgramFolder() + "\\Panelrun.lnk").target, kViewer);
}

// The link name has as many bytes as the target's name, since ".exe" and ".lnk" are the same
// length. For a 30-byte desktop path, nameRoom is 228: "fits" gives a 228-byte name and a 259-byte
// path plus its NUL. "tooLong" is one byte more.
TEST_F(ShortcutsTest, LinkPathThatWouldNotFitIsNotWritten) {
  // Desktop folder + "\\" + link name + NUL must fit in 260 bytes.
  const std::string desktop = DesktopFolder();
  const size_t nameRoom = 260 - desktop.size() - 2;
  const std::string fits = "C:\\L\\" + std::string(nameRoom - 4, 'p') + ".exe";
  const std::string tooLong = "C:\\L\\" + std::string(nameRoom - 3, 'p') + ".exe";
  CreateDesktopShortcut(tooLong);
  EXPECT_FALSE(PathExists(desktop + "\\" + LinkName(tooLong)));
  CreateDesktopShortcut(fits);
  EXPECT_TRUE(PathExists(desktop + "\\" + LinkName(fits)));
  DeleteDesktopShortcut(fits);
  EXPECT_FALSE(PathExists(desktop + "\\" + LinkName(fits)));
}

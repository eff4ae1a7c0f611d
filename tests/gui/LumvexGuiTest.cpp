// Lumvex.exe as a person uses it, in a Wine prefix set up as an engineering
// machine: the program runs in its own process and this test works its
// windows through the GUI driver.
#include <gtest/gtest.h>

#include <windows.h>

#include <commctrl.h>

#include <thread>

#include "resources/ResourceIds.h"
#include "host/HostNames.h"
#include "package/FileSystem.h"
#include "package/PackageRecord.h"
#include "tools/guidriver/GuiDriver.h"
#include "tests/support/PackageFixture.h"
#include "tests/support/TestSupport.h"
#include "win/Archive.h"
#include "win/Dialog.h"
#include "win/File.h"
#include "win/StringTable.h"

namespace {

using testing_support::PathExists;
using testing_support::WriteText;

// Caption that gui::WaitForDialog matches to find the packager's main dialog; StartIn and the
// first test both wait on it within the program's process.
constexpr char kPackagerTitle[] = "创建运行包";
// Caption by which the dialog opened through IDC_ADVANCED is found; every test that opens that
// dialog waits on this title.
constexpr char kExtraFilesTitle[] = "Dialog";
// SetUpTestSuite copies the built program here and writes Lumset.exe beside it, so the running
// packager finds its installer in its own directory.
constexpr char kProgramDir[] = "C:\\Lumvex";
constexpr char kEngineering[] = "C:\\Engineering";
// Written as the contents of Lumset.exe; the generate test compares the copied installer against
// these bytes, dropping the array's trailing NUL with sizeof minus one.
constexpr char kInstallerBytes[] = "the installer program";

std::string ProgramPath() { return std::string(kProgramDir) + "\\Lumvex.exe"; }

// The built program, through drive Z: (the Linux root).
std::string BuiltProgram() {
  // Prefixes Z: and turns each slash into a backslash; for example /build/Lumvex.exe becomes
  // Z:\build\Lumvex.exe.
  std::string path = std::string("Z:") + LUMVEX_EXE_UNIX;
  for (char& c : path)
    if (c == '/') c = '\\';
  return path;
}

// The list file format: a 148-byte header, a count, three strings per item.
void WriteListFile(const std::string& path, const std::vector<std::vector<std::string>>& items) {
  File file;
  file.OpenOrThrow(path, File::modeCreate | File::modeWrite);
  Archive archive(file, Archive::kStore);
  HeaderBlock header = MakeHeaderBlock();
  archive.Write(header.data(), header.size());
  // The count written is items.size(), not the number of strings, so each inner vector should hold
  // exactly three strings; the one call below passes {"Panelrun.exe", "corvane", ""}.
  archive.WriteDword(uint32_t(items.size()));
  for (const auto& item : items)
    for (const auto& text : item) archive.WriteString(text);
  archive.Close();
}

// SetUpTestSuite runs once for all tests, so the files it makes are shared; each test gets its own
// program member and writes into its own output directory.
class LumvexGui : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    // The packager, with an installer beside it to copy into each package.
    CreateDirectoryA(kProgramDir, nullptr);
    // FALSE lets the copy overwrite an earlier one, so a rerun in the same prefix takes the
    // freshly built program; on failure the message shows the source path.
    ASSERT_TRUE(CopyFileA(BuiltProgram().c_str(), ProgramPath().c_str(), FALSE)) << BuiltProgram();
    WriteText(std::string(kProgramDir) + "\\Lumset.exe", kInstallerBytes);
    // The sample machine comes from scripts/sample-machine.sh when the
    // prepare step could run it; else a small one of our own.
    if (!PathExists(std::string(kEngineering) + "\\" + host::kListFileName)) {
      // Built only when no list file exists yet, so a machine already prepared by the script is
      // kept; here the host root holds Atl.dll, which the generate test expects as the first
      // package record.
      CreateDirectoryA("C:\\Corvane", nullptr);
      WriteText("C:\\Corvane\\Atl.dll", "atl");
      WriteText("C:\\Corvane\\Panelrun.exe", "viewer");
      CreateDirectoryA("C:\\CorvaneProjects", nullptr);
      CreateDirectoryA("C:\\CorvaneProjects\\Plant1", nullptr);
      WriteText("C:\\CorvaneProjects\\Plant1\\Main.pic", "picture");
      testing_support::SetHostProgramRoot("C:\\Corvane");
      // The application directory is stored with its trailing backslash exactly as given.
      testing_support::SetHostProfile(host::kApplicationDirectoryKey,
                                      "C:\\CorvaneProjects\\Plant1\\");
      CreateDirectoryA(kEngineering, nullptr);
      WriteListFile(std::string(kEngineering) + "\\" + host::kListFileName,
                    {{"Panelrun.exe", "corvane", ""}});
    }
    // Files a person adds by hand.
    CreateDirectoryA("C:\\lumvex-gui", nullptr);
    CreateDirectoryA("C:\\lumvex-gui\\extra", nullptr);
    WriteText("C:\\lumvex-gui\\extra\\a.txt", "a");
    WriteText("C:\\lumvex-gui\\extra\\b.txt", "b");
    CreateDirectoryA("C:\\lumvex-gui\\extra\\tree", nullptr);
    CreateDirectoryA("C:\\lumvex-gui\\extra\\tree\\sub", nullptr);
    WriteText("C:\\lumvex-gui\\extra\\tree\\one.txt", "1");
    WriteText("C:\\lumvex-gui\\extra\\tree\\sub\\two.txt", "2");
    // Holds no list file, so the first test starts the program here to make the list load fail.
    CreateDirectoryA("C:\\lumvex-gui\\empty", nullptr);
  }

  // Starts the packager in directory and waits for its main dialog.
  HWND StartIn(const std::string& directory) {
    // EXPECT rather than ASSERT because gtest's ASSERT macros only work in functions returning
    // void; each caller checks the returned window for null instead.
    EXPECT_TRUE(program.Start(ProgramPath(), directory));
    return gui::WaitForDialog(program.pid(), kPackagerTitle);
  }

  // The next message box: its caption and text; then OK is pressed.
  std::string Answer() {
    gui::MessageBoxSeen box = gui::WaitForMessageBox(program.pid());
    EXPECT_NE(box.window, nullptr) << "no message box came";
    // Returns a placeholder so that the caller's EXPECT_EQ fails with a readable value when no box
    // came.
    if (!box.window) return "(none)";
    EXPECT_EQ(box.caption, "Lumvex");
    // Dismissed before returning so the program can go on to its next step; the text was already
    // copied into box.
    gui::Dismiss(box);
    return box.text;
  }

  void ExpectEnds() {
    // Starts at 1 so that a wait which never fills in the exit code still fails the check for 0.
    DWORD code = 1;
    EXPECT_TRUE(program.WaitForExit(gui::kTimeoutMs, &code)) << "the program did not end";
    EXPECT_EQ(code, 0u);
  }

  gui::Program program;
};

TEST_F(LumvexGui, WithoutListFileSaysSoThenRefusesToGenerateAndEnds) {
  // Started without StartIn because a message box comes before the main dialog appears.
  ASSERT_TRUE(program.Start(ProgramPath(), "C:\\lumvex-gui\\empty"));
  EXPECT_EQ(Answer(), FormatText(kIdsListLoadFailed, host::kListFileName));
  HWND dialog = gui::WaitForDialog(program.pid(), kPackagerTitle);
  ASSERT_NE(dialog, nullptr) << gui::DescribeWindows(program.pid());
  EXPECT_EQ(gui::ItemText(dialog, IDC_OUTPUT_PATH), "C:\\project");
  gui::Press(dialog, IDOK);
  // With no list loaded, OK gives the generate-failed box, the program then exits with code 0, and
  // nothing is written to the default path.
  EXPECT_EQ(Answer(), LoadText(kIdsGenerateFailed));
  ExpectEnds();
  EXPECT_FALSE(PathExists("C:\\project\\Lumvex.lvp"));
}

TEST_F(LumvexGui, GenerateWritesPackageAndInstallerIntoTheTypedPath) {
  HWND dialog = StartIn(kEngineering);
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(gui::ItemText(dialog, IDC_OUTPUT_PATH), "C:\\project");
  // A path with non-ASCII characters, which must reach the file system intact for the checks
  // below.
  gui::Type(dialog, IDC_OUTPUT_PATH, "C:\\lumvex-gui\\输出");
  gui::Screenshot("dialog130-create-package");
  gui::Press(dialog, IDOK);
  gui::MessageBoxSeen done = gui::WaitForMessageBox(program.pid());
  ASSERT_NE(done.window, nullptr);
  EXPECT_EQ(done.text, LoadText(kIdsPackageDone));
  // Read while the done box is still open, before Dismiss, so the position is the one shown when
  // completion is announced.
  EXPECT_EQ(SendMessageA(GetDlgItem(dialog, IDC_PROGRESS), PBM_GETPOS, 0, 0), 0)
      << "the bar stands at 0 when the end is announced";
  gui::Screenshot("message103-package-done");
  gui::Dismiss(done);
  ExpectEnds();

  const std::string out = "C:\\lumvex-gui\\输出";
  ASSERT_TRUE(PathExists(out + "\\Lumvex.lvp"));
  EXPECT_EQ(testing_support::ReadBytes(out + "\\Lumset.exe"),
            std::vector<uint8_t>(kInstallerBytes, kInstallerBytes + sizeof kInstallerBytes - 1));
  std::vector<PackageRecord> entries =
      testing_support::ReadPackageFile(out + "\\Lumvex.lvp").records;
  ASSERT_FALSE(entries.empty());
  EXPECT_EQ(entries[0].fileName, "Atl.dll") << "the host's Atl.dll comes first";
}

TEST_F(LumvexGui, EmptyOutputPathIsRefusedAndOneThatIsAFileCannotTakeThePackage) {
  WriteText("C:\\lumvex-gui\\occupied", "a file, not a directory");
  HWND dialog = StartIn(kEngineering);
  ASSERT_NE(dialog, nullptr);
  // An empty path is refused and the dialog stays open for another.
  gui::Type(dialog, IDC_OUTPUT_PATH, "");
  gui::Press(dialog, IDOK);
  // Unlike the refusal below, an empty path leaves the program running and the dialog open.
  EXPECT_EQ(Answer(), LoadText(kIdsChooseOutput));
  EXPECT_TRUE(program.IsRunning());
  EXPECT_FALSE(gui::IsGone(dialog));
  gui::Type(dialog, IDC_OUTPUT_PATH, "C:\\lumvex-gui\\occupied");
  gui::Press(dialog, IDOK);
  // The text is compared literally; after this box the program exits with code 0 instead of
  // returning to the dialog.
  EXPECT_EQ(Answer(), "Create C:\\lumvex-gui\\occupied\\Lumvex.lvp file faulse.");
  ExpectEnds();
}

TEST_F(LumvexGui, ExtraFilesAreListedNewestFirstAndPackagedInTheOrderAdded) {
  HWND dialog = StartIn(kEngineering);
  ASSERT_NE(dialog, nullptr);
  gui::Press(dialog, IDC_ADVANCED);
  HWND extra = gui::WaitForDialog(program.pid(), kExtraFilesTitle);
  ASSERT_NE(extra, nullptr);
  gui::ListViewRemote rows(GetDlgItem(extra, IDC_ITEM_LIST));
  EXPECT_FALSE(gui::IsEnabled(extra, IDC_MODIFY));
  const char* titles[] = {"文件名", "路径", "命令行"};
  const int widths[] = {100, 200, 150};
  for (int c = 0; c < 3; ++c) {
    EXPECT_EQ(rows.ColumnTitle(c), titles[c]);
    EXPECT_EQ(rows.ColumnWidth(c), widths[c]);
    EXPECT_EQ(rows.ColumnFormat(c), LVCFMT_CENTER);
  }

  // Refusals keep what was typed.
  gui::Press(extra, IDC_ADD_FILE);
  EXPECT_EQ(Answer(), LoadText(kIdsEnterFileName));
  gui::Type(extra, IDC_FILE_TEXT, "C:\\lumvex-gui\\extra");
  gui::Type(extra, IDC_COMMAND_LINE, "keep");
  gui::Press(extra, IDC_ADD_FILE);
  // A directory typed into the file field counts as not found, and neither field is cleared.
  EXPECT_EQ(Answer(), FormatText(kIdsNotFound, "C:\\lumvex-gui\\extra"));
  EXPECT_EQ(gui::ItemText(extra, IDC_FILE_TEXT), "C:\\lumvex-gui\\extra");
  EXPECT_EQ(gui::ItemText(extra, IDC_COMMAND_LINE), "keep");

  // Two files, the first with a command line; the fields empty after each.
  gui::Type(extra, IDC_FILE_TEXT, "C:\\lumvex-gui\\extra\\a.txt");
  gui::Type(extra, IDC_COMMAND_LINE, "regsvr32 /s a.txt 完成");
  gui::Press(extra, IDC_ADD_FILE);
  // Polled because the row is added on the program's own thread after Press returns.
  ASSERT_TRUE(gui::WaitUntil([&] { return rows.RowCount() == 1; }));
  EXPECT_EQ(gui::ItemText(extra, IDC_FILE_TEXT), "");
  EXPECT_EQ(gui::ItemText(extra, IDC_COMMAND_LINE), "");
  gui::Type(extra, IDC_FILE_TEXT, "C:\\lumvex-gui\\extra\\b.txt");
  gui::Press(extra, IDC_ADD_FILE);
  ASSERT_TRUE(gui::WaitUntil([&] { return rows.RowCount() == 2; }));

  // The same file in other letter case is refused, and both fields empty.
  gui::Type(extra, IDC_FILE_TEXT, "C:\\LUMVEX-GUI\\extra\\A.TXT");
  gui::Type(extra, IDC_COMMAND_LINE, "again");
  gui::Press(extra, IDC_ADD_FILE);
  // The comparison ignores letter case; the message names the typed file-name part, A.TXT, not the
  // stored a.txt.
  EXPECT_EQ(Answer(), FormatText(kIdsAlreadyAdded, "A.TXT"));
  EXPECT_EQ(gui::ItemText(extra, IDC_FILE_TEXT), "");
  EXPECT_EQ(gui::ItemText(extra, IDC_COMMAND_LINE), "");

  // A directory tree, chosen in the folder browser.
  gui::Type(extra, IDC_COMMAND_LINE, "typed, not used");
  gui::Press(extra, IDC_ADD_DIRECTORY);
  HWND browser = gui::WaitForFolderBrowser(program.pid());
  ASSERT_NE(browser, nullptr);
  EXPECT_EQ(gui::FolderBrowserStatus(browser), "") << "no preset folder";
  ASSERT_TRUE(gui::ChooseFolder(browser, "C:\\lumvex-gui\\extra\\tree"));
  ASSERT_TRUE(gui::WaitUntil([&] { return rows.RowCount() == 3; }));
  EXPECT_EQ(gui::ItemText(extra, IDC_COMMAND_LINE), "") << "the fields show the stored texts";

  using Row = std::vector<std::string>;
  // Rows appear newest first: the directory at 0, then b.txt, then a.txt, the first added.
  EXPECT_EQ(rows.Row(0, 3), (Row{"目录", "C:\\lumvex-gui\\extra\\tree", ""}));
  EXPECT_EQ(rows.Row(1, 3), (Row{"b.txt", "C:\\lumvex-gui\\extra\\b.txt", ""}));
  EXPECT_EQ(rows.Row(2, 3),
            (Row{"a.txt", "C:\\lumvex-gui\\extra\\a.txt", "regsvr32 /s a.txt 完成"}));
  gui::Screenshot("dialog131-extra-files");

  // "删除" needs a selection and takes the topmost selected row only.
  gui::Press(extra, IDC_REMOVE);
  EXPECT_EQ(Answer(), LoadText(kIdsSelectRow));
  // Rows 1 (b.txt) and 2 (a.txt) are both selected; Remove takes only row 1, leaving the directory
  // and a.txt.
  rows.Select(1, true);
  rows.Select(2, true);
  gui::Press(extra, IDC_REMOVE);
  ASSERT_TRUE(gui::WaitUntil([&] { return rows.RowCount() == 2; }));
  EXPECT_EQ(rows.Cell(0, 0), "目录");
  EXPECT_EQ(rows.Cell(1, 0), "a.txt");

  gui::Press(extra, IDOK);
  ASSERT_TRUE(gui::WaitUntilGone(extra));
  gui::Type(dialog, IDC_OUTPUT_PATH, "C:\\lumvex-gui\\extra-out");
  gui::Press(dialog, IDOK);
  EXPECT_EQ(Answer(), LoadText(kIdsPackageDone));
  ExpectEnds();

  std::vector<PackageRecord> entries =
      testing_support::ReadPackageFile("C:\\lumvex-gui\\extra-out\\Lumvex.lvp").records;
  ASSERT_GE(entries.size(), 3u);
  // The extras come last in the package, in the order added: a.txt, then the tree's files with
  // one.txt before sub\two.txt.
  std::vector<PackageRecord> tail(entries.end() - 3, entries.end());
  EXPECT_EQ(tail[0].fileName, "a.txt");
  EXPECT_EQ(tail[0].commandLine, "regsvr32 /s a.txt 完成");
  EXPECT_EQ(tail[1].fileName, "one.txt");
  EXPECT_EQ(tail[2].fileName, "two.txt");
  for (const PackageRecord& e : entries) EXPECT_NE(e.fileName, "b.txt") << "removed before OK";
}

TEST_F(LumvexGui, CancelledExtraFilesAddNothing) {
  HWND dialog = StartIn(kEngineering);
  ASSERT_NE(dialog, nullptr);
  gui::Press(dialog, IDC_ADVANCED);
  HWND extra = gui::WaitForDialog(program.pid(), kExtraFilesTitle);
  ASSERT_NE(extra, nullptr);
  gui::Type(extra, IDC_FILE_TEXT, "C:\\lumvex-gui\\extra\\b.txt");
  gui::Press(extra, IDC_ADD_FILE);
  // Built after Add is pressed; the wait below still catches the row as it appears.
  gui::ListViewRemote rows(GetDlgItem(extra, IDC_ITEM_LIST));
  ASSERT_TRUE(gui::WaitUntil([&] { return rows.RowCount() == 1; }));
  // Cancel throws away the added row, so the package below holds no b.txt.
  gui::Press(extra, IDCANCEL);
  ASSERT_TRUE(gui::WaitUntilGone(extra));
  gui::Type(dialog, IDC_OUTPUT_PATH, "C:\\lumvex-gui\\cancel-out");
  gui::Press(dialog, IDOK);
  EXPECT_EQ(Answer(), LoadText(kIdsPackageDone));
  ExpectEnds();
  for (const PackageRecord& e :
       testing_support::ReadPackageFile("C:\\lumvex-gui\\cancel-out\\Lumvex.lvp").records)
    EXPECT_NE(e.fileName, "b.txt");
}

TEST_F(LumvexGui, FileDialogSetsTheFileTextAndBringsBackTheStoredCommandLine) {
  HWND dialog = StartIn(kEngineering);
  ASSERT_NE(dialog, nullptr);
  gui::Press(dialog, IDC_ADVANCED);
  HWND extra = gui::WaitForDialog(program.pid(), kExtraFilesTitle);
  ASSERT_NE(extra, nullptr);

  // Cancelled: both fields show the stored (empty) texts again.
  gui::Type(extra, IDC_FILE_TEXT, "typed");
  gui::Type(extra, IDC_COMMAND_LINE, "typed command");
  gui::Press(extra, IDC_BROWSE_FILE);
  HWND files = gui::WaitForFileDialog(program.pid());
  ASSERT_NE(files, nullptr) << gui::DescribeWindows(program.pid());
  gui::Press(files, IDCANCEL);
  ASSERT_TRUE(gui::WaitUntilGone(files));
  EXPECT_TRUE(gui::WaitUntil([&] { return gui::ItemText(extra, IDC_FILE_TEXT).empty(); }));
  EXPECT_EQ(gui::ItemText(extra, IDC_COMMAND_LINE), "");

  // Confirmed: the file text becomes the chosen file's full path.
  gui::Type(extra, IDC_COMMAND_LINE, "typed command");
  gui::Press(extra, IDC_BROWSE_FILE);
  files = gui::WaitForFileDialog(program.pid());
  ASSERT_NE(files, nullptr);
  ASSERT_TRUE(gui::ChooseFile(files, "C:\\lumvex-gui\\extra\\b.txt"));
  EXPECT_TRUE(gui::WaitUntil([&] {
    return gui::ItemText(extra, IDC_FILE_TEXT) == "C:\\lumvex-gui\\extra\\b.txt";
  })) << gui::ItemText(extra, IDC_FILE_TEXT);
  EXPECT_EQ(gui::ItemText(extra, IDC_COMMAND_LINE), "");

  // Esc leaves both dialogs; closing the packager ends the program.
  PostMessageA(extra, WM_COMMAND, IDCANCEL, 0);
  ASSERT_TRUE(gui::WaitUntilGone(extra));
  // Cancelling the main dialog ends the program, which must still exit with code 0.
  PostMessageA(dialog, WM_COMMAND, IDCANCEL, 0);
  ExpectEnds();
}

// The installer's dialogs, the chooser and the About box as their templates
// lay them out (their behaviour belongs to the installer program), shown
// for a look and a picture.
TEST_F(LumvexGui, OtherTemplatesOpenWithTheirTexts) {
  struct Case {
    unsigned id;
    const char* title;
    const char* picture;
  };
  const Case cases[] = {
      {IDD_INSTALL_PACKAGE, "安装运行包", "dialog129-install-package"},
      {IDD_CHOOSER, "Lumvex", "dialog102-chooser"},
      {IDD_ABOUT, "关于 Lumvex", "dialog100-about"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.title);
    // The dialog runs in this test process; DoModal blocks this thread, so the person thread finds
    // the window by this process id and title, takes the picture and posts IDCANCEL to end the
    // modal loop.
    Dialog dialog(c.id);
    bool seen = false;
    std::thread person([&] {
      HWND window = gui::WaitForDialog(GetCurrentProcessId(), c.title);
      seen = window != nullptr;
      if (!window) return;
      gui::Screenshot(c.picture);
      PostMessageA(window, WM_COMMAND, IDCANCEL, 0);
    });
    dialog.DoModal();
    // Joined before seen is read, so the thread's write is complete when it is checked.
    person.join();
    EXPECT_TRUE(seen);
  }
}

}  // namespace

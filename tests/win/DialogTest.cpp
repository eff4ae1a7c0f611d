// The dialog layer with real templates of the programs' resources: data
// exchange both ways, the refusal of a text over its limit, the catching of
// file and archive errors at the command dispatch, and the Chinese texts of
// the resources as the ANSI program reads them.
#include <gtest/gtest.h>

#include <windows.h>

#include <functional>

#include "resources/ResourceIds.h"
#include "win/DataExchange.h"
#include "win/Dialog.h"
#include "win/Errors.h"
#include "win/ListView.h"
#include "win/MessageBox.h"
#include "win/StringTable.h"

namespace {

// Runs a scenario inside a live dialog on template 129 (two edits, three
// check boxes), then closes it. Buttons are pressed with posted clicks, so
// that each command runs from the dialog's own message loop.
class ScenarioDialog : public Dialog {
 public:
  ScenarioDialog() : Dialog(IDD_INSTALL_PACKAGE) {}

  std::string programPath;
  std::string projectPath;
  int desktop = 0;
  int startMenu = 0;
  int startup = 0;

  std::function<void(ScenarioDialog&)> onInit;
  std::function<void(ScenarioDialog&)> onUninstall;
  int okCount = 0;

  void DoDataExchange(DataExchange& dx) override {
    dx.Text(IDC_PROGRAM_PATH, programPath, 256);
    dx.Text(IDC_PROJECT_PATH, projectPath, 256);
    dx.Check(IDC_DESKTOP_SHORTCUT, desktop);
    dx.Check(IDC_START_MENU_SHORTCUT, startMenu);
    dx.Check(IDC_STARTUP_SHORTCUT, startup);
  }
  bool OnInitDialog() override {
    Dialog::OnInitDialog();
    if (onInit) onInit(*this);
    return true;
  }
  void OnOK() override {
    ++okCount;
    Dialog::OnOK();
  }
  bool OnButtonClicked(int id, HWND button) override {
    if (id == IDC_UNINSTALL && onUninstall) {
      onUninstall(*this);
      return true;
    }
    return Dialog::OnButtonClicked(id, button);
  }
  using Dialog::UpdateData;
};

void Click(HWND dialog, int id) { PostMessageA(GetDlgItem(dialog, id), BM_CLICK, 0, 0); }

TEST(DataExchange, MovesTextsAndCheckBoxesBothWays) {
  RecordingMessageSink sink;
  ScopedMessageSink scope(&sink);
  ScenarioDialog dialog;
  dialog.programPath = "C:\\运行\\Corvane";
  dialog.startMenu = 1;
  std::string shownProgram, shownProject;
  UINT shownStartMenu = 0, shownDesktop = 1;
  dialog.onInit = [&](ScenarioDialog& d) {
    shownProgram = d.ItemText(IDC_PROGRAM_PATH);
    shownProject = d.ItemText(IDC_PROJECT_PATH);
    shownStartMenu = IsDlgButtonChecked(d.handle(), IDC_START_MENU_SHORTCUT);
    shownDesktop = IsDlgButtonChecked(d.handle(), IDC_DESKTOP_SHORTCUT);
    d.SetItemText(IDC_PROJECT_PATH, "D:\\工程");
    CheckDlgButton(d.handle(), IDC_DESKTOP_SHORTCUT, BST_CHECKED);
    CheckDlgButton(d.handle(), IDC_START_MENU_SHORTCUT, BST_UNCHECKED);
    Click(d.handle(), IDOK);
  };
  EXPECT_EQ(dialog.DoModal(), IDOK);
  EXPECT_EQ(shownProgram, "C:\\运行\\Corvane");
  EXPECT_EQ(shownProject, "");
  EXPECT_EQ(shownStartMenu, UINT(BST_CHECKED));
  EXPECT_EQ(shownDesktop, UINT(BST_UNCHECKED));
  EXPECT_EQ(dialog.projectPath, "D:\\工程");
  EXPECT_EQ(dialog.desktop, 1);
  EXPECT_EQ(dialog.startMenu, 0);
  EXPECT_EQ(dialog.startup, 0);
  EXPECT_TRUE(sink.messages.empty());
}

TEST(DataExchange, TextOverItsLimitIsRefusedWithAWarningAndTheDialogStaysOpen) {
  RecordingMessageSink sink;
  ScopedMessageSink scope(&sink);
  ScenarioDialog dialog;
  std::string projectAfterRefusal = "unchanged";
  dialog.onInit = [&](ScenarioDialog& d) {
    // Typed text is capped by the control; a program can still set more.
    d.SetItemText(IDC_PROGRAM_PATH, "C:\\Corvane");
    d.SetItemText(IDC_PROJECT_PATH, std::string(257, 'p'));
    Click(d.handle(), IDOK);
    Click(d.handle(), IDC_UNINSTALL);
  };
  dialog.onUninstall = [&](ScenarioDialog& d) {
    projectAfterRefusal = d.projectPath;
    d.SetItemText(IDC_PROJECT_PATH, std::string(256, 'p'));
    Click(d.handle(), IDOK);
  };
  EXPECT_EQ(dialog.DoModal(), IDOK);
  EXPECT_EQ(dialog.okCount, 2) << "the first OK must not close the dialog";
  ASSERT_EQ(sink.Texts(), std::vector<std::string>{"Enter no more than 256 characters."});
  EXPECT_EQ(sink.messages[0].kind, MessageKind::kApplication);
  EXPECT_EQ(projectAfterRefusal, "") << "a refused value is not stored";
  EXPECT_EQ(dialog.projectPath, std::string(256, 'p'));
}

// A control object follows its dialog into a second run: bound to the new
// window, not left on the destroyed one.
TEST(DataExchange, BindsControlsAgainWhenTheDialogRunsAgain) {
  struct ListDialog : Dialog {
    ListDialog() : Dialog(IDD_EXTRA_FILES) {}
    ListView list;
    int rowsSeen = -1;
    void DoDataExchange(DataExchange& dx) override { dx.Control(IDC_ITEM_LIST, list); }
    bool OnInitDialog() override {
      Dialog::OnInitDialog();
      list.InsertColumn(0, "c", 50, 0);
      list.InsertRow(0, "row");
      rowsSeen = list.RowCount();
      EndDialog(IDOK);
      return true;
    }
  } dialog;
  for (int run = 0; run < 2; ++run) {
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(dialog.rowsSeen, 1) << "run " << run;
  }
}

TEST(CommandDispatch, FileAndArchiveErrorsAreReportedAndTheDialogStaysOpen) {
  struct Case {
    std::function<void()> raise;
    std::string text;
  };
  const Case cases[] = {
      {[] { throw FileError(FileError::kDiskFull, "C:\\out\\Lumvex.lvp"); },
       FileError(FileError::kDiskFull, "C:\\out\\Lumvex.lvp").StandardText()},
      {[] { throw FileError(FileError::kAccessDenied, "C:\\运行\\a.dat"); },
       FileError(FileError::kAccessDenied, "C:\\运行\\a.dat").StandardText()},
      {[] { throw ArchiveError(ArchiveError::kEndOfFile, "CVPacket.prj"); },
       ArchiveError(ArchiveError::kEndOfFile, "CVPacket.prj").StandardText()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    RecordingMessageSink sink;
    ScopedMessageSink scope(&sink);
    ScenarioDialog dialog;
    int uninstallPresses = 0;
    dialog.onInit = [&](ScenarioDialog& d) {
      Click(d.handle(), IDC_UNINSTALL);
      Click(d.handle(), IDC_UNINSTALL);
    };
    dialog.onUninstall = [&](ScenarioDialog& d) {
      if (++uninstallPresses == 1) c.raise();
      d.EndDialog(IDCANCEL);
    };
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    EXPECT_EQ(uninstallPresses, 2) << "the dialog went on after the error";
    EXPECT_EQ(sink.Texts(), std::vector<std::string>{c.text});
  }
}

// An error raised while a dialog initialises is reported the same way; the
// rest of the initialisation does not happen and the dialog still opens.
TEST(CommandDispatch, ErrorDuringInitialisationIsReportedAndTheDialogOpens) {
  RecordingMessageSink sink;
  ScopedMessageSink scope(&sink);
  ScenarioDialog dialog;
  bool reachedEnd = false;
  dialog.onInit = [&](ScenarioDialog& d) {
    PostMessageA(d.handle(), WM_COMMAND, IDCANCEL, 0);
    throw ArchiveError(ArchiveError::kEndOfFile, "CVPacket.prj");
    reachedEnd = true;
  };
  EXPECT_EQ(dialog.DoModal(), IDCANCEL);
  EXPECT_FALSE(reachedEnd);
  EXPECT_EQ(sink.Texts(),
            std::vector<std::string>{
                ArchiveError(ArchiveError::kEndOfFile, "CVPacket.prj").StandardText()});
}

TEST(ApplicationMessageBox, IsCaptionedWithTheProgramNameWithoutExtension) {
  RecordingMessageSink sink;
  ScopedMessageSink scope(&sink);
  AppMessageBox("x");
  ASSERT_EQ(sink.messages.size(), 1u);
  EXPECT_EQ(sink.messages[0].caption, "win_dialog_test");
}

// The string table of the resources and the program's own table agree
// byte for byte in the ANSI code page: quotes, %s and the ideographic space
// of 108 included.
TEST(Resources, StringTableReachesTheProgramAsGbk) {
  for (unsigned id = 101; id <= 115; ++id) {
    char text[512] = {};
    int n = LoadStringA(GetModuleHandleA(nullptr), id, text, sizeof text);
    EXPECT_EQ(std::string(text, n > 0 ? size_t(n) : 0), LoadText(id)) << "string " << id;
  }
  EXPECT_EQ(LoadText(108), "加载配置文件\xA1\xA1\"%s\"  失败!");
  EXPECT_EQ(LoadText(109), "文件'\"\"%s\"\" 已经加入!");
}

// The dialogs' texts read back as GBK bytes through the ANSI functions.
TEST(Resources, DialogTextsReachTheProgramAsGbk) {
  struct Probe : Dialog {
    Probe() : Dialog(IDD_CREATE_PACKAGE) {}
    std::string caption, label, button;
    bool OnInitDialog() override {
      caption = GetText();
      HWND child = GetWindow(handle(), GW_CHILD);
      for (; child; child = GetWindow(child, GW_HWNDNEXT))
        if (LOWORD(GetDlgCtrlID(child)) == 0xFFFF) label = WindowText(child);
      button = ItemText(IDOK);
      EndDialog(IDOK);
      return true;
    }
  } probe;
  EXPECT_EQ(probe.DoModal(), IDOK);
  EXPECT_EQ(probe.caption, "创建运行包");
  EXPECT_EQ(probe.label, "生成路径：");
  EXPECT_EQ(probe.button, "生成");
}

}  // namespace

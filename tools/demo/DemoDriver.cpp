// Works the packager and the installer through their dialogs as a person
// would, for the main job's round trip, and asks for a screenshot at each
// step (saved when a display helper is there).
//
//   demo_driver pack LUMVEX.EXE WORKDIR OUTDIR [EXTRAFILE]
//       runs Lumvex.exe in WORKDIR, adds EXTRAFILE through "高级" when given,
//       types OUTDIR, presses "生成" and expects message 103
//   demo_driver install LUMSET.EXE WORKDIR PROGRAMPATH PROJECTPATH
//       runs Lumset.exe in WORKDIR, opens the install dialog from the chooser,
//       types the two paths, presses "安装" and expects message 104
//
// Every message box on the way is printed (in UTF-8) and dismissed. Exit code
// 0 when the expected message came and the program ended.
#include <windows.h>

#include <cstdio>
#include <string>

#include "resources/ResourceIds.h"
#include "tools/guidriver/GuiDriver.h"
#include "win/CodePage.h"
#include "win/StringTable.h"

namespace {

constexpr int kLongWaitMs = 180000;  // an install registers services and libraries

void Say(const std::string& ansi) {
  std::string line = AnsiToUtf8(ansi) + "\n";
  std::fwrite(line.data(), 1, line.size(), stdout);
  std::fflush(stdout);
}

void Shot(const std::string& name) {
  if (gui::Screenshot(name)) Say("screenshot " + name + ".png");
}

// Dismisses message boxes until the one with the expected text; false when
// the program shows nothing more in time.
bool AwaitMessage(gui::Program& program, const std::string& expected, const std::string& shot) {
  for (;;) {
    gui::MessageBoxSeen box = gui::WaitForMessageBox(program.pid(), kLongWaitMs);
    if (!box.window) {
      Say("no message box came; windows:\n" + gui::DescribeWindows(program.pid()));
      return false;
    }
    Say("message [" + box.caption + "]: " + box.text);
    bool done = box.text == expected;
    if (done) Shot(shot);
    gui::Dismiss(box);
    if (done) return true;
  }
}

// Adds one file in the extra files dialog and confirms it.
bool AddExtraFile(gui::Program& program, HWND packager, const std::string& file) {
  gui::Press(packager, IDC_ADVANCED);
  HWND extra = gui::WaitForDialog(program.pid(), "Dialog");
  if (!extra) {
    Say("the extra files dialog did not open; windows:\n" + gui::DescribeWindows(program.pid()));
    return false;
  }
  gui::Type(extra, IDC_FILE_TEXT, file);
  gui::Press(extra, IDC_ADD_FILE);
  if (!gui::WaitUntil(
          [&] { return gui::ListViewRemote(GetDlgItem(extra, IDC_ITEM_LIST)).RowCount() == 1; })) {
    Say("the file was not added");
    return false;
  }
  Say("extra file added: " + file);
  Shot("demo-1-extra-files");
  gui::Press(extra, IDOK);
  return gui::WaitUntilGone(extra);
}

int Pack(const std::string& exe, const std::string& workDir, const std::string& outDir,
         const std::string& extraFile) {
  gui::Program program;
  if (!program.Start(exe, workDir)) {
    Say("cannot start " + exe);
    return 1;
  }
  HWND dialog = gui::WaitForDialog(program.pid(), "创建运行包");
  if (!dialog) {
    Say("the packager's dialog did not open; windows:\n" + gui::DescribeWindows(program.pid()));
    program.Kill();
    return 1;
  }
  Say("packager open: output path " + gui::ItemText(dialog, IDC_OUTPUT_PATH));
  if (!extraFile.empty() && !AddExtraFile(program, dialog, extraFile)) {
    program.Kill();
    return 1;
  }
  gui::Type(dialog, IDC_OUTPUT_PATH, outDir);
  Shot("demo-2-packager");
  gui::Press(dialog, IDOK);
  bool done = AwaitMessage(program, LoadText(kIdsPackageDone), "demo-3-package-done");
  if (!program.WaitForExit()) program.Kill();
  return done ? 0 : 1;
}

int Install(const std::string& exe, const std::string& workDir, const std::string& programPath,
            const std::string& projectPath) {
  gui::Program program;
  if (!program.Start(exe, workDir)) {
    Say("cannot start " + exe);
    return 1;
  }
  HWND chooser = gui::WaitForDialog(program.pid(), "Lumvex");
  if (!chooser) {
    Say("the chooser did not open; windows:\n" + gui::DescribeWindows(program.pid()));
    program.Kill();
    return 1;
  }
  Shot("demo-4-chooser");
  gui::Press(chooser, IDC_RUN_PACKAGE);
  HWND dialog = gui::WaitForDialog(program.pid(), "安装运行包");
  if (!dialog) {
    Say("the install dialog did not open; windows:\n" + gui::DescribeWindows(program.pid()));
    program.Kill();
    return 1;
  }
  gui::Type(dialog, IDC_PROGRAM_PATH, programPath);
  gui::Type(dialog, IDC_PROJECT_PATH, projectPath);
  Shot("demo-5-installer");
  gui::Press(dialog, IDOK);
  bool done = AwaitMessage(program, LoadText(kIdsInstallDone), "demo-6-install-done");
  if (!program.WaitForExit()) program.Kill();
  return done ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string mode = argc > 1 ? argv[1] : "";
  if (mode == "pack" && (argc == 5 || argc == 6))
    return Pack(argv[2], argv[3], argv[4], argc == 6 ? argv[5] : "");
  if (mode == "install" && argc == 6) return Install(argv[2], argv[3], argv[4], argv[5]);
  std::fputs(
      "usage: demo_driver pack LUMVEX.EXE WORKDIR OUTDIR [EXTRAFILE]\n"
      "       demo_driver install LUMSET.EXE WORKDIR PROGRAMPATH PROJECTPATH\n",
      stderr);
  return 2;
}

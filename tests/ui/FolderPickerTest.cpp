// The folder picker over the shell's real browser, driven from a second
// thread as a person would: setters act only while idle, the status line
// shows the preset folder and then each selection's path, OK gives the
// chosen folder and Cancel gives false.
#include <gtest/gtest.h>

#include <windows.h>

#include <thread>

#include "ui/FolderPicker.h"
#include "tools/guidriver/GuiDriver.h"
#include "tests/support/TestSupport.h"
#include "win/StringTable.h"

namespace {

// Tries the setters from inside the browser's first callback and notes what
// the status line shows once the preset folder has been applied. It also
// tells the "person" thread which window the browser is, once it is up:
// enumerating this process's windows from that thread while the browser is
// still being created can stop Wine for good.
class ProbingPicker : public PresetFolderPicker {
 public:
  ProbingPicker() : PresetFolderPicker(nullptr, kIdsFolder) {}
  ~ProbingPicker() override { CloseHandle(initialized); }

  // The browser's window, once it has initialised; null after the time.
  HWND WaitForBrowser() {
    return WaitForSingleObject(initialized, gui::kTimeoutMs) == WAIT_OBJECT_0 ? browser : nullptr;
  }

  bool showingInHook = false;
  bool settingsUnchangedInHook = false;
  bool titleRefusedInHook = false;
  std::string statusAfterInit = "(not seen)";

 protected:
  void OnInitialized() override {
    showingInHook = IsShowing();
    const BROWSEINFOA before = settings();
    SetFlags(0x40);
    SetOwner(GetDesktopWindow());
    SetTitleText("changed");
    titleRefusedInHook = !SetTitle(kIdsPackageDone) && title() == "Folder";
    settingsUnchangedInHook = settings().ulFlags == before.ulFlags &&
                              settings().hwndOwner == before.hwndOwner &&
                              settings().lpszTitle == before.lpszTitle;
    PresetFolderPicker::OnInitialized();
    statusAfterInit = gui::FolderBrowserStatus(dialogWindow());
    browser = dialogWindow();
    SetEvent(initialized);
  }

 private:
  HANDLE initialized = CreateEventA(nullptr, TRUE, FALSE, nullptr);
  HWND browser = nullptr;
};

TEST(FolderPicker, SetTitleTakesOnlyANonEmptyStringOfThePositiveNumbers) {
  ProbingPicker picker;
  EXPECT_EQ(picker.title(), "Folder");
  for (int id : {0, -1, 99, 9999}) {
    EXPECT_FALSE(picker.SetTitle(id)) << id;
    EXPECT_EQ(picker.title(), "Folder") << id;
  }
  EXPECT_TRUE(picker.SetTitle(kIdsPackageDone));
  EXPECT_EQ(picker.title(), LoadText(kIdsPackageDone));
  EXPECT_EQ(picker.settings().lpszTitle, LoadText(kIdsPackageDone));
  picker.SetFlags(5);
  EXPECT_EQ(picker.settings().ulFlags, 5u);
  EXPECT_TRUE(picker.GetPath().empty()) << "nothing chosen yet";
}

TEST(FolderPicker, OkGivesTheFolderChosenInTheTreeAndSettersWaitWhileShowing) {
  const std::string base = testing_support::ScratchDir("picker");
  const std::string folder = base + "\\目录";
  CreateDirectoryA(folder.c_str(), nullptr);
  ProbingPicker picker;
  picker.SetFlags(5);
  picker.SetInitialFolder(base);
  bool chosen = false;
  std::thread person([&] {
    HWND browser = picker.WaitForBrowser();
    chosen = browser && gui::ChooseFolder(browser, folder);
    if (!chosen && browser) PostMessageA(browser, WM_COMMAND, IDCANCEL, 0);
  });
  bool browsed = picker.Browse();
  person.join();
  ASSERT_TRUE(chosen) << "the tree did not lead to " << folder;
  ASSERT_TRUE(browsed);
  EXPECT_EQ(picker.GetPath(), folder);
  EXPECT_TRUE(picker.showingInHook);
  EXPECT_TRUE(picker.settingsUnchangedInHook);
  EXPECT_TRUE(picker.titleRefusedInHook);
  EXPECT_EQ(picker.statusAfterInit, base) << "the preset folder shows as the status";
  EXPECT_FALSE(picker.IsShowing()) << "idle again after Browse";
}

TEST(FolderPicker, CancelGivesFalseAndAnEmptyPresetShowsAnEmptyStatus) {
  ProbingPicker picker;
  picker.SetFlags(5);
  picker.SetInitialFolder("");
  std::thread person([&] {
    if (HWND browser = picker.WaitForBrowser()) gui::Press(browser, IDCANCEL);
  });
  EXPECT_FALSE(picker.Browse());
  person.join();
  EXPECT_EQ(picker.statusAfterInit, "");
  EXPECT_FALSE(picker.IsShowing());
}

}  // namespace

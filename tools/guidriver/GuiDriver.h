// Drives the programs' windows from the outside, as a person would: finds
// dialogs by title, reads control texts and list view rows, types into edits,
// presses buttons, reads and dismisses message boxes, picks a folder in the
// shell's folder browser. Works on another process's windows as well as on
// the caller's own (from a second thread). Every wait has a time limit, so a
// test fails instead of hanging.
//
// Screenshots: when LUMVEX_SCREENSHOT_DIR names a folder (a Linux path) and a
// helper watches it (scripts/wine-gui-run.sh), Screenshot() asks the helper
// to save the screen there as NAME.png; otherwise it does nothing.
#pragma once

#include <windows.h>

#include <functional>
#include <string>
#include <vector>

namespace gui {

constexpr int kTimeoutMs = 20000;

// Polls find every 50 ms until it gives a window or the time is up.
HWND WaitFor(const std::function<HWND()>& find, int timeoutMs = kTimeoutMs);
bool WaitUntil(const std::function<bool()>& done, int timeoutMs = kTimeoutMs);

// Top-level dialog windows ("#32770") of process pid (0: any process).
std::vector<HWND> Dialogs(DWORD pid);
// The first visible dialog of pid with this exact title that is not a
// message box.
HWND FindDialog(DWORD pid, const std::string& title);
HWND WaitForDialog(DWORD pid, const std::string& title, int timeoutMs = kTimeoutMs);

// One line per top-level window of pid: class, title, visible or not; for
// the message of a failed wait.
std::string DescribeWindows(DWORD pid);

std::string Text(HWND window);
std::string ItemText(HWND dialog, int id);
// Replaces the text of an edit control, as typing over it would.
void Type(HWND dialog, int id, const std::string& text);
// Clicks a button without waiting for what the click starts.
void Press(HWND dialog, int id);
bool IsEnabled(HWND dialog, int id);
bool IsGone(HWND window);
bool WaitUntilGone(HWND window, int timeoutMs = kTimeoutMs);

struct MessageBoxSeen {
  HWND window = nullptr;
  std::string caption;
  std::string text;
};
bool IsMessageBox(HWND window);
// Waits for a message box of pid; empty window when none came in time.
MessageBoxSeen WaitForMessageBox(DWORD pid, int timeoutMs = kTimeoutMs);
// Presses its OK button and waits until it has gone.
bool Dismiss(const MessageBoxSeen& box);

// A list view of any process, read and selected through memory of that
// process.
class ListViewRemote {
 public:
  explicit ListViewRemote(HWND list);
  ~ListViewRemote();
  int RowCount() const;
  std::string Cell(int row, int column) const;
  std::vector<std::string> Row(int row, int columns) const;
  void Select(int row, bool selected);
  std::string ColumnTitle(int column) const;
  int ColumnWidth(int column) const;
  int ColumnFormat(int column) const;

 private:
  HWND list_;
  HANDLE process_ = nullptr;
  char* remote_ = nullptr;  // one page in the list's process
};

// The shell's folder browser of process pid: a dialog with a tree view.
HWND WaitForFolderBrowser(DWORD pid, int timeoutMs = kTimeoutMs);
// The browser's status line.
std::string FolderBrowserStatus(HWND browser);
// Walks the browser's tree to path, one level at a time, selecting items and
// reading the status line the picker shows for each (the file-system path of
// the selection), then presses OK. False when path cannot be reached.
bool ChooseFolder(HWND browser, const std::string& path, int timeoutMs = kTimeoutMs);

// The system's open-file dialog of process pid.
HWND WaitForFileDialog(DWORD pid, int timeoutMs = kTimeoutMs);
// Types path as the file name and presses OK; true when the dialog closed.
bool ChooseFile(HWND fileDialog, const std::string& path, int timeoutMs = kTimeoutMs);

// A program started with a given current directory.
class Program {
 public:
  Program() = default;
  ~Program();
  Program(const Program&) = delete;
  Program& operator=(const Program&) = delete;

  bool Start(const std::string& path, const std::string& currentDirectory,
             const std::string& arguments = "");
  DWORD pid() const { return info_.dwProcessId; }
  bool IsRunning() const;
  // True when the program ended in time; code receives its exit code.
  bool WaitForExit(int timeoutMs = kTimeoutMs, DWORD* code = nullptr);
  void Kill();

 private:
  PROCESS_INFORMATION info_{};
};

// Saves the screen as NAME.png in LUMVEX_SCREENSHOT_DIR through the helper;
// false (and nothing else) when no helper is there or it did not answer.
bool Screenshot(const std::string& name, int timeoutMs = 15000);
bool ScreenshotsWanted();

}  // namespace gui

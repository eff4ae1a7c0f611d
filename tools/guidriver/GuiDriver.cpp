/*
 * Drives another process's windows from outside by sending and posting window messages. Every wait
 * polls through WaitFor every 50 ms until a deadline. The top-level dialogs of a process are found
 * by enumeration, and message boxes are told apart from the program's own dialogs by their child
 * controls. A list view is read through a buffer allocated inside the list's process, a folder
 * picker is walked through its tree view by reading the status text after each selection, and the
 * file name box of a file dialog is filled in. Program starts, waits for and kills the target
 * process, and Screenshot exchanges request files with a display helper.
 */
#include "tools/guidriver/GuiDriver.h"

#include <commctrl.h>

#include <chrono>
#include <cstdlib>
#include <thread>

namespace gui {

namespace {

// Sends that exceed this time, or go to a hung window, are abandoned so that the driver itself
// never blocks.
constexpr UINT kSendTimeoutMs = 5000;
constexpr int kMessageTextId = 0xFFFF;  // the text of a message box
constexpr int kBrowserStatusId = 0x3743;

// Returns 0 when the send fails or times out, so callers see the same result as for an empty or
// zero answer.
LRESULT SendTimed(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  DWORD_PTR result = 0;
  if (!SendMessageTimeoutA(window, message, wParam, lParam, SMTO_ABORTIFHUNG | SMTO_BLOCK,
                           kSendTimeoutMs, &result))
    return 0;
  return LRESULT(result);
}

// Class names longer than 63 characters are cut off.
std::string ClassOf(HWND window) {
  char name[64] = {};
  GetClassNameA(window, name, sizeof name);
  return name;
}

// Looks only at direct children, not at deeper descendants.
HWND FindChildOfClass(HWND parent, const std::string& className) {
  HWND child = GetWindow(parent, GW_CHILD);
  for (; child; child = GetWindow(child, GW_HWNDNEXT))
    if (ClassOf(child) == className) return child;
  return nullptr;
}

void Pause(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

}  // namespace

// find is tried before the deadline is checked, so a window already present is returned even with
// a timeout of 0.
HWND WaitFor(const std::function<HWND()>& find, int timeoutMs) {
  auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  for (;;) {
    if (HWND found = find()) return found;
    if (std::chrono::steady_clock::now() >= end) return nullptr;
    Pause(50);
  }
}

bool WaitUntil(const std::function<bool()>& done, int timeoutMs) {
  // HWND(1) serves only as a non-null marker for "done" and is never used as a handle.
  return WaitFor([&] { return done() ? HWND(1) : nullptr; }, timeoutMs) != nullptr;
}

namespace {

// Every top-level window of process pid (0: any), in z-order.
struct WindowSearch {
  DWORD pid;
  std::vector<HWND> found;
};

BOOL CALLBACK CollectWindow(HWND window, LPARAM data) {
  auto* search = reinterpret_cast<WindowSearch*>(data);
  DWORD owner = 0;
  GetWindowThreadProcessId(window, &owner);
  if (search->pid == 0 || owner == search->pid) search->found.push_back(window);
  // Returning TRUE keeps the enumeration going over every top-level window.
  return TRUE;
}

std::vector<HWND> TopLevelWindows(DWORD pid) {
  WindowSearch search{pid, {}};
  EnumWindows(CollectWindow, LPARAM(&search));
  return search.found;
}

}  // namespace

std::vector<HWND> Dialogs(DWORD pid) {
  std::vector<HWND> dialogs;
  for (HWND window : TopLevelWindows(pid))
    if (ClassOf(window) == "#32770") dialogs.push_back(window);
  return dialogs;
}

std::string DescribeWindows(DWORD pid) {
  std::string lines;
  for (HWND window : TopLevelWindows(pid))
    lines += ClassOf(window) + " \"" + Text(window) + "\"" +
             (IsWindowVisible(window) ? " visible" : " hidden") + "\n";
  // An empty result is replaced so that failure reports always show a line.
  return lines.empty() ? "(no windows)\n" : lines;
}

std::string Text(HWND window) {
  char buffer[4096] = {};
  // The buffer starts zeroed, so a send that fails or times out gives an empty string.
  SendTimed(window, WM_GETTEXT, sizeof buffer, LPARAM(buffer));
  return buffer;
}

std::string ItemText(HWND dialog, int id) { return Text(GetDlgItem(dialog, id)); }

bool IsMessageBox(HWND window) {
  // One text without an id (0xFFFF), perhaps an icon, and the standard
  // buttons (IDOK to IDCONTINUE); dialogs of the programs have labels
  // without ids too, but more of them or other controls beside them.
  int texts = 0;
  // Example: one id-less Static and an OK button give true; an added Edit, or a second id-less
  // label, makes it false.
  for (HWND child = GetWindow(window, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
    const int id = LOWORD(GetDlgCtrlID(child));
    const std::string cls = ClassOf(child);
    if (cls == "Static") {
      if (id == kMessageTextId) ++texts;
    } else if (cls != "Button" || id < IDOK || id > IDCONTINUE) {
      return false;
    }
  }
  return texts == 1;
}

HWND FindDialog(DWORD pid, const std::string& title) {
  for (HWND window : Dialogs(pid))
    if (IsWindowVisible(window) && !IsMessageBox(window) && Text(window) == title) return window;
  return nullptr;
}

HWND WaitForDialog(DWORD pid, const std::string& title, int timeoutMs) {
  return WaitFor([&] { return FindDialog(pid, title); }, timeoutMs);
}

void Type(HWND dialog, int id, const std::string& text) {
  // WM_SETTEXT replaces the text whole without keystrokes, so an edit control's typing limit does
  // not apply.
  SendTimed(GetDlgItem(dialog, id), WM_SETTEXT, 0, LPARAM(text.c_str()));
}

// Posted, not sent, so a click that opens a modal dialog does not block the driver.
void Press(HWND dialog, int id) { PostMessageA(GetDlgItem(dialog, id), BM_CLICK, 0, 0); }

bool IsEnabled(HWND dialog, int id) { return IsWindowEnabled(GetDlgItem(dialog, id)) != FALSE; }

// A window that still exists but is hidden counts as gone.
bool IsGone(HWND window) { return !IsWindow(window) || !IsWindowVisible(window); }

bool WaitUntilGone(HWND window, int timeoutMs) {
  return WaitUntil([&] { return IsGone(window); }, timeoutMs);
}

MessageBoxSeen WaitForMessageBox(DWORD pid, int timeoutMs) {
  MessageBoxSeen seen;
  seen.window = WaitFor(
      [&]() -> HWND {
        for (HWND window : Dialogs(pid))
          if (IsWindowVisible(window) && IsMessageBox(window)) return window;
        return nullptr;
      },
      timeoutMs);
  if (seen.window) {
    seen.caption = Text(seen.window);
    seen.text = ItemText(seen.window, kMessageTextId);
  }
  return seen;
}

bool Dismiss(const MessageBoxSeen& box) {
  if (!box.window) return false;
  // A box without an OK button is closed with IDCANCEL instead; either way the wait ends only when
  // the box has disappeared.
  HWND ok = GetDlgItem(box.window, IDOK);
  if (ok)
    PostMessageA(ok, BM_CLICK, 0, 0);
  else
    PostMessageA(box.window, WM_COMMAND, IDCANCEL, 0);
  return WaitUntilGone(box.window);
}

// Pointers passed with list view messages must be valid in the list's process, so 4096 bytes are
// allocated there; when OpenProcess fails, remote_ stays null and the reading methods return empty
// or -1.
ListViewRemote::ListViewRemote(HWND list) : list_(list) {
  DWORD pid = 0;
  GetWindowThreadProcessId(list, &pid);
  process_ = OpenProcess(PROCESS_VM_OPERATION | PROCESS_VM_READ | PROCESS_VM_WRITE, FALSE, pid);
  if (process_)
    remote_ = static_cast<char*>(
        VirtualAllocEx(process_, nullptr, 4096, MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE));
}

ListViewRemote::~ListViewRemote() {
  if (remote_) VirtualFreeEx(process_, remote_, 0, MEM_RELEASE);
  if (process_) CloseHandle(process_);
}

// Needs no remote memory, since the count comes back as the message's result.
int ListViewRemote::RowCount() const { return int(SendTimed(list_, LVM_GETITEMCOUNT, 0, 0)); }

std::string ListViewRemote::Cell(int row, int column) const {
  if (!remote_) return {};
  // The item structure first, its text buffer after it, in the list's process.
  constexpr size_t kTextOffset = 512;
  LVITEMA item{};
  item.iSubItem = column;
  item.pszText = remote_ + kTextOffset;
  item.cchTextMax = int(4096 - kTextOffset);
  WriteProcessMemory(process_, remote_, &item, sizeof item, nullptr);
  // The result is the number of characters copied, which is also the number of bytes read back.
  LRESULT n = SendTimed(list_, LVM_GETITEMTEXTA, WPARAM(row), LPARAM(remote_));
  std::string text(size_t(n > 0 ? n : 0), '\0');
  if (n > 0) ReadProcessMemory(process_, remote_ + kTextOffset, &text[0], size_t(n), nullptr);
  return text;
}

std::vector<std::string> ListViewRemote::Row(int row, int columns) const {
  std::vector<std::string> cells;
  for (int c = 0; c < columns; ++c) cells.push_back(Cell(row, c));
  return cells;
}

// Only the selected bit is changed, because the state mask covers nothing else.
void ListViewRemote::Select(int row, bool selected) {
  if (!remote_) return;
  LVITEMA item{};
  item.stateMask = LVIS_SELECTED;
  item.state = selected ? LVIS_SELECTED : 0;
  WriteProcessMemory(process_, remote_, &item, sizeof item, nullptr);
  SendTimed(list_, LVM_SETITEMSTATE, WPARAM(row), LPARAM(remote_));
}

std::string ListViewRemote::ColumnTitle(int column) const {
  if (!remote_) return {};
  constexpr size_t kTextOffset = 512;
  LVCOLUMNA col{};
  col.mask = LVCF_TEXT;
  col.pszText = remote_ + kTextOffset;
  col.cchTextMax = 256;
  WriteProcessMemory(process_, remote_, &col, sizeof col, nullptr);
  if (!SendTimed(list_, LVM_GETCOLUMNA, WPARAM(column), LPARAM(remote_))) return {};
  char text[257] = {};
  // Reading 256 bytes into a 257-byte zeroed array keeps the title null-terminated.
  ReadProcessMemory(process_, remote_ + kTextOffset, text, 256, nullptr);
  return text;
}

int ListViewRemote::ColumnWidth(int column) const {
  return int(SendTimed(list_, LVM_GETCOLUMNWIDTH, WPARAM(column), 0));
}

int ListViewRemote::ColumnFormat(int column) const {
  if (!remote_) return -1;
  LVCOLUMNA col{};
  col.mask = LVCF_FMT;
  WriteProcessMemory(process_, remote_, &col, sizeof col, nullptr);
  if (!SendTimed(list_, LVM_GETCOLUMNA, WPARAM(column), LPARAM(remote_))) return -1;
  // The whole structure is read back to get fmt, and only its justification bits are returned.
  ReadProcessMemory(process_, remote_, &col, sizeof col, nullptr);
  return col.fmt & LVCFMT_JUSTIFYMASK;
}

HWND WaitForFolderBrowser(DWORD pid, int timeoutMs) {
  return WaitFor(
      [&]() -> HWND {
        for (HWND window : Dialogs(pid))
          if (IsWindowVisible(window) && FindChildOfClass(window, WC_TREEVIEWA)) return window;
        return nullptr;
      },
      timeoutMs);
}

std::string FolderBrowserStatus(HWND browser) { return ItemText(browser, kBrowserStatusId); }

namespace {

// Only ASCII letters are changed; both sides of every comparison pass through here, so matches
// ignore letter case.
std::string Lower(std::string text) {
  for (char& c : text)
    if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
  return text;
}

// True when folder is path or lies above it.
bool LeadsTo(const std::string& folder, const std::string& path) {
  if (folder.empty()) return false;
  std::string f = Lower(folder), p = Lower(path);
  if (f == p) return true;
  if (f.back() != '\\') f += '\\';
  return p.compare(0, f.size(), f) == 0;
}

HTREEITEM NextItem(HWND tree, UINT relation, HTREEITEM item) {
  return HTREEITEM(SendTimed(tree, TVM_GETNEXTITEM, relation, LPARAM(item)));
}

// The status the picker shows once item is selected.
std::string SelectAndRead(HWND browser, HWND tree, HTREEITEM item) {
  // Selecting the item makes the picker show that item's path in its status text.
  SendTimed(tree, TVM_SELECTITEM, TVGN_CARET, LPARAM(item));
  return FolderBrowserStatus(browser);
}

HTREEITEM FirstChild(HWND tree, HTREEITEM item) {
  // The item is expanded first, then up to 3000 ms is allowed for its first child to appear.
  SendTimed(tree, TVM_EXPAND, TVE_EXPAND, LPARAM(item));
  HTREEITEM child = nullptr;
  WaitUntil([&] { return (child = NextItem(tree, TVGN_CHILD, item)) != nullptr; }, 3000);
  return child;
}

// Searches the siblings from first for the one that leads to path; items
// without a file-system path (the desktop's virtual folders) are searched
// one level down while virtualDepth allows.
HTREEITEM Descend(HWND browser, HWND tree, HTREEITEM first, const std::string& path,
                  int virtualDepth) {
  // An exact match is returned, a folder above the path is entered without trying its later
  // siblings, and an item with an empty status is searched one level down while virtualDepth is
  // above zero.
  for (HTREEITEM item = first; item; item = NextItem(tree, TVGN_NEXT, item)) {
    std::string status = SelectAndRead(browser, tree, item);
    if (!status.empty() && Lower(status) == Lower(path)) return item;
    if (LeadsTo(status, path)) {
      HTREEITEM child = FirstChild(tree, item);
      // The depth falls to 0 below a real folder, so virtual items are searched only near the
      // root.
      return child ? Descend(browser, tree, child, path, 0) : nullptr;
    }
    if (status.empty() && virtualDepth > 0) {
      if (HTREEITEM child = FirstChild(tree, item))
        if (HTREEITEM found = Descend(browser, tree, child, path, virtualDepth - 1)) return found;
    }
  }
  return nullptr;
}

}  // namespace

bool ChooseFolder(HWND browser, const std::string& path, int timeoutMs) {
  HWND tree = FindChildOfClass(browser, WC_TREEVIEWA);
  if (!tree) return false;
  auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  HTREEITEM root = nullptr;
  // Waits for the tree's root item, then checks the shared deadline again.
  WaitUntil([&] { return (root = NextItem(tree, TVGN_ROOT, nullptr)) != nullptr; }, timeoutMs);
  if (!root || std::chrono::steady_clock::now() >= end) return false;
  // Depth 2 allows two levels of virtual folders above the first file-system folder.
  HTREEITEM found = Descend(browser, tree, root, path, 2);
  if (!found) return false;
  // The found item is selected again and its status is checked before OK is pressed, because the
  // search selected other items along the way.
  SendTimed(tree, TVM_SELECTITEM, TVGN_CARET, LPARAM(found));
  if (Lower(FolderBrowserStatus(browser)) != Lower(path)) return false;
  Press(browser, IDOK);
  return WaitUntilGone(browser, timeoutMs);
}

namespace {
constexpr int kFileNameEdit = 0x480;   // the file name of the classic dialog
constexpr int kFileNameCombo = 0x47C;  // the file name of the Explorer-style dialog
}  // namespace

HWND WaitForFileDialog(DWORD pid, int timeoutMs) {
  return WaitFor(
      [&]() -> HWND {
        // A dialog counts as a file dialog when it has either kind of file name control.
        for (HWND window : Dialogs(pid))
          if (IsWindowVisible(window) &&
              (GetDlgItem(window, kFileNameEdit) || GetDlgItem(window, kFileNameCombo)))
            return window;
        return nullptr;
      },
      timeoutMs);
}

bool ChooseFile(HWND fileDialog, const std::string& path, int timeoutMs) {
  HWND name = GetDlgItem(fileDialog, kFileNameEdit);
  if (!name) name = GetDlgItem(fileDialog, kFileNameCombo);
  if (!name) return false;
  // The full path goes into the name box, so no navigation through folders is needed.
  SendTimed(name, WM_SETTEXT, 0, LPARAM(path.c_str()));
  Press(fileDialog, IDOK);
  return WaitUntilGone(fileDialog, timeoutMs);
}

Program::~Program() {
  // A process still running when the object is destroyed is killed before its handles are closed.
  if (IsRunning()) Kill();
  if (info_.hProcess) CloseHandle(info_.hProcess);
  if (info_.hThread) CloseHandle(info_.hThread);
}

bool Program::Start(const std::string& path, const std::string& currentDirectory,
                    const std::string& arguments) {
  STARTUPINFOA startup{};
  startup.cb = sizeof startup;
  // The path is quoted so that spaces in it do not split the program name from its arguments.
  std::string commandLine = "\"" + path + "\"" + (arguments.empty() ? "" : " " + arguments);
  // CreateProcessA may write to the command line, so a writable buffer is passed instead of
  // c_str().
  return CreateProcessA(path.c_str(), &commandLine[0], nullptr, nullptr, FALSE, 0, nullptr,
                        currentDirectory.c_str(), &startup, &info_) != FALSE;
}

bool Program::IsRunning() const {
  // A zero-time wait that times out means the process has not ended yet.
  return info_.hProcess && WaitForSingleObject(info_.hProcess, 0) == WAIT_TIMEOUT;
}

bool Program::WaitForExit(int timeoutMs, DWORD* code) {
  // False both when no process was started and when it did not end in time; the exit code is read
  // only after it ended.
  if (!info_.hProcess || WaitForSingleObject(info_.hProcess, DWORD(timeoutMs)) != WAIT_OBJECT_0)
    return false;
  if (code) GetExitCodeProcess(info_.hProcess, code);
  return true;
}

void Program::Kill() {
  if (!info_.hProcess) return;
  // Exit code 99 marks a killed process; up to 5 s is allowed for it to end.
  TerminateProcess(info_.hProcess, 99);
  WaitForSingleObject(info_.hProcess, 5000);
}

bool ScreenshotsWanted() {
  const char* dir = std::getenv("LUMVEX_SCREENSHOT_DIR");
  // An unset or empty variable turns screenshots off.
  return dir && *dir;
}

bool Screenshot(const std::string& name, int timeoutMs) {
  if (!ScreenshotsWanted()) return false;
  // The folder is a Linux path; drive Z: is the Linux root.
  std::string dir = std::string("Z:") + std::getenv("LUMVEX_SCREENSHOT_DIR");
  for (char& c : dir)
    if (c == '/') c = '\\';
  // Let the windows finish painting first.
  Pause(400);
  const std::string request = dir + "\\" + name + ".request";
  const std::string picture = dir + "\\" + name + ".png";
  // Any earlier picture is removed first, so one left over from an earlier run cannot count as
  // this request's answer.
  DeleteFileA(picture.c_str());
  HANDLE file = CreateFileA(request.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
  if (file == INVALID_HANDLE_VALUE) return false;
  CloseHandle(file);
  // The helper takes the picture, then deletes the request.
  bool answered = WaitUntil(
      [&] { return GetFileAttributesA(request.c_str()) == INVALID_FILE_ATTRIBUTES; }, timeoutMs);
  // A request that went unanswered is removed, so it cannot be taken up later by mistake.
  if (!answered) DeleteFileA(request.c_str());
  return answered && GetFileAttributesA(picture.c_str()) != INVALID_FILE_ATTRIBUTES;
}

}  // namespace gui

/*
 * Wraps SHBrowseForFolderA. The constructor fills the BROWSEINFOA and passes this through lParam
 * so the static Callback can reach the object. Callback stores the browser's window in dialog_,
 * which makes IsShowing true, and Browse clears it once the browser returns. The setters act only
 * while idle; SetSelection and SetStatusText act only while showing. PresetFolderPicker uses the
 * two hooks to select its folder on open and to echo each selection into the status line.
 */
#include "ui/FolderPicker.h"

#include <cstring>

#include "win/StringTable.h"

FolderPicker::FolderPicker(HWND owner, LPCITEMIDLIST root, int titleId) {
  SetOwner(owner);
  SetRoot(root);
  SetTitle(titleId);
  // The browser writes the selection's display name into path_. Browse then overwrites it with the
  // full path or clears it.
  info_.pszDisplayName = path_;
  info_.lpfn = Callback;
  info_.lParam = LPARAM(this);
}

FolderPicker::~FolderPicker() { delete[] title_; }

void FolderPicker::SetOwner(HWND owner) {
  if (!IsShowing()) info_.hwndOwner = owner;
}

void FolderPicker::SetRoot(LPCITEMIDLIST root) {
  if (!IsShowing()) info_.pidlRoot = root;
}

void FolderPicker::SetFlags(UINT flags) {
  if (!IsShowing()) info_.ulFlags = flags;
}

// Returns false and keeps the current title when showing, when id is not positive, or when the
// text is empty.
bool FolderPicker::SetTitle(int id) {
  if (IsShowing() || id <= 0) return false;
  std::string text = LoadText(unsigned(id));
  if (text.empty()) return false;
  SetTitleText(text);
  return true;
}

void FolderPicker::SetTitleText(const std::string& title) {
  if (IsShowing()) return;
  // The new copy is made before the old one is freed, so lpszTitle never points at freed text.
  char* copy = new char[title.size() + 1];
  std::memcpy(copy, title.c_str(), title.size() + 1);
  delete[] title_;
  title_ = copy;
  info_.lpszTitle = title_;
}

bool FolderPicker::Browse() {
  bool chosen = false;
  // Blocks until the browser closes; Callback runs during this call.
  LPITEMIDLIST item = SHBrowseForFolderA(&info_);
  if (item) {
    char path[MAX_PATH] = {};
    // A selection with no file-system path counts as not chosen.
    if (SHGetPathFromIDListA(item, path)) {
      std::memcpy(path_, path, sizeof path_);
      chosen = true;
    }
    // The item list is freed through the shell's allocator.
    IMalloc* allocator = nullptr;
    if (SUCCEEDED(SHGetMalloc(&allocator)) && allocator) {
      allocator->Free(item);
      allocator->Release();
    }
  }
  // Clearing dialog_ returns the picker to idle. After a cancel or a failed path, path_ is
  // emptied, so GetPath is empty.
  dialog_ = nullptr;
  if (!chosen) path_[0] = '\0';
  return chosen;
}

void FolderPicker::SetSelection(const std::string& path) {
  if (IsShowing()) SendMessageA(dialog_, BFFM_SETSELECTIONA, TRUE, LPARAM(path.c_str()));
}

void FolderPicker::SetStatusText(const std::string& text) {
  if (IsShowing()) SendMessageA(dialog_, BFFM_SETSTATUSTEXTA, 0, LPARAM(text.c_str()));
}

// dialog_ is set on every message before the hooks run, so hooks can call SetSelection and
// SetStatusText.
int CALLBACK FolderPicker::Callback(HWND window, UINT message, LPARAM lParam, LPARAM data) {
  auto* picker = reinterpret_cast<FolderPicker*>(data);
  picker->dialog_ = window;
  if (message == BFFM_INITIALIZED)
    picker->OnInitialized();
  else if (message == BFFM_SELCHANGED)
    picker->OnSelChanged(reinterpret_cast<LPCITEMIDLIST>(lParam));
  return 0;
}

PresetFolderPicker::PresetFolderPicker(HWND owner, int titleId)
    : FolderPicker(owner, nullptr, titleId) {}

void PresetFolderPicker::OnInitialized() {
  SetSelection(initialFolder_);
  SetStatusText(initialFolder_);
}

void PresetFolderPicker::OnSelChanged(LPCITEMIDLIST item) {
  char path[MAX_PATH] = {};
  // A selection without a file-system path shows an empty status line.
  if (!SHGetPathFromIDListA(item, path)) path[0] = '\0';
  SetStatusText(path);
}

// Choosing a directory with the shell's folder browser. FolderPicker owns the
// browse settings and turns the browser's callback into two hooks;
// PresetFolderPicker opens at a preset folder and shows the path of the
// current selection as the browser's status text.
//
// Two states: idle and showing. While the browser shows, the setters change
// nothing and SetSelection/SetStatusText act; while idle it is the other way
// round.
#pragma once

#include <windows.h>

#include <shlobj.h>

#include <string>

class FolderPicker {
 public:
  virtual ~FolderPicker() = 0;
  FolderPicker(const FolderPicker&) = delete;
  FolderPicker& operator=(const FolderPicker&) = delete;

  void SetOwner(HWND owner);
  void SetRoot(LPCITEMIDLIST root);
  void SetFlags(UINT flags);
  // The string-table text of id, when id > 0 and the text is not empty.
  bool SetTitle(int id);
  void SetTitleText(const std::string& title);

  // Shows the browser and waits; true when a directory of the file system
  // was chosen.
  bool Browse();
  // The chosen path; empty before the first successful Browse.
  std::string GetPath() const { return path_; }

  // While the browser shows: select path, and show text as the status line.
  void SetSelection(const std::string& path);
  void SetStatusText(const std::string& text);

  bool IsShowing() const { return dialog_ != nullptr; }
  // The browser's window while it shows.
  HWND dialogWindow() const { return dialog_; }
  const BROWSEINFOA& settings() const { return info_; }
  std::string title() const { return title_ ? title_ : ""; }

 protected:
  FolderPicker(HWND owner, LPCITEMIDLIST root, int titleId);
  virtual void OnInitialized() {}
  virtual void OnSelChanged(LPCITEMIDLIST /*item*/) {}

 private:
  static int CALLBACK Callback(HWND window, UINT message, LPARAM lParam, LPARAM data);

  char* title_ = nullptr;
  BROWSEINFOA info_{};
  char path_[MAX_PATH] = {};
  HWND dialog_ = nullptr;
};

class PresetFolderPicker : public FolderPicker {
 public:
  PresetFolderPicker(HWND owner, int titleId);
  ~PresetFolderPicker() override = default;

  void SetInitialFolder(const std::string& folder) { initialFolder_ = folder; }

 protected:
  void OnInitialized() override;
  void OnSelChanged(LPCITEMIDLIST item) override;

 private:
  std::string initialFolder_;
};

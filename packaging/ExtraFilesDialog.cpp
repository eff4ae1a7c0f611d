#include "packaging/ExtraFilesDialog.h"

#include <commctrl.h>
#include <commdlg.h>

#include "ui/FolderPicker.h"
#include "resources/ResourceIds.h"
#include "packaging/ExtraItems.h"
#include "win/AnsiText.h"
#include "win/DataExchange.h"
#include "win/MessageBox.h"
#include "win/StringTable.h"

namespace {

constexpr UINT kFolderFlags = BIF_RETURNONLYFSDIRS | BIF_STATUSTEXT;   // 5
constexpr DWORD kOpenFileFlags = OFN_FILEMUSTEXIST | OFN_NOCHANGEDIR;  // 4104

// A filter written with '|' between its parts, as the file dialog wants it
// with NUL bytes.
std::string FileDialogFilter(std::string text) {
  for (char& c : text)
    if (c == '|') c = '\0';
  return text;
}

}  // namespace

ExtraFilesDialog::ExtraFilesDialog(HWND parent) : Dialog(IDD_EXTRA_FILES, parent) {}

void ExtraFilesDialog::DoDataExchange(DataExchange& dx) {
  dx.Control(IDC_ITEM_LIST, itemList);
  dx.Text(IDC_FILE_TEXT, fileText);
  dx.Text(IDC_COMMAND_LINE, commandLineText);
}

bool ExtraFilesDialog::OnInitDialog() {
  Dialog::OnInitDialog();
  itemList.InsertColumn(0, "文件名", 100, LVCFMT_CENTER);
  itemList.InsertColumn(1, "路径", 200, LVCFMT_CENTER);
  itemList.InsertColumn(2, "命令行", 150, LVCFMT_CENTER);
  return true;
}

bool ExtraFilesDialog::OnButtonClicked(int id, HWND button) {
  switch (id) {
    case IDC_ADD_FILE:
      OnAddFile();
      return true;
    case IDC_ADD_DIRECTORY:
      OnAddDirectory();
      return true;
    case IDC_REMOVE:
      OnRemove();
      return true;
    case IDC_BROWSE_FILE:
      OnBrowseFile();
      return true;
  }
  return Dialog::OnButtonClicked(id, button);
}

void ExtraFilesDialog::OnCancel() {
  items.clear();
  Dialog::OnCancel();
}

void ExtraFilesDialog::ClearTexts() {
  fileText.clear();
  commandLineText.clear();
  UpdateData(false);
}

void ExtraFilesDialog::OnAddFile() {
  if (!UpdateData(true)) return;
  switch (MakeFileItem(items, fileText, commandLineText)) {
    case AddFileResult::kEmptyName:
    case AddFileResult::kNotFound:
      return;  // the fields keep what was typed
    case AddFileResult::kAlreadyAdded:
      ClearTexts();
      return;
    case AddFileResult::kAdded:
      break;
  }
  // Newest on top; the item list keeps the order of adding.
  int row = itemList.InsertRow(0, items.back()->fileName);
  itemList.SetCell(row, 1, fileText);
  itemList.SetCell(row, 2, commandLineText);
  ClearTexts();
}

void ExtraFilesDialog::OnAddDirectory() {
  PresetFolderPicker picker(handle(), kIdsFolder);
  picker.SetFlags(kFolderFlags);
  picker.SetInitialFolder("");
  if (!picker.Browse()) return;
  ListDirectory(picker.GetPath());
}

void ExtraFilesDialog::ListDirectory(const std::string& directory) {
  // A directory that cannot be listed adds nothing and says nothing; one
  // below it that cannot be listed ends the listing, keeping what came first.
  if (ListDirectoryItems(items, directory, 1) == ListDirectoryResult::kCannotList) return;
  int row = itemList.InsertRow(0, "目录");
  itemList.SetCell(row, 1, directory);
  UpdateData(false);
}

void ExtraFilesDialog::OnRemove() {
  int row = itemList.NextSelected(-1);
  if (row < 0) {
    AppMessageBox(LoadText(kIdsSelectRow));
    return;
  }
  const std::string name = itemList.Cell(row, 0);
  const std::string path = itemList.Cell(row, 1);
  for (auto it = items.begin(); it != items.end(); ++it) {
    if (EqualsIgnoringAsciiCase((*it)->fileName, name) &&
        EqualsIgnoringAsciiCase((*it)->directory, path)) {
      items.erase(it);
      itemList.DeleteRow(row);
      return;
    }
  }
  // A directory's row names no item ("目录" is no file name): it stays.
}

void ExtraFilesDialog::OnBrowseFile() {
  const std::string filter = FileDialogFilter("所有文件 (*.*)|*.*||");
  char path[MAX_PATH] = {};
  OPENFILENAMEA ofn{};
  ofn.lStructSize = sizeof ofn;
  ofn.hwndOwner = handle();
  ofn.lpstrFilter = filter.c_str();
  ofn.nFilterIndex = 1;
  ofn.lpstrFile = path;
  ofn.nMaxFile = MAX_PATH;
  ofn.lpstrDefExt = "mp3";
  ofn.Flags = kOpenFileFlags;
  if (GetOpenFileNameA(&ofn)) fileText = path;
  // Either way the fields show the stored texts again: a command line typed
  // since the last add is replaced.
  UpdateData(false);
}

// Dialog 131: files and directory trees added by hand. Single files carry a
// command line for the installer; a chosen directory adds every file below
// it. The items made in one run stay in `items`, in the order made, for the
// caller to take after "确定"; "取消" destroys them.
#pragma once

#include <string>

#include "packaging/PackageList.h"
#include "win/Dialog.h"
#include "win/ListView.h"

class ExtraFilesDialog : public Dialog {
 public:
  explicit ExtraFilesDialog(HWND parent = nullptr);

  PackageListItems items;
  std::string fileText;         // edit 1000
  std::string commandLineText;  // edit 1001

 protected:
  bool OnInitDialog() override;
  void DoDataExchange(DataExchange& dx) override;
  bool OnButtonClicked(int id, HWND button) override;
  void OnCancel() override;

  void OnAddFile();
  void OnAddDirectory();
  void OnRemove();
  void OnBrowseFile();

  // Adds every file below directory; the directory gets a row of its own
  // when its listing starts.
  void ListDirectory(const std::string& directory);
  // Empties both fields and shows them.
  void ClearTexts();

  ListView itemList;  // list view 1018
};

// Dialog 130, the packager's main window: collects the package list when it
// opens, lets "高级" add files by hand, and on "生成" writes the run package
// and the installer into the typed output directory.
#pragma once

#include <string>

#include "ui/PercentProgressCtrl.h"
#include "package/Package.h"
#include "packaging/PackageList.h"
#include "win/Dialog.h"

class CreatePackageDialog : public Dialog {
 public:
  explicit CreatePackageDialog(HWND parent = nullptr);

  PackageList packageList;
  Package package;
  bool listLoaded = false;
  PercentProgressCtrl progressBar;  // control 1008
  std::string outputPath;           // edit 1000

 protected:
  bool OnInitDialog() override;
  void DoDataExchange(DataExchange& dx) override;
  bool OnButtonClicked(int id, HWND button) override;
  // "生成" (and Enter).
  void OnOK() override;
  void OnAdvanced();
  // Takes the output path once more and ends the dialog with OK.
  void Close();
};

// Where the installer program lies: programPath with every "Lumvex.exe"
// (letter case exact) replaced by "Lumset.exe".
std::string InstallerPathFor(const std::string& programPath);
// The same for this program's own file.
std::string InstallerPath();

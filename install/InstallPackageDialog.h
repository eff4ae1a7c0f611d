// Dialog 129, the installer: the user types where the host runtime's files
// and its project go, ticks the shortcuts to make, and presses "安装" to
// install Lumvex.lvp from the current directory or "卸载" to remove an
// earlier installation from the two paths. The dialog only gathers the
// values; the install and uninstall sequences do the work.
#pragma once

#include <string>

#include "ui/PercentProgressCtrl.h"
#include "package/Package.h"
#include "win/Dialog.h"

class InstallPackageDialog : public Dialog {
 public:
  explicit InstallPackageDialog(HWND parent = nullptr);

  Package package;
  PercentProgressCtrl progressBar;  // control 1008
  std::string programPath;          // edit 1002, at most 256 characters
  std::string projectPath;          // edit 1010, at most 256 characters
  int desktopShortcut = 1;          // check box 1015
  int startMenuShortcut = 1;        // check box 1016
  int startupShortcut = 1;          // check box 1017

 protected:
  // The paths of the last install, else "C:\\Lumvex" and "C:\\LumvexProject".
  bool OnInitDialog() override;
  void DoDataExchange(DataExchange& dx) override;
  bool OnButtonClicked(int id, HWND button) override;
  // "安装" (and Enter): installs, then closes the dialog after the message of
  // whatever came of it; a damaged package is reported and the dialog stays.
  void OnOK() override;
  // "卸载": the dialog stays open afterwards. A programs list entry that
  // names the program path (made by an unattended install) is removed too.
  void OnUninstall();
};

// Lumset.exe, the installer program that the packager copies beside every
// run package: starts COM (for the shortcuts), then, without arguments, runs
// the chooser, from which "运行安装包" opens the install dialog, and ends when
// that closes; with arguments, installs or uninstalls as they say, without
// the dialogs, and ends with the run's exit code (install/SilentInstall.h).
#pragma once

#include "win/Application.h"

class InstallerApp : public Application {
 protected:
  bool InitInstance() override;
  int ExitInstance() override;

 private:
  int exitCode_ = 0;
};

// Lumset.exe, the installer program that the packager copies beside every
// run package: starts COM (for the shortcuts), runs the chooser, from which
// "运行安装包" opens the install dialog, and ends when that closes.
#pragma once

#include "win/Application.h"

class InstallerApp : public Application {
 protected:
  bool InitInstance() override;
  int ExitInstance() override;
};

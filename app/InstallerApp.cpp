#include "app/InstallerApp.h"

#include <windows.h>
#include <objbase.h>

#include "app/ChooserDialog.h"
#include "install/InstallerCommandLine.h"
#include "install/SilentInstall.h"

bool InstallerApp::InitInstance() {
  CoInitialize(nullptr);
  const char* commandLine = GetCommandLineA();
  if (!ArgumentsAfterProgram(commandLine).empty()) {
    exitCode_ = RunInstallerCommandLine(commandLine);
    return false;
  }
  ChooserDialog dialog;
  dialog.DoModal();
  // The chooser, and the dialog chosen in it, are the whole life of the
  // program: no message loop follows.
  return false;
}

int InstallerApp::ExitInstance() {
  CoUninitialize();
  return exitCode_;
}

#include "app/InstallerApp.h"

#include <objbase.h>

#include "app/ChooserDialog.h"

bool InstallerApp::InitInstance() {
  CoInitialize(nullptr);
  ChooserDialog dialog;
  dialog.DoModal();
  // The chooser, and the dialog chosen in it, are the whole life of the
  // program: no message loop follows.
  return false;
}

int InstallerApp::ExitInstance() {
  CoUninitialize();
  return 0;
}

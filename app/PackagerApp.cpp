#include "app/PackagerApp.h"

#include <objbase.h>

#include "packaging/CreatePackageDialog.h"

bool PackagerApp::InitInstance() {
  CoInitialize(nullptr);
  CreatePackageDialog dialog;
  dialog.DoModal();
  // The whole life of the program is that dialog: no message loop follows.
  return false;
}

int PackagerApp::ExitInstance() {
  CoUninitialize();
  return 0;
}

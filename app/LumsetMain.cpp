// Lumset.exe, the installer.
#include <windows.h>

#include "app/InstallerApp.h"

namespace {
// The installer's only application object, constructed before WinMain runs.
InstallerApp theApp;
}

// Run's result becomes the process exit code.
int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) { return theApp.Run(); }

// Lumvex.exe, the packager.
#include <windows.h>

#include "app/PackagerApp.h"

namespace {
// The packager's only application object, constructed before WinMain runs.
PackagerApp theApp;
}

// Run's result becomes the process exit code.
int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) { return theApp.Run(); }

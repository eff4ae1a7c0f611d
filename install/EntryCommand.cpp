#include <windows.h>

#include "install/ServiceControl.h"
#include "package/PackageEntry.h"

// The command line is run as the package gives it: running it is what the
// entry asks for. It starts in the entry's own directory, so that relative
// names in it (a library to register) mean the file just restored.
void PackageEntry::RunEntryCommand() {
  if (commandLine.empty()) return;
  // An entry the loader refused to place has no directory to run in.
  if (realDirectory.empty()) return;
  SetCurrentDirectoryA(realDirectory.c_str());
  StartHidden(commandLine);
}

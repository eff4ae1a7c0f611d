#include <windows.h>

#include "install/PostInstallActions.h"
#include "install/ServiceControl.h"
#include "package/PackageEntry.h"

// The command line is run as the package gives it: running it is what the
// entry asks for. It starts in the entry's own directory, so that relative
// names in it (a library to register) mean the file just restored.
void RunEntryCommand(const PackageEntry& entry) {
  if (entry.commandLine.empty()) return;
  // An entry the loader refused to place has no directory to run in.
  if (entry.realDirectory.empty()) return;
  SetCurrentDirectoryA(entry.realDirectory.c_str());
  StartHidden(entry.commandLine);
}

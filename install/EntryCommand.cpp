#include <windows.h>

#include "install/InstallLog.h"
#include "install/PostInstallActions.h"
#include "install/ServiceControl.h"
#include "package/PackageEntry.h"

bool StartLogged(const std::string& commandLine, const std::string& directory) {
  const unsigned result = StartHidden(commandLine);
  const std::string what =
      "run " + commandLine + " in " + directory + ": WinExec " + std::to_string(result);
  if (result < 32) {
    LogFailedStep(what + " (not started)");
    return false;
  }
  LogStep(what + " (started)");
  return true;
}

// The command line is run as the package gives it: running it is what the
// entry asks for. It starts in the entry's own directory, so that relative
// names in it (a library to register) mean the file just restored.
bool RunEntryCommand(const PackageEntry& entry) {
  if (entry.commandLine.empty()) return true;
  // An entry the loader refused to place has no directory to run in.
  if (entry.realDirectory.empty()) return true;
  SetCurrentDirectoryA(entry.realDirectory.c_str());
  return StartLogged(entry.commandLine, entry.realDirectory);
}

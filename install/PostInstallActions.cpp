#include <windows.h>

#include "host/HostNames.h"
#include "install/PostInstallActions.h"

#include "install/DriverServices.h"
#include "install/InstallLog.h"
#include "install/ServiceControl.h"
#include "install/ServicePrograms.h"
#include "package/FileSystem.h"
#include "package/Package.h"
#include "win/AnsiText.h"

namespace {

// The system's own regsvr32 by its full path, so that no regsvr32.exe in the
// current directory (the program root, which the package fills) runs instead.
bool RegisterSystemAtl(const std::string& currentDirectory) {
  const std::string system = SystemDirectory();
  return StartLogged(
      QuotedPath(system + "\\regsvr32.exe") + " /s " + QuotedPath(system + "\\atl.dll"),
      currentDirectory);
}

}  // namespace

int RunPostInstallActions(const Package& package) {
  int failed = 0;
  ProgressTarget* progress = package.progress;
  const auto& entries = package.entries;
  const int firstPosition = progress ? progress->GetPos() : 0;
  SetCurrentDirectoryA(package.programRoot.c_str());
  const int n = int(entries.size());
  for (int i = 0; i < n; ++i) {
    const PackageEntry& entry = *entries[size_t(i)];
    if (i == 0) {
      // A package made from a host that carries its own Atl.dll registers
      // that one (its command line); otherwise the system's is registered.
      const bool started = EqualsIgnoringAsciiCase(entry.fileName, host::kAtlLibrary)
                               ? RunEntryCommand(entry)
                               : RegisterSystemAtl(package.programRoot);
      failed += started ? 0 : 1;
    }
    if (IsKernelDriverFile(entry.fileName)) {
      if (!entry.realDirectory.empty()) {
        failed += RemoveDriverService(entry.fileName) ? 0 : 1;
        failed += InstallDriverFile(entry.fileName, entry.realDirectory) ? 0 : 1;
      }
    } else {
      failed += RunEntryCommand(entry) ? 0 : 1;
    }
    if (progress) progress->SetPos(firstPosition + i);
  }
  failed += RegisterServicePrograms(package.programRoot);
  if (progress) progress->SetPos(2 * n);
  return failed;
}

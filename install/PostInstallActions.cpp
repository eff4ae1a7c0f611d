#include <windows.h>

#include "host/HostNames.h"
#include "install/PostInstallActions.h"

#include "install/DriverServices.h"
#include "install/ServiceControl.h"
#include "install/ServicePrograms.h"
#include "package/FileSystem.h"
#include "package/Package.h"
#include "win/AnsiText.h"

namespace {

// The system's own regsvr32 by its full path, so that no regsvr32.exe in the
// current directory (the program root, which the package fills) runs instead.
void RegisterSystemAtl() {
  const std::string system = SystemDirectory();
  StartHidden(QuotedPath(system + "\\regsvr32.exe") + " /s " + QuotedPath(system + "\\atl.dll"));
}

}  // namespace

void RunPostInstallActions(const Package& package) {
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
      if (EqualsIgnoringAsciiCase(entry.fileName, host::kAtlLibrary))
        RunEntryCommand(entry);
      else
        RegisterSystemAtl();
    }
    if (IsKernelDriverFile(entry.fileName)) {
      if (!entry.realDirectory.empty()) {
        RemoveDriverService(entry.fileName);
        InstallDriverFile(entry.fileName, entry.realDirectory);
      }
    } else {
      RunEntryCommand(entry);
    }
    if (progress) progress->SetPos(firstPosition + i);
  }
  RegisterServicePrograms(package.programRoot);
  if (progress) progress->SetPos(2 * n);
}

#include "packaging/CollectPackageList.h"

#include "host/HostNames.h"
#include "host/HostRuntime.h"
#include "packaging/DriverDiscovery.h"
#include "packaging/PackageList.h"

bool CollectPackageList(PackageList& list) {
  if (!list.LoadListFile(host::kListFileName)) return false;
  // The project root is read afresh for each step, as the host may change it.
  list.ScanDirectory(ReadProjectRoot(), "project");
  AddDriverLibraries(list, ReadProjectRoot(), "corvane\\driver");
  return true;
}

#include "packaging/BuildFromList.h"

#include "host/HostNames.h"
#include "package/FileSystem.h"
#include "package/Package.h"
#include "packaging/PackageList.h"
#include "win/FileFind.h"

void BuildFromList(Package& package, const std::vector<std::unique_ptr<PackageListItem>>& items) {
  package.count = int32_t(items.size());
  // The roots cannot change while one package is made.
  const MappingRoots roots = MachineRoots(MapMode::kCapture);
  DirectoryCache directories;

  // The installer registers ATL before anything else and looks for it in the
  // first entry only.
  std::vector<FoundFile> found;
  const bool hasAtl = FindFiles(roots.programRoot + "\\" + host::kAtlLibrary, found);
  if (hasAtl) {
    auto entry = std::make_unique<PackageEntry>();
    entry->fileName = host::kAtlLibrary;
    entry->logicalDirectory = "corvane";
    entry->commandLine = std::string("regsvr32 /s ") + host::kAtlLibrary;
    entry->MapPaths(MapMode::kCapture, 0, roots, directories);
    package.entries.push_back(std::move(entry));
  }

  for (const auto& item : items) {
    auto entry = std::make_unique<PackageEntry>();
    entry->fileName = item->fileName;
    entry->logicalDirectory = item->directory;
    entry->commandLine = item->commandLine;
    entry->MapPaths(MapMode::kCapture, item->depth, roots, directories);
    package.entries.push_back(std::move(entry));
  }

  if (hasAtl) ++package.count;
}

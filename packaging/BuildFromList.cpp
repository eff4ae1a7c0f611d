// Package::BuildFromList: the packaging side of Package, beside the list it
// reads.
#include "host/HostNames.h"
#include "host/HostRuntime.h"
#include "package/Package.h"
#include "packaging/PackageList.h"
#include "win/FileFind.h"

void Package::BuildFromList(const std::vector<std::unique_ptr<PackageListItem>>& items) {
  count = int32_t(items.size());

  // The installer registers ATL before anything else and looks for it in the
  // first entry only.
  std::vector<FoundFile> found;
  const bool hasAtl = FindFiles(ReadProgramRoot() + "\\" + host::kAtlLibrary, found);
  if (hasAtl) {
    auto entry = std::make_unique<PackageEntry>();
    entry->fileName = host::kAtlLibrary;
    entry->logicalDirectory = "corvane";
    entry->commandLine = std::string("regsvr32 /s ") + host::kAtlLibrary;
    entry->MapPaths(MapMode::kCapture, 0);
    entries.push_back(std::move(entry));
  }

  for (const auto& item : items) {
    auto entry = std::make_unique<PackageEntry>();
    entry->fileName = item->fileName;
    entry->logicalDirectory = item->directory;
    entry->commandLine = item->commandLine;
    entry->MapPaths(MapMode::kCapture, item->depth);
    entries.push_back(std::move(entry));
  }

  if (hasAtl) ++count;
}

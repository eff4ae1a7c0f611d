/*
 * Walks a project tree into package list items and leaves out files whose names hold an excluded
 * fragment. ScanDirectory builds each subdirectory's real path and its logical directory side by
 * side as it recurses.
 */
#include "packaging/ProjectScan.h"

#include "packaging/PackageList.h"
#include "win/AnsiText.h"
#include "win/FileFind.h"

const char* const kExcludedNameFragments[7] = {".al2", ".111", ".act", ".idx",
                                               ".tmp", ".std", ".ev"};

bool IsExcludedProjectFile(const std::string& name) {
  for (const char* fragment : kExcludedNameFragments)
    if (AnsiContains(name, fragment)) return true;
  return false;
}

void PackageList::ScanDirectory(const std::string& directoryPath,
                                const std::string& logicalDirectory) {
  std::vector<FoundFile> found;
  // directoryPath ends in a backslash, as the recursive call shows. A directory that cannot be
  // listed adds nothing.
  if (!FindFiles(directoryPath + "*.*", found)) return;
  for (const FoundFile& entry : found) {
    if (entry.IsDots()) continue;
    if (entry.IsDirectory()) {
      // A junction or link may point back up the tree: never follow one.
      if (entry.IsReparsePoint()) continue;
      // For example, logical directory "project" with subdirectory "Pic" gives its items
      // "project\\Pic".
      ScanDirectory(directoryPath + entry.name + "\\", logicalDirectory + "\\" + entry.name);
    } else if (!IsExcludedProjectFile(entry.name)) {
      auto item = std::make_unique<PackageListItem>();
      item->fileName = entry.name;
      item->directory = logicalDirectory;
      AddItem(std::move(item));
    }
  }
}

// A run package: the header block, the entry count and the ordered entries,
// written to or read from a file through an Archive.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "package/PackageEntry.h"
#include "package/PackageRecord.h"
#include "win/Archive.h"
#include "win/Progress.h"

struct PackageListItem;

class Package {
 public:
  Package();
  virtual ~Package();
  Package(const Package&) = delete;
  Package& operator=(const Package&) = delete;

  void SetProgressTarget(ProgressTarget* bar) { progress = bar; }
  void ClearEntries();

  // Storing: writes the header, the count and a record per entry; false
  // after the first entry that is missing or cannot be captured (its message
  // has been shown). Loading: reads every record and restores its file under
  // programRoot and projectRoot; an entry that cannot be restored shows its
  // message and loading goes on. Damage and the end of the file raise
  // ArchiveError naming the record.
  bool Serialize(Archive& archive);

  // Turns package list items into entries mapped in capture mode, after an
  // entry for the host's Atl.dll when the program root holds it.
  void BuildFromList(const std::vector<std::unique_ptr<PackageListItem>>& items);

  // Installation steps around the restoring of a package.
  std::vector<std::string> FindServicePrograms();
  void StopServicePrograms();
  void RunPostInstallActions();
  void RegisterServicePrograms();
  void RegisterServiceProgram(const std::string& path);
  void UnregisterServiceProgram(const std::string& path);
  bool StopAndDeleteService(const std::string& name);
  bool RemoveDriverService(const std::string& fileName);
  void InstallDriverFile(const std::string& fileName, const std::string& directory);
  void CreateDriverService(const std::string& name, const std::string& filePath);

  std::string programRoot;
  std::string projectRoot;
  ProgressTarget* progress = nullptr;
  HeaderBlock header;
  int32_t count = 0;
  std::vector<std::unique_ptr<PackageEntry>> entries;

 private:
  bool Store(Archive& archive);
  void Load(Archive& archive);
};

// Loads the package file open in file into package through a 4096-byte
// loading archive, restoring every entry below package.programRoot and
// package.projectRoot. The one loading routine of the installer dialog and
// the command-line tool. Raises ArchiveError when the file is damaged.
void LoadPackage(ByteStream& file, Package& package);

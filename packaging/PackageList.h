// The packager's working list: one item per file that goes into a run
// package, in the order of loading and adding. It starts from the package
// list file "CVPacket.prj"; the project scan, the driver discovery and the
// extra files dialog append to it.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "package/PackageRecord.h"
#include "win/Archive.h"

struct PackageListItem {
  std::string fileName;     // the file's name, without a directory
  std::string directory;    // a logical directory, or the full path of a file added by hand
  std::string commandLine;  // what the installer runs after restoring the file; empty for none
  int32_t depth = 0;        // for a full path: trailing directory names kept below "corvane"
};

using PackageListItems = std::vector<std::unique_ptr<PackageListItem>>;

class PackageList {
 public:
  // An empty list: the default header block and no items.
  PackageList();
  virtual ~PackageList();
  PackageList(const PackageList&) = delete;
  PackageList& operator=(const PackageList&) = delete;

  // Fills an empty list from a loading archive: the 148-byte header, a signed
  // count and that many items of three strings each. The end of the file
  // raises ArchiveError; the items read completely before it stay.
  void Load(Archive& archive);

  // Appends an item, with no test for duplicates; the list owns it from now on.
  void AddItem(std::unique_ptr<PackageListItem> item);

  int Count() const { return count; }
  const PackageListItem& ItemAt(int index) const { return *items[size_t(index)]; }

  // Loads the named list file (looked up in the current directory when the
  // name is relative). False after message 108 when it cannot be opened. A
  // file that ends early raises ArchiveError naming it.
  bool LoadListFile(const std::string& fileName);

  // Appends every file below directoryPath (which ends in "\\") with the
  // logical directory of its place, less the files whose names carry an
  // excluded fragment. Junctions and symbolic links are not followed.
  void ScanDirectory(const std::string& directoryPath, const std::string& logicalDirectory);

  HeaderBlock header;
  PackageListItems items;
  int32_t count = 0;
};

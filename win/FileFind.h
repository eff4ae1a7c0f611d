// Directory listing in the order the file system returns the entries.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct FoundFile {
  std::string name;
  uint32_t attributes = 0;

  bool IsDirectory() const { return (attributes & 0x10) != 0; }
  bool IsDots() const { return name == "." || name == ".."; }
  // Junctions and symbolic links: never followed when walking a tree.
  bool IsReparsePoint() const { return (attributes & 0x400) != 0; }
};

// Lists what matches pattern (a path whose last part may hold * and ?). False,
// with nothing listed, when nothing matches or the listing cannot start.
bool FindFiles(const std::string& pattern, std::vector<FoundFile>& found);

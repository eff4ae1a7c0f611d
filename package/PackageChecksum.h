// The checksum file that travels beside a run package: "Lumvex.lvp.sha256"
// beside "Lumvex.lvp", written by generation, checked by lvp verify and by
// the installer before it changes anything. A package without one (made by
// an older packager) is not checked.
#pragma once

#include <string>

#include "win/Sha256.h"

class File;

enum class ChecksumState {
  kAbsent,    // no checksum file beside the package
  kMatches,   // the package's SHA-256 is the one the file gives
  kMismatch,  // it is not: the package changed after it was made
  kUnusable,  // the checksum file cannot be read or holds no usable digest
};

struct ChecksumCheck {
  ChecksumState state = ChecksumState::kAbsent;
  std::string checksumPath;  // the checksum file's path
  std::string expected;      // the digest the file gives (when read)
  std::string actual;        // the package's digest (when computed)
  std::string problem;       // why the file is unusable
};

// packagePath + ".sha256".
std::string ChecksumPathFor(const std::string& packagePath);

// Checks the open package file (its Name() is its path) against the checksum
// file beside it; the file's position is kept. A read error of the package
// raises FileError.
ChecksumCheck CheckPackageChecksum(File& package);

// Writes the one line for the package named packageFileName with digest to
// path, flushed to the disk. Throws FileError naming path.
void WriteChecksumFile(const std::string& path, const std::string& packageFileName,
                       const Sha256Digest& digest);

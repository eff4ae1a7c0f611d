// The files that generation puts into the output directory: the package, its
// checksum file and the installer copy. Each is written under a temporary
// name beside its final one and moved into place only once complete and on
// the disk, so that a failed or killed generation leaves the previous package
// and checksum file as they were. Temporaries that a killed run left behind
// are removed when the next generation starts.
#pragma once

#include <string>

#include "win/AtomicFile.h"

class PackageOutput {
 public:
  // Removes stale temporaries in outputPath; the package is outputPath +
  // "\\" + packageFileName.
  PackageOutput(const std::string& outputPath, const std::string& packageFileName);
  // Removes the temporaries not moved into place: after a failure or an
  // exception nothing of this run stays.
  ~PackageOutput() = default;

  const std::string& packagePath() const { return packagePath_; }
  // Where the package is written; open it for writing, write, flush, close,
  // then Commit().
  const std::string& temporaryPackagePath() const { return packageTemporary_.path(); }

  // Writes the checksum file of the complete temporary package and moves
  // both into place, package first. A checksum file never stands beside a
  // package it does not describe: the old one is set aside before the new
  // package moves in, and put back when that move fails. Throws FileError.
  void Commit();

  // Copies the installer beside the package the same way; false when it
  // could not be copied.
  bool CopyInstaller(const std::string& installerPath, const std::string& installerFileName);

 private:
  std::string outputPath_;
  std::string packageFileName_;
  std::string packagePath_;
  std::string checksumPath_;
  TemporaryFileGuard packageTemporary_;
  TemporaryFileGuard checksumTemporary_;
  TemporaryFileGuard checksumSetAside_;
};

/*
 * Writes the generated package and its checksum file into the output directory under temporary
 * paths held by guards, then moves them into their final paths. Commit hashes the finished
 * temporary package, writes the checksum file, sets the old checksum file aside, moves the package
 * and then the checksum into place. The constructor first removes temporaries left by earlier runs
 * for all three final names.
 */
#include "packaging/PackageOutput.h"

#include <windows.h>

#include "package/PackageChecksum.h"
#include "win/File.h"
#include "win/Sha256.h"

namespace {

std::string Join(const std::string& directory, const std::string& name) {
  return directory + "\\" + name;
}

}  // namespace

PackageOutput::PackageOutput(const std::string& outputPath, const std::string& packageFileName)
    : outputPath_(outputPath),
      packageFileName_(packageFileName),
      packagePath_(Join(outputPath, packageFileName)),
      checksumPath_(ChecksumPathFor(packagePath_)),
      packageTemporary_(TemporaryPathFor(packagePath_)),
      checksumTemporary_(TemporaryPathFor(checksumPath_)),
      checksumSetAside_(TemporaryPathFor(checksumPath_ + ".old")) {
  RemoveStaleTemporaries(packagePath_);
  RemoveStaleTemporaries(checksumPath_);
  RemoveStaleTemporaries(checksumPath_ + ".old");
}

void PackageOutput::Commit() {
  WriteChecksumFile(checksumTemporary_.path(), packageFileName_,
                    Sha256OfFile(packageTemporary_.path()));

  // MoveFileExA fails when no checksum file exists yet. hadChecksum then stays false, and a failed
  // package move has nothing to put back.
  const bool hadChecksum = MoveFileExA(checksumPath_.c_str(), checksumSetAside_.path().c_str(),
                                       MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0;
  try {
    MoveIntoPlace(packageTemporary_.path(), packagePath_);
  } catch (const FileError&) {
    if (hadChecksum) MoveIntoPlace(checksumSetAside_.path(), checksumPath_);
    throw;
  }
  // Keep follows each successful move only, so a throw before it leaves that temporary to its
  // guard.
  packageTemporary_.Keep();
  MoveIntoPlace(checksumTemporary_.path(), checksumPath_);
  checksumTemporary_.Keep();
  // The old checksum file, set aside, is deleted by its guard.
}

bool PackageOutput::CopyInstaller(const std::string& installerPath,
                                  const std::string& installerFileName) {
  return CopyFileIntoPlace(installerPath, Join(outputPath_, installerFileName));
}

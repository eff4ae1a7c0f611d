/*
 * Turns the result of CheckPackageChecksum into one line of lvp verify's output and a pass or
 * fail: an absent or matching checksum file prints to stdout and passes, a mismatch or an unusable
 * file prints to stderr and fails.
 */
#include "tools/lvp/ChecksumReport.h"

#include "package/FileSystem.h"
#include "package/PackageChecksum.h"
#include "win/Console.h"
#include "win/File.h"

bool ReportPackageChecksum(File& package) {
  const ChecksumCheck check = CheckPackageChecksum(package);
  // Names the checksum file by its name part alone, and falls back to the whole path when that
  // part is empty.
  const std::string name =
      NamePart(check.checksumPath).empty() ? check.checksumPath : NamePart(check.checksumPath);
  switch (check.state) {
    case ChecksumState::kAbsent:
      OutputLine("checksum: no checksum file beside the package (" + name + ")");
      return true;
    case ChecksumState::kMatches:
      OutputLine("checksum: matches " + name);
      return true;
    case ChecksumState::kMismatch:
      ErrorLine("lvp: " + package.Name() +
                ": the package was changed or damaged after it was made: its SHA-256 is " +
                check.actual + ", " + check.checksumPath + " gives " + check.expected);
      return false;
    case ChecksumState::kUnusable:
      ErrorLine("lvp: the checksum file " + check.checksumPath +
                " cannot be used: " + check.problem);
      return false;
  }
  // Reached only for a state outside the four cases above, which then counts as a failure.
  return false;
}

/*
 * Finds, reads and parses the checksum file beside a package, compares its digest with the
 * package's SHA-256, and writes such a file. Every failure of the checksum file itself becomes
 * kUnusable with a problem text rather than an exception. Only a checksum file that does not exist
 * leaves the default kAbsent.
 */
#include "package/PackageChecksum.h"

#include <vector>

#include "package/ChecksumLine.h"
#include "package/FileSystem.h"
#include "win/File.h"

namespace {

// A checksum file is one short line; anything much longer is not one.
constexpr int64_t kMaxChecksumFileSize = 64 * 1024;

}  // namespace

std::string ChecksumPathFor(const std::string& packagePath) { return packagePath + ".sha256"; }

ChecksumCheck CheckPackageChecksum(File& package) {
  ChecksumCheck check;
  const std::string packagePath = package.Name();
  check.checksumPath = ChecksumPathFor(packagePath);

  File sidecar;
  FileError error(FileError::kGeneric, check.checksumPath);
  if (!sidecar.Open(check.checksumPath, File::modeRead | File::shareDenyWrite, &error)) {
    // A missing checksum file is not an error: the check keeps kAbsent and the package is not
    // hashed.
    if (error.cause() == FileError::kFileNotFound) return check;
    check.state = ChecksumState::kUnusable;
    check.problem = error.StandardText();
    return check;
  }
  std::string text;
  try {
    const int64_t length = sidecar.Length();
    if (length > kMaxChecksumFileSize) {
      check.state = ChecksumState::kUnusable;
      check.problem = "it is " + std::to_string(length) + " bytes long, not one line";
      return check;
    }
    // A negative length reads nothing; the second resize keeps only the bytes that Read actually
    // gave.
    text.resize(size_t(length < 0 ? 0 : length));
    text.resize(sidecar.Read(text.data(), text.size()));
  } catch (const FileError& e) {
    check.state = ChecksumState::kUnusable;
    check.problem = e.StandardText();
    return check;
  }
  const ParsedChecksum parsed =
      ParseChecksumFile(text, NamePart(packagePath).empty() ? packagePath : NamePart(packagePath));
  if (!parsed.ok) {
    check.state = ChecksumState::kUnusable;
    check.problem = parsed.problem;
    return check;
  }
  check.expected = parsed.hexDigest;
  check.actual = HexDigest(Sha256OfFile(package));
  // The hex texts are compared exactly, so letter case matters.
  check.state = check.actual == check.expected ? ChecksumState::kMatches : ChecksumState::kMismatch;
  return check;
}

void WriteChecksumFile(const std::string& path, const std::string& packageFileName,
                       const Sha256Digest& digest) {
  const std::string line = FormatChecksumLine(HexDigest(digest), packageFileName);
  File file;
  file.OpenOrThrow(path, File::modeCreate | File::modeWrite | File::shareExclusive);
  file.Write(line.data(), line.size());
  file.Flush();
  file.Close();
}

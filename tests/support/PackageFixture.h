// Run packages made and read back by tests: a package built from a list of
// records as a test wants them (sound, or damaged on purpose), as bytes or as
// a file; its records read back through the package reader; and its byte
// layout read by a reader of the tests' own, so that a fault of the package
// writer cannot hide behind the package reader.
#pragma once

#include <climits>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "package/PackageRecord.h"
#include "win/FileStatus.h"

namespace testing_support {

// The three times of a record that does not come from a file.
constexpr int32_t kRecordTime = 1700000000;
// RecordSpec::storedLength for bytes stored as the packager stores them.
constexpr int32_t kPackTheBytes = INT32_MIN;

struct RecordSpec {
  std::string name;
  std::string directory;       // logical directory: "corvane\\driver", "project"
  std::vector<uint8_t> bytes;  // the file's bytes
  std::string command = "";
  // Damage on purpose: a size in the status block other than the bytes' own;
  // a stored length of its own, with the bytes then stored as they are.
  int64_t claimedSize = -1;
  int32_t storedLength = kPackTheBytes;
  // The status block; without one: the size, kRecordTime three times, the
  // archive attribute and the name D:\Runtime\<name>.
  std::optional<FileStatus> status = std::nullopt;
};

// A record of the file sourceDirectory\name, as the packager captures it: its
// bytes and its status on disk. Throws when the file is not there.
RecordSpec RecordOfFile(const std::string& name, const std::string& directory,
                        const std::string& command, const std::string& sourceDirectory);

// The header block, the count (the number of records when count is below 0),
// the records in order and then trailing.
std::vector<uint8_t> BuildPackage(const std::vector<RecordSpec>& records, int32_t count = -1,
                                  const std::vector<uint8_t>& trailing = {});
void WritePackageFile(const std::string& path, const std::vector<RecordSpec>& records,
                      int32_t count = -1, const std::vector<uint8_t>& trailing = {});

// A package read through the package reader. Throws ArchiveError as the
// reader does.
struct PackageContents {
  HeaderBlock header{};
  int32_t count = 0;
  std::vector<PackageRecord> records;
};
PackageContents ReadPackageFile(const std::string& path);

// One record as its bytes lie in the file, with the status block's fields
// taken at their offsets.
struct LaidOutRecord {
  int32_t ctime = 0, mtime = 0, atime = 0, size = 0;
  uint8_t attribute = 0;
  std::string fullName;
  std::vector<uint8_t> statusBlock;  // all 280 bytes
  int32_t storedLength = 0;
  std::vector<uint8_t> stored;
  std::string fileName, commandLine, logicalDirectory;
};
struct LaidOutPackage {
  std::vector<uint8_t> header;  // 148 bytes
  std::vector<LaidOutRecord> records;
  size_t end = 0;  // the offset after the last record
  size_t fileSize = 0;
};
// Reads the file byte by byte without the package code: the header block,
// the count and as many records. Throws std::runtime_error where the file
// ends too early.
LaidOutPackage ReadPackageLayout(const std::string& path);

}  // namespace testing_support

// A file's status as the run package records it: three times in seconds since
// 1970-01-01 UTC (0 for none), the size, the attribute byte (the low seven
// bits of the Windows attributes) and the absolute path.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>

constexpr size_t kMaxPath = 260;

struct FileStatus {
  int32_t ctime = 0;
  int32_t mtime = 0;
  int32_t atime = 0;
  int64_t size = 0;
  uint8_t attribute = 0;
  char fullName[kMaxPath] = {};

  std::string FullName() const { return std::string(fullName, strnlen(fullName, kMaxPath)); }
  // Cut to 259 bytes, the rest of the 260 filled with zero bytes.
  void SetFullName(const std::string& name) {
    std::memset(fullName, 0, sizeof fullName);
    std::memcpy(fullName, name.data(), std::min(name.size(), kMaxPath - 1));
  }
};

constexpr uint8_t kAttributeReadOnly = 0x01;
constexpr uint8_t kAttributeHidden = 0x02;
constexpr uint8_t kAttributeSystem = 0x04;
constexpr uint8_t kAttributeDirectory = 0x10;

// Takes the status of the file or directory at path. False when no absolute
// path can be formed (fullName is then empty) or nothing of that name is found.
bool GetFileStatus(const std::string& path, FileStatus& status);

class File;

// The absolute form of path, or empty when it cannot be formed in 260 bytes.
std::string FullPathName(const std::string& path);

// Takes the status of an open file from its handle: one lookup of the file
// for opening and status together. fullName is the absolute form of the name
// it was opened by; false when that cannot be formed or the handle answers
// nothing.
bool GetOpenFileStatus(const File& file, FileStatus& status);

// Sets the three times of status on a file open for writing (nothing when the
// modification time is 0). Throws FileError.
void SetOpenFileTimes(const File& file, const FileStatus& status);

// Sets the attribute byte of status on the file at path. Throws FileError.
void SetFileAttributeByte(const std::string& path, const FileStatus& status);

// Applies status to the file at path, in this order: a read-only attribute
// that must go is removed first; then the times, when the modification time
// is not 0; then the attributes, so that read-only is set after the times.
// Throws FileError when a step fails.
void SetFileStatus(const std::string& path, const FileStatus& status);

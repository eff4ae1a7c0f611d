// The two kinds of error that file and archive operations raise. Each carries
// the name of the file it concerns and gives a standard text a person can act
// on. They are caught in one place per program: the dialog's command dispatch
// and main() of the command-line tool.
#pragma once

#include <stdexcept>
#include <string>

class FileError : public std::runtime_error {
 public:
  enum Cause {
    kGeneric,
    kFileNotFound,
    kBadPath,
    kTooManyOpenFiles,
    kAccessDenied,
    kInvalidFile,
    kBadSeek,
    kHardIO,
    kSharingViolation,
    kLockViolation,
    kDiskFull,
    kEndOfFile,
  };

  FileError(Cause cause, std::string fileName, unsigned long osError = 0);

  Cause cause() const { return cause_; }
  const std::string& fileName() const { return fileName_; }
  unsigned long osError() const { return osError_; }
  // "Access to "C:\x\Lumvex.lvp" was denied." and the like.
  std::string StandardText() const;

  // Maps a Win32 error code to a cause.
  static Cause CauseFromOsError(unsigned long osError);

 private:
  Cause cause_;
  std::string fileName_;
  unsigned long osError_;
};

class ArchiveError : public std::runtime_error {
 public:
  enum Cause {
    kEndOfFile,  // a number, length or string runs past the end of the file
    kDamaged,    // a value that no writer produces (a stored length out of range)
  };

  ArchiveError(Cause cause, std::string fileName, std::string detail = {});

  Cause cause() const { return cause_; }
  const std::string& fileName() const { return fileName_; }
  const std::string& detail() const { return detail_; }
  std::string StandardText() const;

  // The same error with a location in front of its detail, such as
  // "record 3 at byte offset 1210".
  ArchiveError At(const std::string& location) const;

 private:
  Cause cause_;
  std::string fileName_;
  std::string detail_;
};

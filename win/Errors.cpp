/*
 * Builds the texts of the two error types at construction and maps Win32 error codes to file
 * causes. Each constructor passes its text to std::runtime_error, so what() and StandardText()
 * return one fixed sentence that later changes cannot reach. A file name is quoted, or replaced by
 * a phrase when empty, before it enters any sentence. ArchiveError::At makes a new error from an
 * existing one, with a location put before its detail.
 */
#include "win/Errors.h"

namespace {

// An empty name becomes the words "an unnamed file"; any other name is wrapped in double quotes.
std::string Quoted(const std::string& name) {
  return name.empty() ? std::string("an unnamed file") : "\"" + name + "\"";
}

std::string FileErrorText(FileError::Cause cause, const std::string& name, unsigned long osError) {
  const std::string file = Quoted(name);
  switch (cause) {
    case FileError::kFileNotFound:
      return file + " was not found.";
    case FileError::kBadPath:
      return "All or part of the path " + file + " is invalid.";
    case FileError::kTooManyOpenFiles:
      return file + " could not be opened because too many files are open.";
    case FileError::kAccessDenied:
      return "Access to " + file + " was denied.";
    case FileError::kInvalidFile:
      return "An invalid file handle was used with " + file + ".";
    case FileError::kBadSeek:
      return "An error occurred while setting the position in " + file + ".";
    case FileError::kHardIO:
      return "A hardware I/O error occurred while accessing " + file + ".";
    case FileError::kSharingViolation:
      return "A sharing violation occurred while accessing " + file + ".";
    case FileError::kLockViolation:
      return "A locking violation occurred while accessing " + file + ".";
    case FileError::kDiskFull:
      return "The disk is full while writing " + file + ".";
    case FileError::kEndOfFile:
      return "An attempt was made to access " + file + " past its end.";
    // kGeneric, and any cause value outside the named ones, leaves the switch and gets the text
    // that shows the system code, such as "(system error 0)." when no code was given.
    case FileError::kGeneric:
      break;
  }
  return "An error occurred while accessing " + file + " (system error " + std::to_string(osError) +
         ").";
}

}  // namespace

// The base is initialised before the members, so fileName is turned into text while it still holds
// the name and is only afterwards moved into fileName_.
FileError::FileError(Cause cause, std::string fileName, unsigned long osError)
    : std::runtime_error(FileErrorText(cause, fileName, osError)),
      cause_(cause),
      fileName_(std::move(fileName)),
      osError_(osError) {}

std::string FileError::StandardText() const { return what(); }

// Several codes share one cause, such as the four path codes; any code not listed, 0 included,
// gives kGeneric.
FileError::Cause FileError::CauseFromOsError(unsigned long osError) {
  // Win32 error codes, spelled out so that this file needs no Windows header.
  switch (osError) {
    case 2:  // ERROR_FILE_NOT_FOUND
      return kFileNotFound;
    case 3:    // ERROR_PATH_NOT_FOUND
    case 123:  // ERROR_INVALID_NAME
    case 161:  // ERROR_BAD_PATHNAME
    case 15:   // ERROR_INVALID_DRIVE
      return kBadPath;
    case 4:  // ERROR_TOO_MANY_OPEN_FILES
      return kTooManyOpenFiles;
    case 5:   // ERROR_ACCESS_DENIED
    case 19:  // ERROR_WRITE_PROTECT
      return kAccessDenied;
    case 6:  // ERROR_INVALID_HANDLE
      return kInvalidFile;
    case 25:   // ERROR_SEEK
    case 131:  // ERROR_NEGATIVE_SEEK
      return kBadSeek;
    case 29:  // ERROR_WRITE_FAULT
    case 30:  // ERROR_READ_FAULT
    case 31:  // ERROR_GEN_FAILURE
      return kHardIO;
    case 32:  // ERROR_SHARING_VIOLATION
      return kSharingViolation;
    case 33:  // ERROR_LOCK_VIOLATION
      return kLockViolation;
    case 39:   // ERROR_HANDLE_DISK_FULL
    case 112:  // ERROR_DISK_FULL
      return kDiskFull;
    case 38:  // ERROR_HANDLE_EOF
      return kEndOfFile;
    default:
      return kGeneric;
  }
}

namespace {

std::string ArchiveErrorText(ArchiveError::Cause cause, const std::string& name,
                             const std::string& detail) {
  // kEndOfFile gets its own sentence; every other cause reads as damage.
  std::string text = cause == ArchiveError::kEndOfFile
                         ? "Unexpected end of file " + Quoted(name) + "."
                         : "The file " + Quoted(name) + " is damaged.";
  // The detail follows after one space, so an empty detail adds nothing.
  if (!detail.empty()) text += " " + detail;
  return text;
}

}  // namespace

ArchiveError::ArchiveError(Cause cause, std::string fileName, std::string detail)
    : std::runtime_error(ArchiveErrorText(cause, fileName, detail)),
      cause_(cause),
      fileName_(std::move(fileName)),
      detail_(std::move(detail)) {}

std::string ArchiveError::StandardText() const { return what(); }

ArchiveError ArchiveError::At(const std::string& location) const {
  // With both parts, "record 3" and "bad length" give "Record 3: bad length"; a location alone is
  // closed with a full stop; with no location, detail_ stays as it is.
  std::string detail = location.empty()  ? detail_
                       : detail_.empty() ? location + "."
                                         : location + ": " + detail_;
  // Capitalise the location so that it reads as a sentence after the first.
  if (!detail.empty() && detail[0] >= 'a' && detail[0] <= 'z') detail[0] = char(detail[0] - 32);
  // The new error keeps the cause and file name, and its text is rebuilt from the new detail.
  return ArchiveError(cause_, fileName_, detail);
}

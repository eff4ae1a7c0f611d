#include "package/RestoreFile.h"

#include <windows.h>

#include <new>

#include "win/Errors.h"
#include "win/File.h"
#include "win/SystemError.h"

namespace {

// Opens path for writing, creating or emptying it. A read-only file that an
// earlier install left is made writable first, for every user alike.
bool OpenTarget(File& file, const std::string& path, FileError& error) {
  const unsigned mode = File::modeCreate | File::modeWrite | File::shareCompat;
  if (file.Open(path, mode, &error)) return true;
  // Windows also refuses to replace a hidden or system file by a normal one.
  const DWORD kept = FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM;
  const DWORD attributes = GetFileAttributesA(path.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES || !(attributes & kept) ||
      (attributes & FILE_ATTRIBUTE_DIRECTORY))
    return false;
  if (!SetFileAttributesA(path.c_str(), attributes & ~kept)) return false;
  return file.Open(path, mode, &error);
}

void RemovePartialFile(File& file, const std::string& path) {
  try {
    file.Close();
  } catch (const FileError&) {
  }
  DeleteFileA(path.c_str());
}

}  // namespace

EntryOutcome WriteRestoredFile(const std::string& path, const FileStatus& status,
                               int32_t storedLength, const DataProducer& produce) {
  File file;
  FileError error(FileError::kGeneric, path);
  if (!OpenTarget(file, path, error))
    return MakeOutcome(EntryResult::kFailed, path, ReasonOf(error));
  try {
    if (storedLength > 0) {
      const ByteSink toFile = [&](const uint8_t* data, size_t n) { file.Write(data, n); };
      if (!produce(toFile)) {
        RemovePartialFile(file, path);
        return MakeOutcome(
            EntryResult::kDamaged, path,
            "its data does not give the " + std::to_string(status.size) + " bytes of the file");
      }
    }
    SetOpenFileTimes(file, status);
    file.Close();
    // A new file has the archive attribute alone: only other ones are set.
    if (status.attribute != FILE_ATTRIBUTE_ARCHIVE) SetFileAttributeByte(path, status);
  } catch (const FileError& e) {
    RemovePartialFile(file, path);
    return MakeOutcome(EntryResult::kFailed, path, ReasonOf(e));
  } catch (const std::bad_alloc&) {
    RemovePartialFile(file, path);
    return MakeOutcome(EntryResult::kFailed, path, "not enough memory");
  }
  EntryOutcome done = MakeOutcome(EntryResult::kDone, path, {});
  done.size = storedLength > 0 ? status.size : 0;
  return done;
}

/*
 * Moves file status between Windows and FileStatus, whose times are 32-bit seconds since 1970 with
 * 0 meaning none. Reading takes size, attribute byte and times either from an open handle or from
 * a find lookup of one name. Writing puts times and attributes back and throws FileError when a
 * step fails. A missing creation or access time is filled with the modification time.
 */
#include "win/FileStatus.h"

#include <windows.h>

#include <cstring>

#include "win/Errors.h"
#include "win/File.h"

namespace {

constexpr int64_t kUnixEpochAsFileTime = 116444736000000000LL;  // 1970-01-01 in 100 ns units
constexpr int64_t kTicksPerSecond = 10000000LL;

// Seconds since 1970, or 0 when the time is absent or does not fit 32 bits.
int32_t ToUnixSeconds(const FILETIME& ft) {
  int64_t ticks = (int64_t(ft.dwHighDateTime) << 32) | ft.dwLowDateTime;
  // Times before 1970, a zero FILETIME included, give 0.
  if (ticks == 0 || ticks < kUnixEpochAsFileTime) return 0;
  // Division drops the fraction: the epoch plus 25,000,000 ticks gives 2 seconds.
  int64_t seconds = (ticks - kUnixEpochAsFileTime) / kTicksPerSecond;
  // Times past the 32-bit range also come back as 0.
  return seconds > INT32_MAX ? 0 : int32_t(seconds);
}

// The inverse of ToUnixSeconds; 0 would give the 1970 epoch itself, so callers pass a null time
// instead whenever a value is 0.
FILETIME ToFileTime(int32_t seconds) {
  int64_t ticks = int64_t(seconds) * kTicksPerSecond + kUnixEpochAsFileTime;
  FILETIME ft;
  ft.dwLowDateTime = DWORD(ticks);
  ft.dwHighDateTime = DWORD(uint64_t(ticks) >> 32);
  return ft;
}

[[noreturn]] void ThrowLastError(const std::string& path) {
  DWORD code = GetLastError();
  throw FileError(FileError::CauseFromOsError(code), path, code);
}

void FillTimes(FileStatus& status, const FILETIME& creation, const FILETIME& write,
               const FILETIME& access) {
  status.mtime = ToUnixSeconds(write);
  status.ctime = ToUnixSeconds(creation);
  status.atime = ToUnixSeconds(access);
  if (status.ctime == 0) status.ctime = status.mtime;
  if (status.atime == 0) status.atime = status.mtime;
}

}  // namespace

std::string FullPathName(const std::string& path) {
  char full[kMaxPath];
  DWORD n = GetFullPathNameA(path.c_str(), kMaxPath, full, nullptr);
  // A result of kMaxPath or more is the size needed rather than a length written, and is treated
  // like failure.
  if (n == 0 || n >= kMaxPath) return {};
  return std::string(full, n);
}

bool GetOpenFileStatus(const File& file, FileStatus& status) {
  // Cleared first; when the handle lookup fails, fullName is the only field filled in.
  status = FileStatus();
  const std::string full = FullPathName(file.Name());
  if (full.empty()) return false;
  status.SetFullName(full);
  BY_HANDLE_FILE_INFORMATION info;
  if (!file.Handle() || !GetFileInformationByHandle(HANDLE(file.Handle()), &info)) return false;
  status.attribute = uint8_t(info.dwFileAttributes & 0x7F);
  status.size = (int64_t(info.nFileSizeHigh) << 32) | info.nFileSizeLow;
  FillTimes(status, info.ftCreationTime, info.ftLastWriteTime, info.ftLastAccessTime);
  return true;
}

void SetOpenFileTimes(const File& file, const FileStatus& status) {
  if (status.mtime == 0) return;
  FILETIME write = ToFileTime(status.mtime);
  FILETIME access = ToFileTime(status.atime);
  FILETIME creation = ToFileTime(status.ctime);
  // A zero creation or access time is passed as null, which leaves that time on the file
  // unchanged.
  if (!SetFileTime(HANDLE(file.Handle()), status.ctime ? &creation : nullptr,
                   status.atime ? &access : nullptr, &write))
    ThrowLastError(file.Name());
}

void SetFileAttributeByte(const std::string& path, const FileStatus& status) {
  if (!SetFileAttributesA(path.c_str(), status.attribute)) ThrowLastError(path);
}

bool GetFileStatus(const std::string& path, FileStatus& status) {
  status = FileStatus();
  char full[kMaxPath];
  DWORD n = GetFullPathNameA(path.c_str(), kMaxPath, full, nullptr);
  if (n == 0 || n >= kMaxPath) return false;
  status.SetFullName(full);

  // A pattern would list some other file: a status belongs to one name.
  if (path.find_first_of("*?") != std::string::npos) return false;
  WIN32_FIND_DATAA data;
  HANDLE find = FindFirstFileA(path.c_str(), &data);
  if (find == INVALID_HANDLE_VALUE) return false;
  FindClose(find);

  status.attribute = uint8_t(data.dwFileAttributes & 0x7F);
  status.size = (int64_t(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
  FillTimes(status, data.ftCreationTime, data.ftLastWriteTime, data.ftLastAccessTime);
  return true;
}

void SetFileStatus(const std::string& path, const FileStatus& status) {
  DWORD current = GetFileAttributesA(path.c_str());
  if (current == INVALID_FILE_ATTRIBUTES) ThrowLastError(path);
  // Compares the byte with the whole current attribute word, so any set bit above the low seven
  // also counts as a difference.
  const bool differs = DWORD(status.attribute) != current;
  const bool readOnlyNow = (current & FILE_ATTRIBUTE_READONLY) != 0;

  // A read-only file cannot be opened for writing, so when the file is read-only now, its
  // attributes change before the times are set.
  if (differs && readOnlyNow) {
    if (!SetFileAttributesA(path.c_str(), status.attribute)) ThrowLastError(path);
  }

  if (status.mtime != 0) {
    HANDLE h =
        CreateFileA(path.c_str(), GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                    nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE) ThrowLastError(path);
    FILETIME write = ToFileTime(status.mtime);
    FILETIME access = ToFileTime(status.atime);
    FILETIME creation = ToFileTime(status.ctime);
    BOOL ok = SetFileTime(h, status.ctime ? &creation : nullptr, status.atime ? &access : nullptr,
                          &write);
    // Read before CloseHandle, which may change the last error.
    DWORD code = GetLastError();
    CloseHandle(h);
    if (!ok) throw FileError(FileError::CauseFromOsError(code), path, code);
  }

  // Otherwise the attributes go last, so that a read-only bit being set cannot block the write
  // access above.
  if (differs && !readOnlyNow) {
    if (!SetFileAttributesA(path.c_str(), status.attribute)) ThrowLastError(path);
  }
}

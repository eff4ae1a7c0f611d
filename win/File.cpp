/*
 * Wraps one Win32 file handle, where a null handle_ means closed, and turns each failing system
 * call into a FileError naming path_ and carrying the code from GetLastError. Open maps the
 * class's flag bits to access, sharing and creation arguments. The read and write loops cut large
 * requests into pieces a DWORD can count. Opening again first closes the handle already held.
 */
#include "win/File.h"

#include <windows.h>

// Unlike Close, the destructor ignores a failed CloseHandle, so it never throws.
File::~File() {
  if (handle_) CloseHandle(handle_);
}

bool File::Open(const std::string& path, unsigned flags, FileError* error) {
  Close();
  path_ = path;
  DWORD access = 0;
  // The low two bits pick access; the value 3, which has no name, falls to the default and opens
  // for both.
  switch (flags & 3) {
    case modeRead:
      access = GENERIC_READ;
      break;
    case modeWrite:
      access = GENERIC_WRITE;
      break;
    default:
      access = GENERIC_READ | GENERIC_WRITE;
      break;
  }
  DWORD share = 0;
  // Bits 4 to 6 pick sharing; shareCompat (0x00) and shareExclusive (0x10) both share nothing.
  switch (flags & 0x70) {
    case shareDenyWrite:
      share = FILE_SHARE_READ;
      break;
    case shareDenyRead:
      share = FILE_SHARE_WRITE;
      break;
    case shareDenyNone:
      share = FILE_SHARE_READ | FILE_SHARE_WRITE;
      break;
    default:
      share = 0;
      break;  // compatibility and exclusive
  }
  DWORD disposition = OPEN_EXISTING;
  // Without modeCreate the file must already exist; modeCreate alone truncates an existing file,
  // and with modeNoTruncate an existing file keeps its contents.
  if (flags & modeCreate) disposition = (flags & modeNoTruncate) ? OPEN_ALWAYS : CREATE_ALWAYS;
  HANDLE h = CreateFileA(path.c_str(), access, share, nullptr, disposition, FILE_ATTRIBUTE_NORMAL,
                         nullptr);
  if (h == INVALID_HANDLE_VALUE) {
    DWORD code = GetLastError();
    if (error) *error = FileError(FileError::CauseFromOsError(code), path, code);
    return false;
  }
  handle_ = h;
  return true;
}

void File::OpenOrThrow(const std::string& path, unsigned flags) {
  // FileError has no default constructor, so a kGeneric value is made first; Open replaces it
  // whenever it returns false.
  FileError error(FileError::kGeneric, path);
  if (!Open(path, flags, &error)) throw error;
}

void File::OpenTemporary() {
  Close();
  char folder[MAX_PATH + 1] = {};
  char name[MAX_PATH + 1] = {};
  const DWORD n = GetTempPathA(MAX_PATH, folder);
  // A result above MAX_PATH is the size the folder would need, so it counts as failure;
  // GetTempFileNameA with 0 also creates the empty file it names.
  if (n == 0 || n > MAX_PATH || !GetTempFileNameA(folder, "lvp", 0, name)) ThrowLastError();
  path_ = name;
  HANDLE h = CreateFileA(name, GENERIC_READ | GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                         FILE_ATTRIBUTE_TEMPORARY | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
  if (h == INVALID_HANDLE_VALUE) {
    const DWORD code = GetLastError();
    // Removes the empty file that GetTempFileNameA left, because no delete-on-close handle came to
    // own it.
    DeleteFileA(name);
    throw FileError(FileError::CauseFromOsError(code), path_, code);
  }
  handle_ = h;
}

void File::Close() {
  if (!handle_) return;
  HANDLE h = handle_;
  // handle_ is cleared before the call, so a throwing close still leaves the object closed and the
  // destructor does not close the handle twice.
  handle_ = nullptr;
  if (!CloseHandle(h)) {
    DWORD code = GetLastError();
    throw FileError(FileError::CauseFromOsError(code), path_, code);
  }
}

void File::Flush() {
  if (!handle_) throw FileError(FileError::kInvalidFile, path_);
  if (!FlushFileBuffers(handle_)) ThrowLastError();
}

void File::ThrowLastError() const {
  DWORD code = GetLastError();
  throw FileError(FileError::CauseFromOsError(code), path_, code);
}

size_t File::Read(void* data, size_t size) {
  if (!handle_) throw FileError(FileError::kInvalidFile, path_);
  auto* p = static_cast<uint8_t*>(data);
  size_t done = 0;
  while (done < size) {
    DWORD chunk = DWORD(std::min<size_t>(size - done, 1u << 30));
    DWORD got = 0;
    if (!ReadFile(handle_, p + done, chunk, &got, nullptr)) ThrowLastError();
    // A read of zero bytes is the end of the file; the returned total then falls short of size.
    if (got == 0) break;
    done += got;
  }
  return done;
}

void File::Write(const void* data, size_t size) {
  if (!handle_) throw FileError(FileError::kInvalidFile, path_);
  const auto* p = static_cast<const uint8_t*>(data);
  while (size > 0) {
    DWORD chunk = DWORD(std::min<size_t>(size, 1u << 30));
    DWORD put = 0;
    if (!WriteFile(handle_, p, chunk, &put, nullptr)) ThrowLastError();
    // A write that moves no bytes ends the loop as disk full rather than repeating forever.
    if (put == 0) throw FileError(FileError::kDiskFull, path_);
    p += put;
    size -= put;
  }
}

int64_t File::Seek(int64_t offset, SeekOrigin origin) {
  if (!handle_) throw FileError(FileError::kInvalidFile, path_);
  LARGE_INTEGER distance, result;
  distance.QuadPart = offset;
  DWORD method = origin == begin ? FILE_BEGIN : origin == current ? FILE_CURRENT : FILE_END;
  if (!SetFilePointerEx(handle_, distance, &result, method)) ThrowLastError();
  return result.QuadPart;
}

int64_t File::Length() const {
  if (!handle_) return -1;
  LARGE_INTEGER size;
  if (!GetFileSizeEx(handle_, &size)) return -1;
  return size.QuadPart;
}

int64_t File::Position() const {
  if (!handle_) return 0;
  LARGE_INTEGER zero, result;
  zero.QuadPart = 0;
  if (!SetFilePointerEx(handle_, zero, &result, FILE_CURRENT)) return 0;
  return result.QuadPart;
}

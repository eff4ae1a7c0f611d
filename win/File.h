// A file on disk opened with the open and share modes of the classic Windows
// file class: read, write or both; create (truncating); compatibility sharing,
// which is exclusive, or one of the deny modes.
#pragma once

#include <cstdint>
#include <string>

#include "win/ByteStream.h"
#include "win/Errors.h"

class File : public ByteStream {
 public:
  enum OpenFlags : unsigned {
    modeRead = 0x0000,
    modeWrite = 0x0001,
    modeReadWrite = 0x0002,
    shareCompat = 0x0000,  // treated as exclusive
    shareExclusive = 0x0010,
    shareDenyWrite = 0x0020,
    shareDenyRead = 0x0030,
    shareDenyNone = 0x0040,
    modeCreate = 0x1000,  // create, or truncate an existing file
    modeNoTruncate = 0x2000,
  };
  enum SeekOrigin { begin, current, end };

  File() = default;
  ~File() override;
  File(const File&) = delete;
  File& operator=(const File&) = delete;

  // False when the file cannot be opened; error, when given, says why.
  bool Open(const std::string& path, unsigned flags, FileError* error = nullptr);
  // Opens or throws FileError.
  void OpenOrThrow(const std::string& path, unsigned flags);
  // Creates a file of its own in the system's temporary folder, for reading
  // and writing, which the system deletes when it is closed. Throws FileError.
  void OpenTemporary();
  bool IsOpen() const { return handle_ != nullptr; }
  // Writes the system's buffers of the file to the disk; throws FileError.
  void Flush();
  void Close();

  size_t Read(void* data, size_t size) override;
  void Write(const void* data, size_t size) override;
  int64_t Seek(int64_t offset, SeekOrigin origin);
  int64_t Length() const override;
  int64_t Position() const override;
  void SeekTo(int64_t position) override { Seek(position, begin); }
  std::string Name() const override { return path_; }
  // The Windows handle, for the status calls that work on an open file.
  void* Handle() const { return handle_; }

 private:
  [[noreturn]] void ThrowLastError() const;

  void* handle_ = nullptr;
  std::string path_;
};

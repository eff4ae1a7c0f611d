// A buffered archive over a ByteStream, storing or loading, with the byte
// encodings that the run package and the package list file share:
// little-endian 32-bit values, raw byte blocks, and strings with a length
// prefix (one byte below 0xFF; 0xFF and a 16-bit length; 0xFF 0xFFFF and a
// 32-bit length; the prefix 0xFF 0xFFFE announces a UTF-16LE string).
// Format code only: no file system calls, no Windows header.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "win/ByteStream.h"

class Archive {
 public:
  enum Mode { kStore, kLoad };
  static constexpr size_t kDefaultBufferSize = 4096;
  // Packages are written and read in large blocks: one system call per
  // megabyte rather than per page.
  static constexpr size_t kPackageBufferSize = size_t(1) << 20;

  Archive(ByteStream& stream, Mode mode, size_t bufferSize = kDefaultBufferSize);
  // A storing archive that was not closed loses its buffered bytes: callers
  // Close() it on success, so that an error in the middle leaves no pretence
  // of a complete file.
  ~Archive() = default;
  Archive(const Archive&) = delete;
  Archive& operator=(const Archive&) = delete;

  bool IsStoring() const { return mode_ == kStore; }
  bool IsLoading() const { return mode_ == kLoad; }

  // Byte blocks. Read gives fewer bytes than asked for only at end of file.
  void Write(const void* data, size_t size);
  size_t Read(void* data, size_t size);

  void WriteByte(uint8_t value);
  void WriteWord(uint16_t value);
  void WriteDword(uint32_t value);
  // These throw ArchiveError(kEndOfFile) when the file ends first.
  uint8_t ReadByte();
  uint16_t ReadWord();
  uint32_t ReadDword();
  int32_t ReadInt32() { return static_cast<int32_t>(ReadDword()); }

  void WriteString(const std::string& text);
  // Throws ArchiveError(kEndOfFile) when the prefix or the text runs past the
  // end of the file; a length is checked against what remains before any
  // memory is taken for it.
  std::string ReadString();

  void Flush();
  void Close();

  // Moves to position. Loading: the next read starts there (within the
  // buffer when it holds that byte). Storing: the buffer is written out first
  // and the next write lands there, overwriting what follows.
  void Seek(int64_t position);
  // Storing: writes a 32-bit value at an earlier position, leaving the
  // position where it was.
  void PatchDword(int64_t position, uint32_t value);

  // Offset in the stream of the next byte to be read or written.
  int64_t Position() const;
  // Bytes left to read, or -1 when the stream cannot tell.
  int64_t Remaining() const;
  std::string FileName() const { return stream_.Name(); }

  [[noreturn]] void ThrowEndOfFile() const;

 private:
  void ReadExactly(void* data, size_t size);
  void FillBuffer();

  ByteStream& stream_;
  Mode mode_;
  std::vector<uint8_t> buffer_;
  size_t begin_ = 0;  // loading: next unread byte in buffer_
  size_t end_ = 0;    // loading: end of valid bytes; storing: bytes waiting
  bool closed_ = false;
};

// Length prefix of a string of n bytes, as the writer puts it before the text.
std::vector<uint8_t> EncodeStringPrefix(uint32_t n);

// A source and sink of bytes under an Archive: a file on disk, or memory in
// tests and tools. Knows nothing of Windows.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

class ByteStream {
 public:
  virtual ~ByteStream() = default;
  // Reads up to size bytes; fewer only at the end of the stream.
  virtual size_t Read(void* data, size_t size) = 0;
  // Writes all size bytes or throws.
  virtual void Write(const void* data, size_t size) = 0;
  // Total length in bytes, or -1 when the stream cannot tell.
  virtual int64_t Length() const = 0;
  // Current offset from the start.
  virtual int64_t Position() const = 0;
  // Moves to position bytes from the start; writing there overwrites.
  virtual void SeekTo(int64_t position) = 0;
  // The name that errors report: the file's path.
  virtual std::string Name() const = 0;
};

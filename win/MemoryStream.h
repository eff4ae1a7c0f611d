// A ByteStream over a byte vector, for building and reading archives in memory.
#pragma once

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "win/ByteStream.h"

// position_ stays between 0 and the vector's size: SeekTo clamps it, Read moves it by at most what
// is left, and Write grows the vector to reach it.
class MemoryStream : public ByteStream {
 public:
  explicit MemoryStream(std::string name = "memory") : name_(std::move(name)) {}
  MemoryStream(std::vector<uint8_t> bytes, std::string name = "memory")
      : bytes_(std::move(bytes)), name_(std::move(name)) {}

  size_t Read(void* data, size_t size) override {
    size_t n = std::min(size, bytes_.size() - position_);
    if (n) std::memcpy(data, bytes_.data() + position_, n);
    position_ += n;
    return n;
  }
  void Write(const void* data, size_t size) override {
    const auto* p = static_cast<const uint8_t*>(data);
    // Writing past the end grows the vector; writing inside it overwrites bytes in place.
    if (position_ + size > bytes_.size()) bytes_.resize(position_ + size);
    std::copy(p, p + size, bytes_.begin() + position_);
    position_ += size;
  }
  int64_t Length() const override { return static_cast<int64_t>(bytes_.size()); }
  int64_t Position() const override { return static_cast<int64_t>(position_); }
  std::string Name() const override { return name_; }
  void SeekTo(int64_t position) override {
    // Negative positions go to 0 and positions beyond the end go to the end: SeekTo(10) on 4 bytes
    // gives 4.
    position_ = std::min(size_t(position < 0 ? 0 : position), bytes_.size());
  }

  const std::vector<uint8_t>& Bytes() const { return bytes_; }
  void Rewind() { position_ = 0; }

 private:
  std::vector<uint8_t> bytes_;
  size_t position_ = 0;
  std::string name_;
};

// SHA-256 with the system's own implementation (Windows CNG, bcrypt).
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

class File;

using Sha256Digest = std::array<uint8_t, 32>;

// A running hash: feed bytes, then take the digest once.
class Sha256 {
 public:
  // Throws std::runtime_error when the system offers no SHA-256.
  Sha256();
  ~Sha256();
  Sha256(const Sha256&) = delete;
  Sha256& operator=(const Sha256&) = delete;

  void Update(const void* data, size_t size);
  Sha256Digest Finish();

 private:
  void* algorithm_ = nullptr;
  void* hash_ = nullptr;
};

// 64 lowercase hexadecimal digits.
std::string HexDigest(const Sha256Digest& digest);

// The hash of a whole open file, read from its start in chunks of a fixed
// size whatever the file's length; the file's position is put back
// afterwards. Read errors raise FileError naming the file.
Sha256Digest Sha256OfFile(File& file);
// The same for a file named by its path, opened for reading while others may
// read it too.
Sha256Digest Sha256OfFile(const std::string& path);

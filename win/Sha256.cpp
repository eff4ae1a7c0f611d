/*
 * Hashes data with SHA-256 through the Windows CNG calls: the constructor opens an algorithm
 * provider and a hash object, Update feeds bytes in pieces of at most 1 MiB, and Finish writes the
 * digest. Any failing call throws std::runtime_error naming the call and its status. Sha256OfFile
 * reads a whole file from its start and puts the position back.
 */
#include "win/Sha256.h"

#include <windows.h>
#include <bcrypt.h>

#include <cstdio>
#include <stdexcept>
#include <vector>

#include "win/File.h"

namespace {

constexpr size_t kChunkSize = 1 << 20;

void Check(NTSTATUS status, const char* what) {
  if (BCRYPT_SUCCESS(status)) return;
  char text[96];
  std::snprintf(text, sizeof text, "SHA-256: %s failed with status 0x%08lX", what,
                static_cast<unsigned long>(status));
  throw std::runtime_error(text);
}

}  // namespace

Sha256::Sha256() {
  BCRYPT_ALG_HANDLE algorithm = nullptr;
  Check(BCryptOpenAlgorithmProvider(&algorithm, BCRYPT_SHA256_ALGORITHM, nullptr, 0),
        "BCryptOpenAlgorithmProvider");
  algorithm_ = algorithm;
  BCRYPT_HASH_HANDLE hash = nullptr;
  NTSTATUS status = BCryptCreateHash(algorithm, &hash, nullptr, 0, nullptr, 0, 0);
  if (!BCRYPT_SUCCESS(status)) {
    // The destructor does not run when a constructor throws, so the provider opened above is
    // closed here.
    BCryptCloseAlgorithmProvider(algorithm, 0);
    Check(status, "BCryptCreateHash");
  }
  hash_ = hash;
}

Sha256::~Sha256() {
  if (hash_) BCryptDestroyHash(static_cast<BCRYPT_HASH_HANDLE>(hash_));
  if (algorithm_) BCryptCloseAlgorithmProvider(static_cast<BCRYPT_ALG_HANDLE>(algorithm_), 0);
}

void Sha256::Update(const void* data, size_t size) {
  // BCryptHashData takes a non-const pointer, so the constness is cast away.
  auto* p = static_cast<uint8_t*>(const_cast<void*>(data));
  while (size > 0) {
    const ULONG chunk = ULONG(size < kChunkSize ? size : kChunkSize);
    Check(BCryptHashData(static_cast<BCRYPT_HASH_HANDLE>(hash_), p, chunk, 0), "BCryptHashData");
    p += chunk;
    size -= chunk;
  }
}

Sha256Digest Sha256::Finish() {
  Sha256Digest digest{};
  Check(BCryptFinishHash(static_cast<BCRYPT_HASH_HANDLE>(hash_), digest.data(),
                         ULONG(digest.size()), 0),
        "BCryptFinishHash");
  return digest;
}

std::string HexDigest(const Sha256Digest& digest) {
  static const char kHex[] = "0123456789abcdef";
  std::string text;
  for (uint8_t b : digest) {
    // High nibble first, in lowercase: byte 0xA5 gives a5.
    text += kHex[b >> 4];
    text += kHex[b & 15];
  }
  return text;
}

Sha256Digest Sha256OfFile(File& file) {
  const int64_t saved = file.Position();
  // Hashing starts from byte 0 whatever the caller's position, which is restored after the last
  // read.
  file.Seek(0, File::begin);
  Sha256 hash;
  std::vector<uint8_t> buffer(kChunkSize);
  for (;;) {
    const size_t got = file.Read(buffer.data(), buffer.size());
    if (got == 0) break;
    hash.Update(buffer.data(), got);
  }
  file.Seek(saved, File::begin);
  return hash.Finish();
}

Sha256Digest Sha256OfFile(const std::string& path) {
  File file;
  file.OpenOrThrow(path, File::modeRead | File::shareDenyWrite);
  return Sha256OfFile(file);
}

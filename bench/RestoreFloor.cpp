// The floor of restoring a package under this Windows: creates the corpus's
// directories and files with their bytes, times and attributes and does
// nothing else. The bytes come uncompressed, one file after the other, from
// a blob that the corpus generator wrote beside its manifest, so what this
// program costs is the file system's part of `lvp extract` alone.
//
// Usage: RestoreFloor MANIFEST BLOB TARGET
// MANIFEST, UTF-8, a line per directory or file, parents first:
//   D <tab> relative\path
//   F <tab> size <tab> mtime <tab> atime <tab> attributes <tab> relative\path
// (times in seconds since 1970; the creation time is set to mtime, as the
// package keeps it on this file system).
#include <windows.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

constexpr DWORD kBufferSize = 1 << 20;
constexpr DWORD kSpecialAttributes =
    FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM;

std::wstring Widen(const std::string& text, UINT codePage) {
  if (text.empty()) return {};
  int n = MultiByteToWideChar(codePage, 0, text.data(), int(text.size()), nullptr, 0);
  std::wstring wide(size_t(n), L'\0');
  MultiByteToWideChar(codePage, 0, text.data(), int(text.size()), &wide[0], n);
  return wide;
}

int Fail(const std::string& what, const std::string& path) {
  std::fprintf(stderr, "RestoreFloor: %s %s failed (error %lu)\n", what.c_str(), path.c_str(),
               GetLastError());
  return 1;
}

FILETIME ToFileTime(int64_t seconds) {
  const int64_t ticks = seconds * 10000000LL + 116444736000000000LL;
  FILETIME ft;
  ft.dwLowDateTime = DWORD(ticks);
  ft.dwHighDateTime = DWORD(uint64_t(ticks) >> 32);
  return ft;
}

bool ReadWhole(const char* path, std::string& text) {
  HANDLE h = CreateFileA(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
  if (h == INVALID_HANDLE_VALUE) return false;
  LARGE_INTEGER size;
  bool ok = GetFileSizeEx(h, &size) != FALSE;
  if (ok) {
    text.resize(size_t(size.QuadPart));
    DWORD got = 0;
    ok = text.empty() ||
         (ReadFile(h, &text[0], DWORD(text.size()), &got, nullptr) && got == text.size());
  }
  CloseHandle(h);
  return ok;
}

// Hands out the blob's bytes in order, through one buffer.
class BlobReader {
 public:
  explicit BlobReader(HANDLE h) : h_(h), buffer_(kBufferSize) {}

  // Points at up to `wanted` of the next bytes; returns how many, 0 at the end.
  DWORD Next(uint64_t wanted, const char** bytes) {
    if (position_ == filled_) {
      position_ = filled_ = 0;
      if (!ReadFile(h_, buffer_.data(), kBufferSize, &filled_, nullptr)) filled_ = 0;
    }
    DWORD n = filled_ - position_;
    if (uint64_t(n) > wanted) n = DWORD(wanted);
    *bytes = buffer_.data() + position_;
    position_ += n;
    return n;
  }

 private:
  HANDLE h_;
  std::vector<char> buffer_;
  DWORD filled_ = 0, position_ = 0;
};

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fputs("usage: RestoreFloor MANIFEST BLOB TARGET\n", stderr);
    return 2;
  }
  std::string manifest;
  if (!ReadWhole(argv[1], manifest)) return Fail("reading", argv[1]);
  HANDLE blob = CreateFileA(argv[2], GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                            FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
  if (blob == INVALID_HANDLE_VALUE) return Fail("opening", argv[2]);
  BlobReader reader(blob);
  const std::wstring target = Widen(argv[3], CP_ACP) + L"\\";
  CreateDirectoryW(target.c_str(), nullptr);

  size_t files = 0;
  for (size_t start = 0; start < manifest.size();) {
    size_t end = manifest.find('\n', start);
    if (end == std::string::npos) end = manifest.size();
    const std::string line = manifest.substr(start, end - start);
    start = end + 1;
    if (line.size() < 3) continue;
    const std::string relative = line.substr(line.rfind('\t') + 1);
    const std::wstring path = target + Widen(relative, CP_UTF8);
    if (line[0] == 'D') {
      if (!CreateDirectoryW(path.c_str(), nullptr) && GetLastError() != ERROR_ALREADY_EXISTS)
        return Fail("creating the directory", relative);
      continue;
    }
    char* field = const_cast<char*>(line.c_str()) + 2;
    const uint64_t size = std::strtoull(field, &field, 10);
    const int64_t mtime = std::strtoll(field, &field, 10);
    const int64_t atime = std::strtoll(field, &field, 10);
    const DWORD attributes = DWORD(std::strtoul(field, &field, 10));

    HANDLE h = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                           FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE) return Fail("creating", relative);
    for (uint64_t left = size; left > 0;) {
      const char* bytes = nullptr;
      DWORD n = reader.Next(left, &bytes);
      DWORD written = 0;
      if (n == 0) return Fail("reading the blob for", relative);
      if (!WriteFile(h, bytes, n, &written, nullptr) || written != n)
        return Fail("writing", relative);
      left -= n;
    }
    const FILETIME write = ToFileTime(mtime), access = ToFileTime(atime);
    if (!SetFileTime(h, &write, &access, &write)) return Fail("setting the times of", relative);
    CloseHandle(h);
    if ((attributes & kSpecialAttributes) && !SetFileAttributesW(path.c_str(), attributes))
      return Fail("setting the attributes of", relative);
    ++files;
  }
  CloseHandle(blob);
  std::printf("restored %zu files below %s\n", files, argv[3]);
  return 0;
}

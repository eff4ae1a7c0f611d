#include "tests/support/TestSupport.h"

#include <windows.h>

#include <random>
#include <stdexcept>

#include "host/HostNames.h"
#include "package/FileSystem.h"

namespace testing_support {

namespace {

int64_t ToSeconds(const FILETIME& ft) {
  int64_t ticks = (int64_t(ft.dwHighDateTime) << 32) | ft.dwLowDateTime;
  return ticks == 0 ? 0 : (ticks - 116444736000000000LL) / 10000000LL;
}

}  // namespace

std::string ScratchDir(const std::string& name) {
  CreateDirectoryA("C:\\lumvex-tests", nullptr);
  std::string dir = "C:\\lumvex-tests\\" + name;
  DeleteDirectoryTree(dir);
  CreateDirectoryA(dir.c_str(), nullptr);
  return dir;
}

void WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
  SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_NORMAL);
  HANDLE h = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
  if (h == INVALID_HANDLE_VALUE) throw std::runtime_error("cannot create " + path);
  DWORD written = 0;
  if (!bytes.empty()) WriteFile(h, bytes.data(), DWORD(bytes.size()), &written, nullptr);
  CloseHandle(h);
}

void WriteText(const std::string& path, const std::string& text) {
  WriteBytes(path, std::vector<uint8_t>(text.begin(), text.end()));
}

std::vector<uint8_t> ReadBytes(const std::string& path) {
  HANDLE h = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                         OPEN_EXISTING, 0, nullptr);
  if (h == INVALID_HANDLE_VALUE) throw std::runtime_error("cannot open " + path);
  std::vector<uint8_t> bytes(GetFileSize(h, nullptr));
  DWORD got = 0;
  if (!bytes.empty()) ReadFile(h, bytes.data(), DWORD(bytes.size()), &got, nullptr);
  CloseHandle(h);
  bytes.resize(got);
  return bytes;
}

bool PathExists(const std::string& path) {
  return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

std::vector<uint8_t> RandomBytes(size_t n, uint32_t seed) {
  std::mt19937 random(seed);
  std::vector<uint8_t> bytes(n);
  for (auto& b : bytes) b = uint8_t(random());
  return bytes;
}

void SetHostProgramRoot(const std::string& root) {
  if (root.empty()) {
    RegDeleteKeyA(HKEY_LOCAL_MACHINE, host::kAppPathsKey);
    return;
  }
  HKEY key;
  RegCreateKeyExA(HKEY_LOCAL_MACHINE, host::kAppPathsKey, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr,
                  &key, nullptr);
  RegSetValueExA(key, host::kProgramRootValue, 0, REG_SZ,
                 reinterpret_cast<const BYTE*>(root.c_str()), DWORD(root.size() + 1));
  RegCloseKey(key);
}

void SetHostProfile(const std::string& key, const std::string& value) {
  WriteProfileStringA(host::kProfileSection, key.c_str(), value.c_str());
}

DiskStatus StatusOf(const std::string& path) {
  WIN32_FILE_ATTRIBUTE_DATA data;
  DiskStatus status;
  if (!GetFileAttributesExA(path.c_str(), GetFileExInfoStandard, &data)) return status;
  status.mtime = ToSeconds(data.ftLastWriteTime);
  status.atime = ToSeconds(data.ftLastAccessTime);
  status.attributes = data.dwFileAttributes;
  return status;
}

void SetWriteTime(const std::string& path, int64_t seconds) {
  HANDLE h = CreateFileA(path.c_str(), GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ, nullptr,
                         OPEN_EXISTING, 0, nullptr);
  int64_t ticks = seconds * 10000000LL + 116444736000000000LL;
  FILETIME ft{DWORD(ticks), DWORD(uint64_t(ticks) >> 32)};
  SetFileTime(h, nullptr, &ft, &ft);
  CloseHandle(h);
}

void MakeReadOnly(const std::string& path, bool readOnly) {
  SetFileAttributesA(path.c_str(), readOnly ? FILE_ATTRIBUTE_READONLY : FILE_ATTRIBUTE_NORMAL);
}

std::string ProgramDirectory() {
  char path[MAX_PATH] = {};
  GetModuleFileNameA(nullptr, path, MAX_PATH);
  return DirectoryPart(path);
}

}  // namespace testing_support

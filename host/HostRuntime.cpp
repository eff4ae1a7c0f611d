/*
 * Reads the host's program root from the registry and its project values from a WIN.INI profile
 * section, and writes profile values back.
 */
#include "host/HostRuntime.h"

#include <windows.h>

#include "host/HostNames.h"

std::string ReadProgramRoot() {
  HKEY key;
  // A key that does not open gives an empty root, as does a missing or non-string value.
  if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, host::kAppPathsKey, 0, KEY_ALL_ACCESS, &key) !=
      ERROR_SUCCESS)
    return {};
  // The value is read into 200 bytes: a root of up to 199 characters with
  // its NUL.
  char value[200] = {};
  DWORD size = sizeof value;
  DWORD type = 0;
  LONG result = RegQueryValueExA(key, host::kProgramRootValue, nullptr, &type,
                                 reinterpret_cast<BYTE*>(value), &size);
  RegCloseKey(key);
  if (result != ERROR_SUCCESS || (type != REG_SZ && type != REG_EXPAND_SZ)) return {};
  // strnlen stops at 200 bytes, so a value stored without its NUL is not read past the buffer.
  return std::string(value, strnlen(value, sizeof value));
}

std::string ReadHostProfile(const char* key) {
  // A missing key gives the empty default; a longer value comes back cut to 259 characters.
  char value[260] = {};
  GetProfileStringA(host::kProfileSection, key, "", value, sizeof value);
  return value;
}

std::string ReadProjectRoot() { return ReadHostProfile(host::kApplicationDirectoryKey); }

void WriteHostProfile(const char* key, const std::string& value) {
  WriteProfileStringA(host::kProfileSection, key, value.c_str());
}

/*
 * Builds, writes, reads and removes one uninstall entry under kProgramsListKey in
 * HKEY_LOCAL_MACHINE. MakeProgramsListEntry derives the values from the installer's path, the two
 * install paths, the project name and a byte count. WriteProgramsListEntry replaces the whole key
 * with these values, and ReadProgramsListEntry reads them back, with missing or mistyped values as
 * empty or 0. RemoveProgramsListEntryFor deletes the key only when its install location names the
 * same directory as the given path. That comparison uses full, upper-case UTF-16 paths without
 * trailing separators.
 */
#include "install/ProgramsListEntry.h"

#include <windows.h>
#include <shlwapi.h>

#include <vector>

#include "win/CodePage.h"
#include "win/SystemError.h"

namespace {

const char kDisplayName[] = "Corvane 运行系统";
const char kPublisher[] = "Lumvex";
const char kFallbackVersion[] = "1.0";

// The length includes the terminating NUL, as REG_SZ data should; "abc" is written as 4 bytes.
LONG SetString(HKEY key, const char* name, const std::string& value) {
  return RegSetValueExA(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                        DWORD(value.size() + 1));
}

LONG SetNumber(HKEY key, const char* name, uint32_t value) {
  const DWORD number = value;
  return RegSetValueExA(key, name, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&number),
                        sizeof number);
}

std::string GetString(HKEY key, const char* name) {
  char buffer[2048] = {};
  // Passing one byte less than the zeroed buffer leaves a NUL after any string stored without one;
  // longer values fail the query and read as empty.
  DWORD size = sizeof buffer - 1;
  DWORD type = 0;
  if (RegQueryValueExA(key, name, nullptr, &type, reinterpret_cast<BYTE*>(buffer), &size) !=
          ERROR_SUCCESS ||
      type != REG_SZ)
    return {};
  return buffer;
}

// Zero stands for a missing value or one whose type is not REG_DWORD.
uint32_t GetNumber(HKEY key, const char* name) {
  DWORD value = 0, size = sizeof value, type = 0;
  if (RegQueryValueExA(key, name, nullptr, &type, reinterpret_cast<BYTE*>(&value), &size) !=
          ERROR_SUCCESS ||
      type != REG_DWORD)
    return 0;
  return value;
}

// Upper case in UTF-16, without trailing backslashes, for comparing paths as
// the file system does.
std::u16string ComparablePath(std::string path) {
  char full[MAX_PATH] = {};
  const DWORD n = GetFullPathNameA(path.c_str(), MAX_PATH, full, nullptr);
  // When the full path cannot be got or does not fit MAX_PATH, the path is compared as given.
  if (n > 0 && n < MAX_PATH) path.assign(full, n);
  while (!path.empty() && (path.back() == '\\' || path.back() == '/')) path.pop_back();
  std::u16string wide = AnsiToWide(path);
  // Upper-casing in UTF-16 folds non-ASCII letters too; with trailing separators already stripped,
  // "C:\A\" and "c:\a" compare equal.
  if (!wide.empty()) CharUpperBuffW(reinterpret_cast<wchar_t*>(&wide[0]), DWORD(wide.size()));
  return wide;
}

}  // namespace

bool SamePath(const std::string& a, const std::string& b) {
  return ComparablePath(a) == ComparablePath(b);
}

bool PathIsInside(const std::string& path, const std::string& directory) {
  const std::u16string inner = ComparablePath(path);
  const std::u16string outer = ComparablePath(directory);
  // An empty directory contains nothing, and a shorter path cannot lie inside a longer one.
  if (outer.empty() || inner.size() < outer.size()) return false;
  if (inner.compare(0, outer.size(), outer) != 0) return false;
  // The prefix must end at a backslash, so C:\AB is not inside C:\A; a path equal to the directory
  // counts as inside it.
  return inner.size() == outer.size() || inner[outer.size()] == u'\\';
}

std::string UninstallCommand(const std::string& installer, const std::string& programPath,
                             const std::string& projectPath, bool quiet) {
  // For quiet, "C:\x\setup.exe", P and Q this gives "C:\x\setup.exe" /S /uninstall /program="P"
  // /project="Q"; the quotes keep paths with spaces whole for SplitCommandLine.
  return "\"" + installer + "\"" + (quiet ? " /S" : "") + " /uninstall /program=\"" + programPath +
         "\" /project=\"" + projectPath + "\"";
}

std::string ProgramFileVersion(const std::string& path) {
  DWORD ignored = 0;
  const DWORD size = GetFileVersionInfoSizeA(path.c_str(), &ignored);
  // Zero means no version resource or an unreadable file; the caller then falls back to a fixed
  // version.
  if (size == 0) return {};
  std::vector<char> block(size);
  VS_FIXEDFILEINFO* info = nullptr;
  UINT length = 0;
  if (!GetFileVersionInfoA(path.c_str(), 0, size, block.data()) ||
      !VerQueryValueA(block.data(), "\\", reinterpret_cast<void**>(&info), &length) || !info)
    return {};
  // Joins the product version's four 16-bit parts, e.g. MS 0x00020003 and LS 0x00040005 give
  // 2.3.4.5.
  return std::to_string(HIWORD(info->dwProductVersionMS)) + "." +
         std::to_string(LOWORD(info->dwProductVersionMS)) + "." +
         std::to_string(HIWORD(info->dwProductVersionLS)) + "." +
         std::to_string(LOWORD(info->dwProductVersionLS));
}

ProgramsListEntry MakeProgramsListEntry(const std::string& installer,
                                        const std::string& programPath,
                                        const std::string& projectPath,
                                        const std::string& projectName, int64_t bytes) {
  ProgramsListEntry entry;
  entry.displayName = projectName.empty() ? std::string(kDisplayName)
                                          : std::string(kDisplayName) + " - " + projectName;
  entry.displayVersion = ProgramFileVersion(installer);
  if (entry.displayVersion.empty()) entry.displayVersion = kFallbackVersion;
  entry.publisher = kPublisher;
  entry.installLocation = programPath;
  entry.displayIcon = installer;
  entry.uninstallString = UninstallCommand(installer, programPath, projectPath, false);
  entry.quietUninstallString = UninstallCommand(installer, programPath, projectPath, true);
  // Rounded up to whole KiB: 1 or 1024 bytes give 1, and 1025 gives 2; more than 0xFFFFFFFF KiB is
  // clamped to fit the DWORD.
  const int64_t kib = (bytes + 1023) / 1024;
  entry.estimatedSizeKiB = kib > 0xFFFFFFFFll ? 0xFFFFFFFFu : uint32_t(kib);
  return entry;
}

bool WriteProgramsListEntry(const ProgramsListEntry& entry, std::string& reason) {
  // An entry from an earlier install may hold values this one does not set.
  SHDeleteKeyA(HKEY_LOCAL_MACHINE, kProgramsListKey);
  HKEY key;
  const LONG created =
      RegCreateKeyExA(HKEY_LOCAL_MACHINE, kProgramsListKey, 0, nullptr, REG_OPTION_NON_VOLATILE,
                      KEY_ALL_ACCESS, nullptr, &key, nullptr);
  if (created != ERROR_SUCCESS) {
    reason = SystemErrorText(DWORD(created));
    return false;
  }
  // Every value is attempted and the key is closed before any result is checked; the first
  // failure's text is returned, and the values that were written remain.
  const LONG results[] = {
      SetString(key, "DisplayName", entry.displayName),
      SetString(key, "DisplayVersion", entry.displayVersion),
      SetString(key, "Publisher", entry.publisher),
      SetString(key, "InstallLocation", entry.installLocation),
      SetString(key, "DisplayIcon", entry.displayIcon),
      SetString(key, "UninstallString", entry.uninstallString),
      SetString(key, "QuietUninstallString", entry.quietUninstallString),
      SetNumber(key, "EstimatedSize", entry.estimatedSizeKiB),
      SetNumber(key, "NoModify", entry.noModify),
      SetNumber(key, "NoRepair", entry.noRepair),
  };
  RegCloseKey(key);
  for (LONG result : results) {
    if (result != ERROR_SUCCESS) {
      reason = SystemErrorText(DWORD(result));
      return false;
    }
  }
  return true;
}

bool ReadProgramsListEntry(ProgramsListEntry& entry) {
  HKEY key;
  // False only when the key cannot be opened; the values read afterwards may still be empty or 0.
  if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, kProgramsListKey, 0, KEY_READ, &key) != ERROR_SUCCESS)
    return false;
  entry.displayName = GetString(key, "DisplayName");
  entry.displayVersion = GetString(key, "DisplayVersion");
  entry.publisher = GetString(key, "Publisher");
  entry.installLocation = GetString(key, "InstallLocation");
  entry.displayIcon = GetString(key, "DisplayIcon");
  entry.uninstallString = GetString(key, "UninstallString");
  entry.quietUninstallString = GetString(key, "QuietUninstallString");
  entry.estimatedSizeKiB = GetNumber(key, "EstimatedSize");
  entry.noModify = GetNumber(key, "NoModify");
  entry.noRepair = GetNumber(key, "NoRepair");
  RegCloseKey(key);
  return true;
}

bool RemoveProgramsListEntryFor(const std::string& programPath) {
  ProgramsListEntry entry;
  if (!ReadProgramsListEntry(entry)) return false;
  // An entry written for another program path is left in place.
  if (!SamePath(entry.installLocation, programPath)) return false;
  return SHDeleteKeyA(HKEY_LOCAL_MACHINE, kProgramsListKey) == ERROR_SUCCESS;
}

/*
 * Removes an installation from two typed paths, after refusing any path that is empty or would
 * delete a drive root, a share root or a tree holding the Windows or system directories.
 * IsProtectedDirectory resolves the typed path to its full, long form and compares it, case-blind
 * in UTF-16, with each system directory. UninstallPackage checks both paths before it changes
 * anything. It then stops the service programs, deletes the program tree, the host class key and
 * the project tree, and last the shortcuts, moving the progress bar to 0, 2 and 5 along the way.
 */
#include "install/Uninstall.h"

#include <windows.h>
#include <shlwapi.h>

#include "host/HostNames.h"
#include "install/InstallLog.h"
#include "install/InstallSequence.h"
#include "install/PostInstallActions.h"
#include "install/ServicePrograms.h"
#include "install/Shortcuts.h"
#include "package/FileSystem.h"
#include "package/Package.h"
#include "win/AnsiText.h"
#include "win/CodePage.h"
#include "win/MessageBox.h"
#include "win/StringTable.h"

const char kUninstallDoneText[] = "程序及工程文件卸载完成";
const char kUninstallEmptyPathText[] = "请输入程序安装路径和工程安装路径!";
const char kUninstallProtectedPathText[] =
    "不能卸载 \"%s\": 它是驱动器根目录、Windows目录或系统目录, 或者包含它们!";

namespace {

constexpr DWORD kAfterStopPauseMs = 100;

std::string FullPathOf(const std::string& path) {
  char buffer[MAX_PATH] = {};
  DWORD n = GetFullPathNameA(path.c_str(), MAX_PATH, buffer, nullptr);
  // A return of MAX_PATH or more is the buffer size the full name would need, so it counts as
  // failure; the empty result makes IsProtectedDirectory refuse the path.
  if (n == 0 || n >= MAX_PATH) return {};
  std::string full(buffer, n);
  // Short (8.3) names of existing directories in their long form.
  char longBuffer[MAX_PATH] = {};
  n = GetLongPathNameA(full.c_str(), longBuffer, MAX_PATH);
  // When GetLongPathNameA fails, as it does for a path that does not exist, the full form from
  // GetFullPathNameA is kept.
  if (n > 0 && n < MAX_PATH) full.assign(longBuffer, n);
  return full;
}

std::string WithoutTrailingBackslashes(std::string path) {
  while (!path.empty() && AnsiFindLast(path, '\\') == path.size() - 1) path.pop_back();
  return path;
}

// Case-blind comparison as the file system makes it, in UTF-16.
std::u16string FoldedCase(const std::string& path) {
  std::u16string wide = AnsiToWide(path);
  if (!wide.empty()) CharUpperBuffW(reinterpret_cast<wchar_t*>(&wide[0]), DWORD(wide.size()));
  return wide;
}

// True when directory is inside (or is) container; both without trailing
// backslashes.
bool Holds(const std::string& container, const std::string& directory) {
  const std::u16string outer = FoldedCase(container);
  const std::u16string inner = FoldedCase(directory);
  // Matching stops only at a backslash: container "C:\Win" does not hold "C:\Windows", because the
  // next character is 'd', while "C:\Windows" holds "C:\Windows\System32".
  if (outer.empty() || inner.size() < outer.size()) return false;
  if (inner.compare(0, outer.size(), outer) != 0) return false;
  return inner.size() == outer.size() || inner[outer.size()] == u'\\';
}

std::vector<std::string> SystemDirectories() {
  std::vector<std::string> directories = {WindowsDirectory(), SystemDirectory()};
  char buffer[MAX_PATH] = {};
  UINT n = GetSystemWow64DirectoryA(buffer, MAX_PATH);
  // The WOW64 directory is added only when the call fills the buffer; on a system without one it
  // returns 0.
  if (n > 0 && n < MAX_PATH) directories.emplace_back(buffer, n);
  return directories;
}

// Deletes the tree and says in the log whether anything stayed (read-only
// files and files in use are passed over).
void DeleteTreeLogged(const std::string& path) {
  // Existence is checked before deleting so the log can tell three cases apart: absent, wholly
  // deleted, or partly left.
  const bool existed = GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES;
  DeleteDirectoryTree(path);
  if (!existed)
    LogStep("directory " + path + " not there");
  else if (GetFileAttributesA(path.c_str()) == INVALID_FILE_ATTRIBUTES)
    LogStep("directory " + path + " deleted");
  else
    LogStep("directory " + path + " deleted in part: read-only files and files in use stay");
}

}  // namespace

bool IsProtectedDirectory(const std::string& path) {
  if (TrimWhiteSpace(path).empty()) return true;
  // The tree walk lists path + "\\*.*": that is the directory to judge.
  const std::string full = FullPathOf(path + "\\");
  if (full.empty()) return true;
  if (PathIsRootA(full.c_str())) return true;
  const std::string directory = WithoutTrailingBackslashes(full);
  // Checked again with the backslashes stripped, so forms such as a share root are caught in
  // either shape.
  if (directory.empty() || PathIsRootA(directory.c_str())) return true;
  for (const std::string& system : SystemDirectories()) {
    const std::string systemFull = WithoutTrailingBackslashes(FullPathOf(system));
    // The arguments are the typed directory first: it is refused when it is, or contains, a system
    // directory.
    if (Holds(directory, systemFull)) return true;
  }
  return false;
}

UninstallReport UninstallPackage(Package& package, const std::string& programPath,
                                 const std::string& projectPath, ProgressTarget* progress) {
  UninstallReport report;
  // Both paths pass the checks before any step runs, so a refusal of the project path leaves the
  // program path untouched too.
  for (const std::string& path : {programPath, projectPath}) {
    if (TrimWhiteSpace(path).empty()) {
      AppMessageBox(kUninstallEmptyPathText);
      report.refused = true;
      return report;
    }
    if (IsProtectedDirectory(path)) {
      AppMessageBox(FormatString(kUninstallProtectedPathText, path));
      report.refused = true;
      return report;
    }
  }

  if (progress) {
    progress->SetRange(0, 5);
    progress->SetPos(0);
  }
  LogStep("uninstalling " + programPath + " and " + projectPath);
  package.programRoot = programPath;
  report.failedSteps += StopServicePrograms(package.programRoot);
  Sleep(kAfterStopPauseMs);
  DeleteTreeLogged(programPath);
  if (progress) progress->SetPos(2);

  HKEY key;
  // The key is opened only to learn that it exists and is closed at once; SHDeleteKeyA then
  // removes it with its subkeys.
  if (RegOpenKeyExA(HKEY_CLASSES_ROOT, host::kHostClassKey, 0, KEY_ALL_ACCESS, &key) ==
      ERROR_SUCCESS) {
    RegCloseKey(key);
    SHDeleteKeyA(HKEY_CLASSES_ROOT, host::kHostClassKey);
    LogStep(std::string("registry HKCR\\") + host::kHostClassKey + " deleted");
  }
  DeleteTreeLogged(projectPath);
  if (progress) progress->SetPos(5);

  // No room for the viewer path: the shortcuts cannot be named, and the
  // uninstall ends here without its message.
  if (programPath.size() > kMaxProgramPathForShortcuts) {
    LogStep("program path longer than " + std::to_string(kMaxProgramPathForShortcuts) +
            " bytes: shortcuts left alone");
    return report;
  }
  const std::string viewer = ViewerPath(programPath);
  DeleteDesktopShortcut(viewer);
  DeleteStartupShortcut(viewer);
  DeleteStartMenuFolder();
  LogStep("shortcuts to " + viewer + " and the Start menu folder removed");
  AppMessageBox(kUninstallDoneText);
  return report;
}

// The host runtime's two service programs: found under the program root,
// unregistered before an install or uninstall overwrites or deletes them, and
// registered after an install until their services start automatically.
#include <windows.h>

#include "host/HostNames.h"
#include "install/InstallLog.h"
#include "install/ServiceControl.h"
#include "package/FileSystem.h"
#include "install/ServicePrograms.h"
#include "win/AnsiText.h"
#include "win/FileFind.h"
#include "win/MessageBox.h"

namespace {

// Searched in this order, relative to the program root.
const char* const kServicePrograms[] = {host::kHistoryServiceProgram, host::kGatewayServiceProgram};

constexpr int kUnregisterAttempts = 5;
constexpr int kRegisterAttempts = 3;
constexpr DWORD kRegisterPauseMs = 500;

const char kRegisterFailed[] = "服务程序注册失败 !";
const char kUnregisterFailed[] = "服务程序注消失败 !";

// The history service's program needs its AppID to run as a local service.
const char kHistoryProgramName[] = "Archsvc";

std::string AbsolutePath(const std::string& path) {
  char buffer[MAX_PATH] = {};
  DWORD n = GetFullPathNameA(path.c_str(), MAX_PATH, buffer, nullptr);
  return n > 0 && n < MAX_PATH ? std::string(buffer, n) : path;
}

// Writes the AppID key with LocalService = "0" only when the key does not
// open: an existing key and its values are left as they are.
void EnsureHistoryAppId() {
  HKEY key;
  if (RegOpenKeyExA(HKEY_CLASSES_ROOT, host::kHistoryAppIdKey, 0, KEY_ALL_ACCESS, &key) ==
      ERROR_SUCCESS) {
    RegCloseKey(key);
    return;
  }
  if (RegCreateKeyExA(HKEY_CLASSES_ROOT, host::kHistoryAppIdKey, 0, nullptr,
                      REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS, nullptr, &key,
                      nullptr) != ERROR_SUCCESS)
    return;
  static const BYTE kLocalService[3] = {'0', 0, 0};
  RegSetValueExA(key, host::kHistoryAppIdValue, 0, REG_SZ, kLocalService, sizeof kLocalService);
  RegCloseKey(key);
  LogStep(std::string("registry HKCR\\") + host::kHistoryAppIdKey + " " + host::kHistoryAppIdValue +
          "=0 written");
}

}  // namespace

std::vector<std::string> FindServicePrograms(const std::string& programRoot) {
  std::vector<std::string> paths;
  for (const char* relativePath : kServicePrograms) {
    const std::string searched = programRoot + relativePath;
    std::vector<FoundFile> found;
    if (!FindFiles(searched, found)) continue;
    for (const FoundFile& file : found) {
      if (file.IsDirectory()) continue;
      // The directory as an absolute path, and the name as stored on disk.
      paths.push_back(DirectoryPart(AbsolutePath(searched)) + "\\" + file.name);
      break;
    }
  }
  return paths;
}

bool UnregisterServiceProgram(const std::string& path) {
  const std::string command = QuotedPath(path) + host::kUnregisterSwitch;
  const unsigned result = StartHidden(command);
  const std::string what = "run " + command + ": WinExec " + std::to_string(result);
  if (result < 32) {
    AppMessageBox(kUnregisterFailed);
    LogFailedStep(what + " (not started)");
    return false;
  }
  LogStep(what + " (started)");
  return true;
}

bool RegisterServiceProgram(const std::string& path) {
  SetCurrentDirectoryA(DirectoryPart(path).c_str());
  if (AnsiContains(NamePart(path), kHistoryProgramName)) EnsureHistoryAppId();
  const std::string command = QuotedPath(path) + host::kRegisterSwitch;
  const unsigned result = StartHidden(command);
  const std::string what = "run " + command + ": WinExec " + std::to_string(result);
  if (result < 32) {
    AppMessageBox(kRegisterFailed);
    LogFailedStep(what + " (not started)");
    return false;
  }
  LogStep(what + " (started)");
  return true;
}

int StopServicePrograms(const std::string& programRoot) {
  int failed = 0;
  for (const std::string& path : FindServicePrograms(programRoot)) {
    const std::string name = ServiceProgramName(path);
    int startType = kNoStartType;
    for (int attempt = 0; attempt < kUnregisterAttempts; ++attempt) {
      failed += UnregisterServiceProgram(path) ? 0 : 1;
      CloseWindowsTitled(name);
      startType = QueryServiceStartType(name);
      if (startType == kNoStartType) break;
    }
    // The unregistration runs on by itself: a service still there now is
    // usually gone a moment later, and its files are replaced all the same.
    LogStep("service program " + path + ": " +
            (startType == kNoStartType ? std::string("service gone")
                                       : "service still registered after " +
                                             std::to_string(kUnregisterAttempts) + " attempts"));
  }
  return failed;
}

int RegisterServicePrograms(const std::string& programRoot) {
  int failed = 0;
  for (const std::string& path : FindServicePrograms(programRoot)) {
    const std::string name = ServiceProgramName(path);
    int startType = kNoStartType;
    for (int attempt = 0; attempt < kRegisterAttempts; ++attempt) {
      failed += RegisterServiceProgram(path) ? 0 : 1;
      CloseWindowsTitled(name);
      startType = QueryServiceStartType(name);
      Sleep(kRegisterPauseMs);
      if (startType == kAutoStartType) break;
    }
    if (startType == kAutoStartType) {
      LogStep("service " + name + ": registered, starts automatically");
    } else {
      LogFailedStep("service " + name + ": not set to start automatically after " +
                    std::to_string(kRegisterAttempts) + " registrations (start type " +
                    std::to_string(startType) + ")");
      ++failed;
    }
  }
  return failed;
}

#include "install/InstallSequence.h"

#include <windows.h>
#include <shlwapi.h>

#include <cstring>

#include "host/HostNames.h"
#include "host/HostRuntime.h"
#include "install/InstallLog.h"
#include "install/PackageCheck.h"
#include "install/PostInstallActions.h"
#include "install/ServicePrograms.h"
#include "install/Shortcuts.h"
#include "package/Package.h"
#include "win/File.h"
#include "win/FileStatus.h"
#include "win/MessageBox.h"
#include "win/StringTable.h"

const char kShortcutsSkippedText[] = "程序安装路径超过246字节，未创建快捷方式!";

namespace {

// The installer starts programs in other directories and changes the
// process's current directory for them. The package file is looked up in the
// current directory, so the sequence puts it back when it ends, also when an
// error leaves it early.
class CurrentDirectoryKeeper {
 public:
  CurrentDirectoryKeeper() {
    char buffer[MAX_PATH] = {};
    DWORD n = GetCurrentDirectoryA(MAX_PATH, buffer);
    if (n > 0 && n < MAX_PATH) saved_ = buffer;
  }
  ~CurrentDirectoryKeeper() {
    if (!saved_.empty()) SetCurrentDirectoryA(saved_.c_str());
  }
  CurrentDirectoryKeeper(const CurrentDirectoryKeeper&) = delete;
  CurrentDirectoryKeeper& operator=(const CurrentDirectoryKeeper&) = delete;

 private:
  std::string saved_;
};

void WriteProfileKey(const char* key, const std::string& value) {
  WriteHostProfile(key, value);
  LogStep(std::string("profile [") + host::kProfileSection + "] " + key + "=" + value + " written");
}

void CreateChosenShortcuts(const InstallValues& values) {
  const bool anyChosen =
      values.desktopShortcut || values.startMenuShortcut || values.startupShortcut;
  if (!anyChosen) {
    LogStep("no shortcut chosen");
    return;
  }
  if (values.programPath.size() > kMaxProgramPathForShortcuts) {
    AppMessageBox(kShortcutsSkippedText);
    return;
  }
  const std::string viewer = ViewerPath(values.programPath);
  if (values.desktopShortcut) CreateDesktopShortcut(viewer);
  if (values.startMenuShortcut) CreateStartMenuShortcut(viewer);
  if (values.startupShortcut) CreateStartupShortcut(viewer);
}

}  // namespace

std::string ViewerPath(const std::string& programPath) {
  return programPath + "\\" + host::kViewerProgram;
}

InstallReport InstallPackage(Package& package, const InstallValues& values,
                             ProgressTarget* progress) {
  InstallReport report;
  if (!ReadProgramRoot().empty()) {
    AppMessageBox(LoadText(kIdsHostInstalled));
    report.result = InstallResult::kHostInstalled;
    return report;
  }
  FileStatus status;
  if (!GetFileStatus(host::kPackageFileName, status)) {
    AppMessageBox(LoadText(kIdsNoPackageFile));
    report.result = InstallResult::kNoPackageFile;
    return report;
  }
  File file;
  if (!file.Open(host::kPackageFileName, File::modeRead | File::shareCompat)) {
    AppMessageBox(FormatText(kIdsOpenFailed, host::kPackageFileName));
    report.result = InstallResult::kOpenFailed;
    return report;
  }
  // A package changed after it was made is refused before anything changes.
  if (!PackageChecksumAllowsInstall(file)) {
    report.result = InstallResult::kChecksumMismatch;
    return report;
  }
  CurrentDirectoryKeeper keepCurrentDirectory;

  // Entries left from an install that an error broke off are not run again.
  package.ClearEntries();
  package.SetProgressTarget(progress);
  package.programRoot = values.programPath;
  package.projectRoot = values.projectPath;

  LogStep("installing " + status.FullName() + " into " + values.programPath + " and " +
          values.projectPath);
  // Service programs of an earlier install are unregistered before their
  // files are overwritten.
  report.failedSteps += StopServicePrograms(package.programRoot);
  LoadPackage(file, package);
  report.entries = package.outcomes;
  report.failedSteps += RunPostInstallActions(package);

  const std::string applicationDirectory = values.projectPath + "\\";
  const std::string projectName = ReadProjectName(applicationDirectory);
  WriteProfileKey(host::kApplicationDirectoryKey, applicationDirectory);
  WriteProfileKey(host::kProjectNameKey, projectName);
  file.Close();

  WriteProfileKey(host::kProgramPathKey, values.programPath);
  WriteProfileKey(host::kProjectPathKey, values.projectPath);

  CreateChosenShortcuts(values);
  AppMessageBox(LoadText(kIdsInstallDone));
  return report;
}

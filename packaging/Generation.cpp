#include "packaging/Generation.h"

#include <windows.h>

#include "host/HostNames.h"
#include "host/HostRuntime.h"
#include "package/Package.h"
#include "packaging/BuildFromList.h"
#include "packaging/PackageList.h"
#include "win/File.h"
#include "win/MessageBox.h"
#include "win/StringTable.h"

namespace {

const char kCreateFailed[] = "Create %s file faulse.";

// The package drives the progress target only while it is being written.
class ProgressAttachment {
 public:
  ProgressAttachment(Package& package, ProgressTarget* progress) : package_(package) {
    package_.SetProgressTarget(progress);
  }
  ~ProgressAttachment() { package_.SetProgressTarget(nullptr); }

 private:
  Package& package_;
};

}  // namespace

GenerateResult GeneratePackage(const std::string& outputPath, bool listLoaded, PackageList& list,
                               Package& package, ProgressTarget* progress,
                               const std::string& installerPath) {
  if (!listLoaded) {
    AppMessageBox(LoadText(kIdsGenerateFailed));
    return GenerateResult::kFailed;
  }
  if (ReadProgramRoot().empty()) {
    AppMessageBox(LoadText(kIdsHostNotInstalled));
    return GenerateResult::kFailed;
  }
  // One level only: a missing parent makes creating the package file fail.
  if (GetFileAttributesA(outputPath.c_str()) == INVALID_FILE_ATTRIBUTES)
    CreateDirectoryA(outputPath.c_str(), nullptr);
  const std::string packagePath = outputPath + "\\" + host::kPackageFileName;

  package.ClearEntries();
  BuildFromList(package, list.items);

  File file;
  if (!file.Open(packagePath, File::modeCreate | File::modeWrite | File::shareCompat)) {
    AppMessageBox(FormatString(kCreateFailed, packagePath));
    return GenerateResult::kFailed;
  }
  Archive archive(file, Archive::kStore, Archive::kPackageBufferSize);

  // A progress window keeps its limits as 16-bit values; the Atl.dll entry
  // is not counted, so the last position may pass the upper limit by one.
  if (progress) {
    progress->SetRange(0, list.count & 0xFFFF);
    progress->SetPos(0);
  }
  bool written;
  {
    ProgressAttachment attachment(package, progress);
    written = package.Serialize(archive);
  }
  if (!written) {
    // What was written up to the failing entry stays in the file.
    archive.Close();
    file.Close();
    AppMessageBox(LoadText(kIdsGenerateFailed));
    return GenerateResult::kFailed;
  }

  Sleep(100);
  if (progress) progress->SetPos(0);
  archive.Close();
  file.Close();

  // A missing installer is not reported: the package is complete without it.
  const std::string installerCopy = outputPath + "\\" + host::kInstallerProgram;
  CopyFileA(installerPath.c_str(), installerCopy.c_str(), FALSE);

  AppMessageBox(LoadText(kIdsPackageDone));
  return GenerateResult::kSucceeded;
}

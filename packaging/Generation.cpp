#include "packaging/Generation.h"

#include <windows.h>

#include "host/HostNames.h"
#include "host/HostRuntime.h"
#include "package/Package.h"
#include "packaging/BuildFromList.h"
#include "packaging/PackageList.h"
#include "packaging/PackageOutput.h"
#include "win/File.h"
#include "win/MessageBox.h"
#include "win/StringTable.h"

namespace {

const char kCreateFailed[] = "Create %s file faulse.";
const char kItemRefused[] = "\"%s\" cannot be installed from a package: ";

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
  // The package is written under a temporary name and moved into place when
  // complete: a failure leaves the previous package and checksum file as
  // they were.
  PackageOutput output(outputPath, host::kPackageFileName);
  const std::string& packagePath = output.packagePath();

  package.ClearEntries();
  BuildFromList(package, list.items);
  // The installer would refuse such an entry: the package is not made.
  for (const auto& entry : package.entries) {
    const RecordJudgement judgement = JudgeNames(entry->fileName, entry->logicalDirectory);
    if (judgement.verdict == RecordVerdict::kAccepted) continue;
    AppMessageBox(FormatString(kItemRefused, entry->logicalDirectory + "\\" + entry->fileName) +
                  judgement.reason);
    AppMessageBox(LoadText(kIdsGenerateFailed));
    return GenerateResult::kFailed;
  }

  File file;
  if (!file.Open(output.temporaryPackagePath(),
                 File::modeCreate | File::modeWrite | File::shareCompat)) {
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
    // The partial temporary is removed; the previous package stays.
    archive.Close();
    file.Close();
    AppMessageBox(LoadText(kIdsGenerateFailed));
    return GenerateResult::kFailed;
  }

  Sleep(100);
  if (progress) progress->SetPos(0);
  archive.Close();
  file.Flush();
  file.Close();
  output.Commit();

  // A missing installer is not reported: the package is complete without it.
  output.CopyInstaller(installerPath, host::kInstallerProgram);

  AppMessageBox(LoadText(kIdsPackageDone));
  return GenerateResult::kSucceeded;
}

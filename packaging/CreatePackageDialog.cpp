#include "packaging/CreatePackageDialog.h"

#include "resources/ResourceIds.h"
#include "host/HostNames.h"
#include "packaging/CollectPackageList.h"
#include "packaging/ExtraFilesDialog.h"
#include "packaging/Generation.h"
#include "win/AnsiText.h"
#include "win/DataExchange.h"
#include "win/MessageBox.h"
#include "win/StringTable.h"

namespace {
constexpr char kDefaultOutputPath[] = "C:\\project";
}

std::string InstallerPathFor(const std::string& programPath) {
  return AnsiReplaceAll(programPath, host::kPackagerProgram, host::kInstallerProgram);
}

std::string InstallerPath() {
  char path[MAX_PATH] = {};
  GetModuleFileNameA(nullptr, path, MAX_PATH);
  return InstallerPathFor(path);
}

CreatePackageDialog::CreatePackageDialog(HWND parent) : Dialog(IDD_CREATE_PACKAGE, parent) {}

void CreatePackageDialog::DoDataExchange(DataExchange& dx) {
  dx.Control(IDC_PROGRESS, progressBar);
  dx.Text(IDC_OUTPUT_PATH, outputPath);
}

bool CreatePackageDialog::OnInitDialog() {
  Dialog::OnInitDialog();
  // A list file that ends early raises an error here: it is reported, and
  // neither the rest of the list nor the output path is set.
  listLoaded = CollectPackageList(packageList);
  outputPath = kDefaultOutputPath;
  UpdateData(false);
  return true;
}

bool CreatePackageDialog::OnButtonClicked(int id, HWND button) {
  if (id == IDC_ADVANCED) {
    OnAdvanced();
    return true;
  }
  return Dialog::OnButtonClicked(id, button);
}

void CreatePackageDialog::OnAdvanced() {
  ExtraFilesDialog dialog(handle());
  if (dialog.DoModal() != IDOK) return;
  for (auto& item : dialog.items) packageList.AddItem(std::move(item));
  dialog.items.clear();
}

void CreatePackageDialog::OnOK() {
  if (!UpdateData(true)) return;
  if (outputPath.empty()) {
    AppMessageBox(LoadText(kIdsChooseOutput));
    return;
  }
  // A write error (a full disk) raises FileError out of here: it is reported
  // and the dialog stays open. Every other outcome closes it.
  GeneratePackage(outputPath, listLoaded, packageList, package, &progressBar, InstallerPath());
  Close();
}

void CreatePackageDialog::Close() {
  UpdateData(true);
  EndDialog(IDOK);
}

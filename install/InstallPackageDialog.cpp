#include "install/InstallPackageDialog.h"

#include "resources/ResourceIds.h"
#include "host/HostNames.h"
#include "host/HostRuntime.h"
#include "install/InstallSequence.h"
#include "install/ProgramsListEntry.h"
#include "install/Uninstall.h"
#include "win/DataExchange.h"

namespace {

constexpr char kDefaultProgramPath[] = "C:\\Lumvex";
constexpr char kDefaultProjectPath[] = "C:\\LumvexProject";
constexpr size_t kMaxPathChars = 256;

}  // namespace

InstallPackageDialog::InstallPackageDialog(HWND parent) : Dialog(IDD_INSTALL_PACKAGE, parent) {}

void InstallPackageDialog::DoDataExchange(DataExchange& dx) {
  dx.Control(IDC_PROGRESS, progressBar);
  dx.Text(IDC_PROGRAM_PATH, programPath, kMaxPathChars);
  dx.Text(IDC_PROJECT_PATH, projectPath, kMaxPathChars);
  dx.Check(IDC_DESKTOP_SHORTCUT, desktopShortcut);
  dx.Check(IDC_START_MENU_SHORTCUT, startMenuShortcut);
  dx.Check(IDC_STARTUP_SHORTCUT, startupShortcut);
}

bool InstallPackageDialog::OnInitDialog() {
  Dialog::OnInitDialog();
  programPath = kDefaultProgramPath;
  projectPath = kDefaultProjectPath;
  // The paths of the last install, for installing again or uninstalling.
  const std::string lastProgramPath = ReadHostProfile(host::kProgramPathKey);
  const std::string lastProjectPath = ReadHostProfile(host::kProjectPathKey);
  if (!lastProgramPath.empty()) programPath = lastProgramPath;
  if (!lastProjectPath.empty()) projectPath = lastProjectPath;
  UpdateData(false);
  return true;
}

bool InstallPackageDialog::OnButtonClicked(int id, HWND button) {
  if (id == IDC_UNINSTALL) {
    OnUninstall();
    return true;
  }
  return Dialog::OnButtonClicked(id, button);
}

void InstallPackageDialog::OnOK() {
  if (!UpdateData(true)) return;
  InstallValues values;
  values.programPath = programPath;
  values.projectPath = projectPath;
  values.desktopShortcut = desktopShortcut != 0;
  values.startMenuShortcut = startMenuShortcut != 0;
  values.startupShortcut = startupShortcut != 0;
  // A damaged package raises its error out of here: it is reported and the
  // dialog stays open. Every other outcome has shown its message and closes.
  InstallPackage(package, values, &progressBar);
  Dialog::OnOK();
}

void InstallPackageDialog::OnUninstall() {
  if (!UpdateData(true)) return;
  // An entry in the programs list for this installation (made by an
  // unattended install) goes with it.
  if (!UninstallPackage(package, programPath, projectPath, &progressBar).refused)
    RemoveProgramsListEntryFor(programPath);
}

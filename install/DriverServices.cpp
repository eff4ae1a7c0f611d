// Kernel driver services: removing an earlier one, copying the driver into
// the system's drivers directory and creating its service, started at once
// and at every boot. Failures are shown in message boxes captioned with the
// service name.
#include "install/DriverServices.h"

#include <windows.h>

#include "install/InstallLog.h"
#include "install/ServiceControl.h"
#include "package/FileSystem.h"
#include "win/AnsiText.h"
#include "win/MessageBox.h"
#include "win/SystemError.h"

namespace {

// The message shown when an existing service cannot be opened for stopping and deleting.
const char kDeleteFailed[] = "卸载服务时失败";
const char kManagerFailed[] = "Couldn't open service manager";
const char kCreateFailed[] = "Couldn't create service";
const char kOpenFailed[] = "Couldn't open service";
const char kStartFailed[] = "Couldn't start service";
// Shown when the service name or either driver path has MAX_PATH or more characters.
const char kPathTooLong[] = "Driver path too long";

// Names and paths must fit the 260-byte buffers the service manager and the
// file functions take, with their NUL.
bool FitsPathBuffer(const std::string& text) { return text.size() < MAX_PATH; }

// Shows the service step's message and logs it with the system's reason.
bool ServiceStepFailed(const std::string& name, const char* message) {
  // Taken before the message box, whose calls can overwrite the thread's last error.
  const DWORD error = GetLastError();
  ServiceMessageBox(name, message);
  LogFailedStep("service " + name + ": " + message + " (" + SystemErrorText(error) + ")");
  return false;
}

}  // namespace

bool IsKernelDriverFile(const std::string& fileName) { return AnsiContains(fileName, ".sys"); }

std::string DriverServiceName(const std::string& fileName) {
  // For example, "io.drv.sys" gives the service name "io"; a name with no dot is used whole.
  size_t dot = AnsiFind(fileName, ".");
  return dot == kNotFound ? fileName : fileName.substr(0, dot);
}

std::string InstalledDriverPath(const std::string& fileName) {
  return WindowsDirectory() + "\\system32\\drivers\\" + fileName;
}

bool StopAndDeleteService(const std::string& name) {
  // A service that is not there counts as removed, so the service manager is never opened.
  if (!ServiceExists(name)) return true;
  SC_HANDLE manager = OpenSCManagerA(nullptr, SERVICES_ACTIVE_DATABASEA, SC_MANAGER_ALL_ACCESS);
  if (!manager) {
    LogFailedStep("service " + name + ": service manager did not open (" +
                  SystemErrorText(GetLastError()) + ")");
    return false;
  }
  SC_HANDLE service = OpenServiceA(manager, name.c_str(), DELETE | SERVICE_STOP);
  if (!service) {
    const DWORD error = GetLastError();
    CloseServiceHandle(manager);
    // Puts the OpenServiceA error back after CloseServiceHandle, so ServiceStepFailed reports the
    // reason the open failed.
    SetLastError(error);
    return ServiceStepFailed(name, kDeleteFailed);
  }
  SERVICE_STATUS status;
  // The stop result is not checked, so a service that was not running is still deleted.
  ControlService(service, SERVICE_CONTROL_STOP, &status);
  const bool deleted = DeleteService(service) != FALSE;
  // Read before the handles close, since closing can change the last error.
  const DWORD error = GetLastError();
  CloseServiceHandle(service);
  CloseServiceHandle(manager);
  if (deleted)
    LogStep("service " + name + ": stopped and deleted");
  else
    LogFailedStep("service " + name + ": not deleted (" + SystemErrorText(error) + ")");
  return deleted;
}

bool RemoveDriverService(const std::string& fileName) {
  return StopAndDeleteService(DriverServiceName(fileName));
}

bool InstallDriverFile(const std::string& fileName, const std::string& directory) {
  const std::string name = DriverServiceName(fileName);
  const std::string destination = InstalledDriverPath(fileName);
  const std::string source = directory + "\\" + fileName;
  // Checked before anything is copied, so a path that does not fit leaves neither a copied file
  // nor a service behind.
  if (!FitsPathBuffer(name) || !FitsPathBuffer(destination) || !FitsPathBuffer(source)) {
    ServiceMessageBox(name, kPathTooLong);
    LogFailedStep("driver " + source + ": " + kPathTooLong);
    return false;
  }
  // A driver already installed under that name is kept.
  if (CopyFileA(source.c_str(), destination.c_str(), TRUE))
    LogStep("driver " + source + " copied to " + destination);
  else
    LogStep("driver " + destination + " kept (" + SystemErrorText(GetLastError()) + ")");
  // The service points at the copy in the system's drivers directory, not at the package's
  // directory.
  return CreateDriverService(name, destination);
}

bool CreateDriverService(const std::string& name, const std::string& filePath) {
  // An existing service is left as it is, even when its binary path names another file.
  if (ServiceExists(name)) {
    LogStep("driver service " + name + ": exists, kept");
    return true;
  }
  SC_HANDLE manager = OpenSCManagerA(nullptr, SERVICES_ACTIVE_DATABASEA, SC_MANAGER_ALL_ACCESS);
  if (!manager) return ServiceStepFailed(name, kManagerFailed);
  // The display name is the service name. An automatic start type together with the start below
  // runs the driver now and at every boot.
  SC_HANDLE created =
      CreateServiceA(manager, name.c_str(), name.c_str(), SERVICE_ALL_ACCESS, SERVICE_KERNEL_DRIVER,
                     SERVICE_AUTO_START, SERVICE_ERROR_NORMAL, filePath.c_str(), nullptr, nullptr,
                     nullptr, nullptr, nullptr);
  if (!created) {
    const DWORD error = GetLastError();
    CloseServiceHandle(manager);
    SetLastError(error);
    return ServiceStepFailed(name, kCreateFailed);
  }
  // When this open or the start below fails, the created service stays registered, so a later call
  // finds it and returns true without starting it.
  SC_HANDLE opened = OpenServiceA(manager, name.c_str(), SERVICE_ALL_ACCESS);
  if (!opened) {
    const DWORD error = GetLastError();
    CloseServiceHandle(created);
    CloseServiceHandle(manager);
    SetLastError(error);
    return ServiceStepFailed(name, kOpenFailed);
  }
  const bool started = StartServiceA(created, 0, nullptr) != FALSE;
  // Saved before the three handles close, so the start's own error reaches the message and the
  // log.
  const DWORD error = GetLastError();
  CloseServiceHandle(opened);
  CloseServiceHandle(created);
  CloseServiceHandle(manager);
  if (!started) {
    SetLastError(error);
    return ServiceStepFailed(name, kStartFailed);
  }
  LogStep("driver service " + name + " created for " + filePath + " and started");
  return true;
}

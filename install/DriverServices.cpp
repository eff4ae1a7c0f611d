// Kernel driver services: removing an earlier one, copying the driver into
// the system's drivers directory and creating its service, started at once
// and at every boot. Failures are shown in message boxes captioned with the
// service name.
#include "install/DriverServices.h"

#include <windows.h>

#include "install/ServiceControl.h"
#include "package/FileSystem.h"
#include "win/AnsiText.h"
#include "win/MessageBox.h"

namespace {

const char kDeleteFailed[] = "卸载服务时失败";
const char kManagerFailed[] = "Couldn't open service manager";
const char kCreateFailed[] = "Couldn't create service";
const char kOpenFailed[] = "Couldn't open service";
const char kStartFailed[] = "Couldn't start service";
const char kPathTooLong[] = "Driver path too long";

// Names and paths must fit the 260-byte buffers the service manager and the
// file functions take, with their NUL.
bool FitsPathBuffer(const std::string& text) { return text.size() < MAX_PATH; }

}  // namespace

bool IsKernelDriverFile(const std::string& fileName) { return AnsiContains(fileName, ".sys"); }

std::string DriverServiceName(const std::string& fileName) {
  size_t dot = AnsiFind(fileName, ".");
  return dot == kNotFound ? fileName : fileName.substr(0, dot);
}

std::string InstalledDriverPath(const std::string& fileName) {
  return WindowsDirectory() + "\\system32\\drivers\\" + fileName;
}

bool StopAndDeleteService(const std::string& name) {
  if (!ServiceExists(name)) return true;
  SC_HANDLE manager = OpenSCManagerA(nullptr, SERVICES_ACTIVE_DATABASEA, SC_MANAGER_ALL_ACCESS);
  if (!manager) return false;
  SC_HANDLE service = OpenServiceA(manager, name.c_str(), DELETE | SERVICE_STOP);
  if (!service) {
    CloseServiceHandle(manager);
    ServiceMessageBox(name, kDeleteFailed);
    return false;
  }
  SERVICE_STATUS status;
  ControlService(service, SERVICE_CONTROL_STOP, &status);
  const bool deleted = DeleteService(service) != FALSE;
  CloseServiceHandle(service);
  CloseServiceHandle(manager);
  return deleted;
}

bool RemoveDriverService(const std::string& fileName) {
  return StopAndDeleteService(DriverServiceName(fileName));
}

void InstallDriverFile(const std::string& fileName, const std::string& directory) {
  const std::string name = DriverServiceName(fileName);
  const std::string destination = InstalledDriverPath(fileName);
  const std::string source = directory + "\\" + fileName;
  if (!FitsPathBuffer(name) || !FitsPathBuffer(destination) || !FitsPathBuffer(source)) {
    ServiceMessageBox(name, kPathTooLong);
    return;
  }
  // A driver already installed under that name is kept.
  CopyFileA(source.c_str(), destination.c_str(), TRUE);
  CreateDriverService(name, destination);
}

void CreateDriverService(const std::string& name, const std::string& filePath) {
  if (ServiceExists(name)) return;
  SC_HANDLE manager = OpenSCManagerA(nullptr, SERVICES_ACTIVE_DATABASEA, SC_MANAGER_ALL_ACCESS);
  if (!manager) {
    ServiceMessageBox(name, kManagerFailed);
    return;
  }
  SC_HANDLE created =
      CreateServiceA(manager, name.c_str(), name.c_str(), SERVICE_ALL_ACCESS, SERVICE_KERNEL_DRIVER,
                     SERVICE_AUTO_START, SERVICE_ERROR_NORMAL, filePath.c_str(), nullptr, nullptr,
                     nullptr, nullptr, nullptr);
  if (!created) {
    CloseServiceHandle(manager);
    ServiceMessageBox(name, kCreateFailed);
    return;
  }
  SC_HANDLE opened = OpenServiceA(manager, name.c_str(), SERVICE_ALL_ACCESS);
  if (!opened) {
    CloseServiceHandle(created);
    CloseServiceHandle(manager);
    ServiceMessageBox(name, kOpenFailed);
    return;
  }
  const bool started = StartServiceA(created, 0, nullptr) != FALSE;
  CloseServiceHandle(opened);
  CloseServiceHandle(created);
  CloseServiceHandle(manager);
  if (!started) ServiceMessageBox(name, kStartFailed);
}

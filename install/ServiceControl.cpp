/*
 * Looks up services through the service control manager, closes top-level windows by exact title,
 * and starts command lines hidden. Each service query opens the manager and then the service, and
 * ServiceHandle closes both on every return path.
 */
#include "install/ServiceControl.h"

#include <windows.h>

#include <vector>

#include "win/AnsiText.h"

namespace {

// Service manager and service handles that close themselves.
class ServiceHandle {
 public:
  explicit ServiceHandle(SC_HANDLE handle = nullptr) : handle_(handle) {}
  ~ServiceHandle() {
    if (handle_) CloseServiceHandle(handle_);
  }
  ServiceHandle(const ServiceHandle&) = delete;
  ServiceHandle& operator=(const ServiceHandle&) = delete;
  SC_HANDLE get() const { return handle_; }
  explicit operator bool() const { return handle_ != nullptr; }

 private:
  SC_HANDLE handle_;
};

// A configuration larger than this makes QueryServiceConfigA fail, which QueryServiceStartType
// reports as kNoStartType, the same as a missing service.
constexpr DWORD kConfigBufferSize = 4096;

}  // namespace

std::string ServiceProgramName(const std::string& path) {
  // For C:\Host\Archsvc.exe the last backslash gives Archsvc.exe, and the .exe at offset 7 cuts it
  // to Archsvc; a path without a backslash is taken whole.
  size_t slash = AnsiFindLast(path, '\\');
  std::string name = slash == kNotFound ? path : path.substr(slash + 1);
  size_t exe = AnsiFind(name, ".exe");
  return exe == kNotFound ? std::string() : name.substr(0, exe);
}

int QueryServiceStartType(const std::string& name) {
  ServiceHandle manager(OpenSCManagerA(nullptr, SERVICES_ACTIVE_DATABASEA, SC_MANAGER_ALL_ACCESS));
  if (!manager) return kNoStartType;
  ServiceHandle service(OpenServiceA(manager.get(), name.c_str(), SERVICE_QUERY_CONFIG));
  if (!service) return kNoStartType;
  std::vector<BYTE> buffer(kConfigBufferSize, 0);
  auto* config = reinterpret_cast<QUERY_SERVICE_CONFIGA*>(buffer.data());
  DWORD needed = 0;
  if (!QueryServiceConfigA(service.get(), config, kConfigBufferSize, &needed)) return kNoStartType;
  return int(config->dwStartType);
}

bool ServiceExists(const std::string& name) {
  ServiceHandle manager(OpenSCManagerA(nullptr, SERVICES_ACTIVE_DATABASEA, SC_MANAGER_ALL_ACCESS));
  if (!manager) return false;
  ServiceHandle service(OpenServiceA(manager.get(), name.c_str(), SERVICE_QUERY_CONFIG));
  return bool(service);
}

void CloseWindowsTitled(const std::string& title) {
  // FindWindowA would take an empty title for the windows without one.
  if (title.empty()) return;
  const ULONGLONG deadline = GetTickCount64() + kCloseWindowsTimeoutMs;
  HWND previous = nullptr;
  // Each pass searches again, so closed windows drop out.
  for (HWND window = FindWindowA(nullptr, title.c_str()); window;
       window = FindWindowA(nullptr, title.c_str())) {
    const ULONGLONG now = GetTickCount64();
    if (now >= deadline) return;
    DWORD_PTR result = 0;
    // The timeout is what is left before the deadline, so one hung window cannot push the loop
    // past it: 400 ms remain when 2600 have passed.
    SendMessageTimeoutA(window, WM_CLOSE, 0, 0, SMTO_NORMAL | SMTO_ABORTIFHUNG,
                        UINT(deadline - now), &result);
    // A window that is still there after handling WM_CLOSE refuses to close:
    // do not spin at full speed until the deadline.
    Sleep(window == previous ? 10 : 0);
    previous = window;
  }
}

std::string QuotedPath(const std::string& path) { return "\"" + path + "\""; }

unsigned StartHidden(const std::string& commandLine) {
  return WinExec(commandLine.c_str(), SW_HIDE);
}

/*
 * Supplies the helpers the install tests share: copying fixture files from the test program's
 * directory, polling a condition until a deadline, splitting a file into lines, creating, querying
 * and removing services through the service control manager, checking and deleting keys under
 * HKEY_CLASSES_ROOT, resolving the current user's shell folders and reading shortcut files. The
 * service helpers each open and close their own manager handle, so they need no set order.
 * LoadLink creates the shell link object through COM, so it must run inside a ComScope.
 */
#include "tests/install/InstallTestSupport.h"

#include <windows.h>
#include <objidl.h>
#include <shlobj.h>
#include <shlwapi.h>
#include <shobjidl.h>

#include <stdexcept>

#include "tests/support/TestSupport.h"

namespace install_test {

std::string Fixture(const std::string& name) {
  return testing_support::ProgramDirectory() + "\\" + name;
}

void CopyFixture(const std::string& name, const std::string& destination) {
  // CopyFileA with FALSE overwrites an existing destination; a failed copy throws, so the test
  // stops instead of packing a missing file.
  if (!CopyFileA(Fixture(name).c_str(), destination.c_str(), FALSE))
    throw std::runtime_error("cannot copy " + name + " to " + destination);
}

bool WaitUntil(const std::function<bool()>& condition, unsigned timeoutMs) {
  // The deadline is fixed once; the condition is always tried at least once and then every 50 ms,
  // so a timeout of 0 gives a single check.
  const ULONGLONG deadline = GetTickCount64() + timeoutMs;
  for (;;) {
    if (condition()) return true;
    if (GetTickCount64() >= deadline) return false;
    Sleep(50);
  }
}

// A missing file gives no lines. Every CR is dropped, LF ends a line, and a last line without LF
// is kept only when non-empty: a\r\nb gives {a, b}, and a\n\n gives {a, empty}.
std::vector<std::string> ReadLines(const std::string& path) {
  std::vector<std::string> lines;
  if (!testing_support::PathExists(path)) return lines;
  std::vector<uint8_t> bytes = testing_support::ReadBytes(path);
  std::string line;
  for (uint8_t b : bytes) {
    if (b == '\r') continue;
    if (b == '\n') {
      lines.push_back(line);
      line.clear();
    } else {
      line += char(b);
    }
  }
  if (!line.empty()) lines.push_back(line);
  return lines;
}

// Stops the service if it runs and deletes it, ignoring failures, then waits up to 10 s for it to
// disappear; it returns either way, and silently when no manager can be opened.
void RemoveServiceNow(const std::string& name) {
  SC_HANDLE manager = OpenSCManagerA(nullptr, nullptr, SC_MANAGER_ALL_ACCESS);
  if (!manager) return;
  SC_HANDLE service = OpenServiceA(manager, name.c_str(), SERVICE_STOP | DELETE);
  if (service) {
    SERVICE_STATUS status;
    ControlService(service, SERVICE_CONTROL_STOP, &status);
    DeleteService(service);
    CloseServiceHandle(service);
  }
  CloseServiceHandle(manager);
  WaitUntil([&] { return !QueryService(name).exists; }, 10000);
}

// Registers an own-process service whose binary is notepad.exe from the system directory, with the
// given start type; it is not started, and failure to reach the manager or create the service
// throws.
void CreateTestService(const std::string& name, unsigned long startType) {
  SC_HANDLE manager = OpenSCManagerA(nullptr, nullptr, SC_MANAGER_ALL_ACCESS);
  if (!manager) throw std::runtime_error("no service manager");
  const std::string image = "C:\\windows\\system32\\notepad.exe";
  SC_HANDLE service = CreateServiceA(manager, name.c_str(), name.c_str(), SERVICE_ALL_ACCESS,
                                     SERVICE_WIN32_OWN_PROCESS, startType, SERVICE_ERROR_NORMAL,
                                     image.c_str(), nullptr, nullptr, nullptr, nullptr, nullptr);
  if (!service) {
    CloseServiceHandle(manager);
    throw std::runtime_error("cannot create service " + name);
  }
  CloseServiceHandle(service);
  CloseServiceHandle(manager);
}

ServiceFacts QueryService(const std::string& name) {
  ServiceFacts facts;
  // An unopenable manager or service leaves exists false and every other fact at its default.
  SC_HANDLE manager = OpenSCManagerA(nullptr, nullptr, SC_MANAGER_ALL_ACCESS);
  if (!manager) return facts;
  SC_HANDLE service =
      OpenServiceA(manager, name.c_str(), SERVICE_QUERY_CONFIG | SERVICE_QUERY_STATUS);
  if (service) {
    facts.exists = true;
    // 8192 bytes for the configuration and its strings; if the query still fails, exists stays
    // true while type, start type and path keep their defaults.
    std::vector<BYTE> buffer(8192);
    auto* config = reinterpret_cast<QUERY_SERVICE_CONFIGA*>(buffer.data());
    DWORD needed = 0;
    if (QueryServiceConfigA(service, config, DWORD(buffer.size()), &needed)) {
      facts.type = config->dwServiceType;
      facts.startType = config->dwStartType;
      facts.binaryPath = config->lpBinaryPathName ? config->lpBinaryPathName : "";
    }
    SERVICE_STATUS status = {};
    // state is set only when the status query succeeds.
    if (QueryServiceStatus(service, &status)) facts.state = status.dwCurrentState;
    CloseServiceHandle(service);
  }
  CloseServiceHandle(manager);
  return facts;
}

bool ClassesKeyExists(const std::string& key) {
  HKEY handle;
  // Any failure to open for reading, access denial included, counts as absent.
  if (RegOpenKeyExA(HKEY_CLASSES_ROOT, key.c_str(), 0, KEY_READ, &handle) != ERROR_SUCCESS)
    return false;
  RegCloseKey(handle);
  return true;
}

// Deletes the key with all its subkeys; the result is ignored, so a missing key is no error.
void DeleteClassesKey(const std::string& key) { SHDeleteKeyA(HKEY_CLASSES_ROOT, key.c_str()); }

// The result of CoInitialize is not checked; each ComScope pairs one initialise with one
// uninitialise on the same thread.
ComScope::ComScope() { CoInitialize(nullptr); }
ComScope::~ComScope() { CoUninitialize(); }

namespace {

// Throws when the folder can't be resolved, so callers never get an empty path.
std::string ShellFolder(int csidl) {
  char path[MAX_PATH] = {};
  if (FAILED(SHGetFolderPathA(nullptr, csidl, nullptr, 0, path)))
    throw std::runtime_error("no shell folder");
  return path;
}

}  // namespace

std::string DesktopFolder() { return ShellFolder(CSIDL_DESKTOPDIRECTORY); }
std::string StartupFolder() { return ShellFolder(CSIDL_STARTUP); }
std::string StartMenuFolder() { return ShellFolder(CSIDL_STARTMENU); }

LinkFacts LoadLink(const std::string& path) {
  LinkFacts facts;
  IShellLinkA* link = nullptr;
  if (FAILED(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkA,
                              reinterpret_cast<void**>(&link))))
    return facts;
  IPersistFile* file = nullptr;
  if (SUCCEEDED(link->QueryInterface(IID_IPersistFile, reinterpret_cast<void**>(&file)))) {
    wchar_t wide[MAX_PATH] = {};
    // IPersistFile::Load takes a UTF-16 path, so the path is converted from the ANSI code page.
    MultiByteToWideChar(CP_ACP, 0, path.c_str(), -1, wide, MAX_PATH);
    if (SUCCEEDED(file->Load(wide, STGM_READ))) {
      char target[MAX_PATH] = {};
      // SLGP_RAWPATH returns the target as stored, without expanding environment strings.
      link->GetPath(target, MAX_PATH, nullptr, SLGP_RAWPATH);
      WORD hotKey = 0;
      link->GetHotkey(&hotKey);
      // loaded is set only after a successful load; a missing or unreadable file leaves the facts
      // at their defaults.
      facts.loaded = true;
      facts.target = target;
      facts.hotKey = hotKey;
    }
    file->Release();
  }
  link->Release();
  return facts;
}

}  // namespace install_test

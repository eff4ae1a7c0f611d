// Helpers of the installer tests: the fixture files beside the test program,
// polling for what started programs do, services, and a recording progress
// bar.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "tests/support/TestSupport.h"
#include "win/Progress.h"

namespace install_test {

// A fixture copied beside the test program: Archsvc.exe, CellGate.exe,
// LumvexTestDriver.sys, NotADriver.sys.
std::string Fixture(const std::string& name);
void CopyFixture(const std::string& name, const std::string& destination);

// Polls condition every 50 ms; false when it is still false after timeoutMs.
bool WaitUntil(const std::function<bool()>& condition, unsigned timeoutMs = 10000);

// Lines of a text file; none when it does not exist.
std::vector<std::string> ReadLines(const std::string& path);

// Stops and deletes a service, as a clean-up between tests, and waits until
// the service manager no longer knows it.
void RemoveServiceNow(const std::string& name);
// Creates an own-process service with the start type, for the queries.
void CreateTestService(const std::string& name, unsigned long startType);

struct ServiceFacts {
  bool exists = false;
  unsigned long type = 0;
  unsigned long startType = 0;
  unsigned long state = 0;  // SERVICE_RUNNING and the like
  std::string binaryPath;
};
ServiceFacts QueryService(const std::string& name);

// HKEY_CLASSES_ROOT helpers.
bool ClassesKeyExists(const std::string& key);
void DeleteClassesKey(const std::string& key);

using testing_support::RecordingProgress;

// COM for the calling thread, for the shell links.
class ComScope {
 public:
  ComScope();
  ~ComScope();
};

// The user's shell folders, resolved as the installer resolves them.
std::string DesktopFolder();
std::string StartupFolder();
std::string StartMenuFolder();

struct LinkFacts {
  bool loaded = false;
  std::string target;
  unsigned short hotKey = 0;
};
// Loads a .lnk file back with IShellLinkA and IPersistFile.
LinkFacts LoadLink(const std::string& path);

}  // namespace install_test

/*
 * Reads the project's device configuration, asks the registry for each device class's in-process
 * server, and turns each server path into a package list item that registers the library.
 * AddDriverLibraries drives the chain: ReadDeviceConfig fills the records through a
 * FileConfigSource, CollectDriverClassIds pulls the class IDs, CollectServerPaths keeps those with
 * a server, and ServerLibraryName cuts each path to its last part. A class or path that fails at
 * any step is dropped alone; the others still become items.
 */
#include "packaging/DriverDiscovery.h"

#include <windows.h>

#include <cstring>

#include "host/HostNames.h"
#include "packaging/PackageList.h"
#include "win/AnsiText.h"
#include "win/File.h"
#include "win/StringTable.h"

namespace {

constexpr size_t kServerValueBufferSize = 520;

// Adapts an open File to the source that ReadDeviceRecords reads from; it only borrows the file,
// which must outlive it.
class FileConfigSource : public DeviceConfigSource {
 public:
  explicit FileConfigSource(File& file) : file_(file) {}
  size_t Read(void* data, size_t size) override { return file_.Read(data, size); }
  void SeekFromStart(int64_t offset) override { file_.Seek(offset, File::begin); }
  void Skip(int64_t offset) override { file_.Seek(offset, File::current); }
  void Close() override { file_.Close(); }

 private:
  File& file_;
};

}  // namespace

bool ReadDeviceConfig(const std::string& directory, DeviceRecords& records) {
  // Emptied first, so a failed open leaves no records from an earlier call.
  records = DeviceRecords();
  File file;
  if (!file.Open(directory + host::kDeviceConfigFile, File::modeRead | File::shareCompat))
    return false;
  FileConfigSource source(file);
  return ReadDeviceRecords(source, records);
}

bool FindInprocServer(const std::string& classId, std::string& serverPath) {
  serverPath.clear();
  // The braces are added here, so classId is passed without them: "ABC" gives "CLSID\{ABC}".
  const std::string keyName = "CLSID\\{" + classId + "}";
  HKEY key;
  if (RegOpenKeyExA(HKEY_CLASSES_ROOT, keyName.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS)
    return false;
  HKEY server;
  LONG result = RegOpenKeyExA(key, "InprocServer32", 0, KEY_READ, &server);
  // The class key is closed at once; only the server key is read after this.
  RegCloseKey(key);
  if (result != ERROR_SUCCESS) return false;
  // One byte more than the value may fill, so that the text always ends.
  char value[kServerValueBufferSize + 1] = {};
  DWORD size = kServerValueBufferSize;
  DWORD type = 0;
  result = RegQueryValueExA(server, nullptr, nullptr, &type, reinterpret_cast<BYTE*>(value), &size);
  RegCloseKey(server);
  // Only string values are taken as paths; a REG_EXPAND_SZ value keeps its variables unexpanded.
  if (result != ERROR_SUCCESS || (type != REG_SZ && type != REG_EXPAND_SZ)) return false;
  // strnlen stops at the first NUL, or at 520 when the value fills the buffer without one.
  serverPath.assign(value, strnlen(value, kServerValueBufferSize));
  return true;
}

void CollectServerPaths(const std::vector<std::string>& classIds,
                        std::vector<std::string>& serverPaths) {
  for (const std::string& id : classIds) {
    std::string path;
    if (FindInprocServer(id, path)) serverPaths.push_back(path);
  }
}

bool ServerLibraryName(const std::string& serverPath, std::string& name) {
  name.clear();
  if (serverPath.size() > kMaxServerPathLength) return false;
  // Split character by character: the trail byte of a double-byte character
  // is never a separator.
  std::string part;
  for (size_t i = 0; i < serverPath.size();) {
    const size_t n = AnsiCharLength(serverPath, i);
    // For example, "C:\Drivers\abc.dll" gives "abc.dll", and "C:\Drivers\" gives "Drivers", as
    // empty parts never replace the name.
    if (n == 1 && serverPath[i] == '\\') {
      if (!part.empty()) name = part;
      part.clear();
    } else {
      part.append(serverPath, i, n);
    }
    i += n;
  }
  if (!part.empty()) name = part;
  return true;
}

void AddDriverLibraries(PackageList& list, const std::string& projectRoot,
                        const std::string& driverDirectory) {
  DeviceRecords records;
  ReadDeviceConfig(projectRoot, records);
  // The result of ReadDeviceConfig is not checked; an empty record buffer is what stops the work
  // here.
  if (records.buffer.empty()) return;
  std::vector<std::string> classIds;
  CollectDriverClassIds(records, classIds);
  std::vector<std::string> serverPaths;
  CollectServerPaths(classIds, serverPaths);
  for (const std::string& path : serverPaths) {
    std::string name;
    if (!ServerLibraryName(path, name)) continue;
    auto item = std::make_unique<PackageListItem>();
    item->fileName = name;
    item->commandLine = FormatString("regsvr32 /s %s", name);
    // The match ignores ASCII case, so a differently cased name of either library still goes to
    // "corvane".
    const bool inProgramRoot = EqualsIgnoringAsciiCase(name, host::kSimulationLibrary) ||
                               EqualsIgnoringAsciiCase(name, host::kOpcLibrary);
    item->directory = inProgramRoot ? "corvane" : driverDirectory;
    list.AddItem(std::move(item));
  }
}

#include "packaging/DriverDiscovery.h"

#include <windows.h>

#include <algorithm>
#include <cstring>
#include <new>

#include "host/HostNames.h"
#include "packaging/PackageList.h"
#include "win/AnsiText.h"
#include "win/Errors.h"
#include "win/File.h"
#include "win/StringTable.h"

namespace {

constexpr size_t kServerValueBufferSize = 520;

uint16_t Word(const uint8_t* p) { return uint16_t(p[0] | (p[1] << 8)); }

// The version text: the bytes up to the first NUL, at most the whole header.
std::string VersionText(const uint8_t (&header)[kDeviceConfigHeaderSize]) {
  const char* text = reinterpret_cast<const char*>(header);
  return std::string(text, strnlen(text, kDeviceConfigHeaderSize));
}

}  // namespace

DeviceConfigLayout DeviceConfigLayoutOf(const uint8_t (&header)[kDeviceConfigHeaderSize]) {
  // std::string compares bytes as unsigned values, as strcmp does: "10.0"
  // sorts below "5.01".
  const std::string version = VersionText(header);
  DeviceConfigLayout layout;
  layout.count = int16_t(Word(header + (version < "5.01" ? 5 : 10)));
  const bool oldBlocks = version < "6.00";
  layout.blockSize = oldBlocks ? 256 : 512;
  layout.recordSize = oldBlocks ? 228 : 328;
  return layout;
}

bool ReadDeviceConfig(const std::string& directory, DeviceRecords& records) {
  records = DeviceRecords();
  File file;
  if (!file.Open(directory + host::kDeviceConfigFile, File::modeRead | File::shareCompat))
    return false;
  int current = 0;
  try {
    uint8_t header[kDeviceConfigHeaderSize] = {};
    if (file.Read(header, sizeof header) != sizeof header) {
      file.Close();
      return false;
    }
    const DeviceConfigLayout layout = DeviceConfigLayoutOf(header);
    if (layout.count <= 0 || layout.count > kMaxDeviceRecords) {
      file.Close();
      return true;
    }
    records.buffer.assign(size_t(layout.count) * kDeviceRecordSlotSize, 0);
    records.count = layout.count;
    file.Seek(layout.firstRecordOffset(), File::begin);
    for (current = 0; current < layout.count; ++current) {
      file.Read(&records.buffer[size_t(current) * kDeviceRecordSlotSize],
                size_t(layout.recordSize));
      file.Seek(layout.blockSize - layout.recordSize, File::current);
    }
    file.Close();
    return true;
  } catch (const FileError&) {
  } catch (const std::bad_alloc&) {
  }
  records.count = current > 1 ? current - 1 : 0;
  records.buffer.resize(size_t(records.count) * kDeviceRecordSlotSize);
  try {
    file.Close();
  } catch (const FileError&) {
  }
  return false;
}

std::string FormatClassId(const uint8_t* b) {
  static const char kHex[] = "0123456789abcdef";
  // Data1, Data2 and Data3 are little-endian; Data4 is 8 bytes as stored.
  const uint8_t ordered[16] = {b[3], b[2], b[1],  b[0],  b[5],  b[4],  b[7],  b[6],
                               b[8], b[9], b[10], b[11], b[12], b[13], b[14], b[15]};
  std::string text;
  for (int i = 0; i < 16; ++i) {
    if (i == 4 || i == 6 || i == 8 || i == 10) text += '-';
    text += kHex[ordered[i] >> 4];
    text += kHex[ordered[i] & 15];
  }
  return text;
}

void CollectDriverClassIds(const DeviceRecords& records, std::vector<std::string>& classIds) {
  const size_t slots = records.buffer.size() / kDeviceRecordSlotSize;
  const size_t count = records.count > 0 ? std::min(size_t(records.count), slots) : 0;
  for (size_t i = 0; i < count; ++i) {
    const uint8_t* record = &records.buffer[i * kDeviceRecordSlotSize];
    std::string id;
    switch (Word(record + kDeviceKindOffset)) {
      case 2:
        id = FormatClassId(record + kKind2ClassIdOffset);
        break;
      case 5:
        id = FormatClassId(record + kKind5ClassIdOffset);
        break;
      case 8:
        id = host::kKind8ClassId;
        break;
      default:
        continue;
    }
    bool known = false;
    for (const std::string& existing : classIds) known = known || existing == id;
    if (!known) classIds.push_back(id);
  }
}

bool FindInprocServer(const std::string& classId, std::string& serverPath) {
  serverPath.clear();
  const std::string keyName = "CLSID\\{" + classId + "}";
  HKEY key;
  if (RegOpenKeyExA(HKEY_CLASSES_ROOT, keyName.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS)
    return false;
  HKEY server;
  LONG result = RegOpenKeyExA(key, "InprocServer32", 0, KEY_READ, &server);
  RegCloseKey(key);
  if (result != ERROR_SUCCESS) return false;
  // One byte more than the value may fill, so that the text always ends.
  char value[kServerValueBufferSize + 1] = {};
  DWORD size = kServerValueBufferSize;
  DWORD type = 0;
  result = RegQueryValueExA(server, nullptr, nullptr, &type, reinterpret_cast<BYTE*>(value), &size);
  RegCloseKey(server);
  if (result != ERROR_SUCCESS || (type != REG_SZ && type != REG_EXPAND_SZ)) return false;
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
    const bool inProgramRoot = EqualsIgnoringAsciiCase(name, host::kSimulationLibrary) ||
                               EqualsIgnoringAsciiCase(name, host::kOpcLibrary);
    item->directory = inProgramRoot ? "corvane" : driverDirectory;
    list.AddItem(std::move(item));
  }
}

// Finds the driver libraries that the current project needs: the device
// configuration file "Unitcfg.dat" names a class ID per device, the registry
// names the in-process server of each class, and every server becomes a
// package list item that registers the library on the target machine.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

class PackageList;

constexpr size_t kDeviceConfigHeaderSize = 12;
// One slot per record in the record buffer, whatever the file's record size.
constexpr size_t kDeviceRecordSlotSize = 328;
constexpr int kMaxDeviceRecords = 8192;
constexpr size_t kDeviceKindOffset = 36;
constexpr size_t kKind2ClassIdOffset = 136;
constexpr size_t kKind5ClassIdOffset = 168;
// Server paths are split in a buffer of 260 bytes: a longer path (259
// characters and the NUL) names no library.
constexpr size_t kMaxServerPathLength = 259;

// How a device configuration file of a given version lays out its records.
struct DeviceConfigLayout {
  int count = 0;       // signed 16-bit record count as stored
  int blockSize = 0;   // 256 below version "6.00", else 512
  int recordSize = 0;  // 228 below version "6.00", else 328
  int64_t firstRecordOffset() const { return 33 * int64_t(blockSize); }
};

// Reads the layout from the 12-byte header: the version text (compared as a
// text, byte by byte) chooses where the count lies and the block size.
DeviceConfigLayout DeviceConfigLayoutOf(const uint8_t (&header)[kDeviceConfigHeaderSize]);

struct DeviceRecords {
  std::vector<uint8_t> buffer;  // count slots of 328 bytes; empty for none
  int count = 0;
};

// Reads directory + "Unitcfg.dat" (no separator added). False, with no
// records, when the file cannot be opened or is shorter than its header. A
// count outside 1 to 8192 gives success with no records. A read or seek
// error keeps the records before the one being read (less one, as the host
// runtime's reader does) and gives false. Records past the end of the file
// stay zero.
bool ReadDeviceConfig(const std::string& directory, DeviceRecords& records);

// The class IDs of the records in file order, without duplicates (compared
// case included): kind 2 at offset 136, kind 5 at offset 168, kind 8 the
// fixed class ID of the host.
void CollectDriverClassIds(const DeviceRecords& records, std::vector<std::string>& classIds);

// 16 bytes of a GUID as the RPC runtime formats a UUID: lower-case hex,
// 8-4-4-4-12, no braces.
std::string FormatClassId(const uint8_t* bytes);

// The default value of HKCR\CLSID\{classId}\InprocServer32. False when the
// key or the value is missing or the value does not fit 520 bytes.
bool FindInprocServer(const std::string& classId, std::string& serverPath);

// The server path of each class ID that has one, in order, duplicates kept.
void CollectServerPaths(const std::vector<std::string>& classIds,
                        std::vector<std::string>& serverPaths);

// The last non-empty backslash-separated part of a server path; false for a
// path longer than 259 characters, which names nothing.
bool ServerLibraryName(const std::string& serverPath, std::string& name);

// Appends one item per server path that the project's device records lead
// to: the library's name, "regsvr32 /s <name>", and the program root
// ("corvane") for the simulation and OPC libraries, else driverDirectory.
void AddDriverLibraries(PackageList& list, const std::string& projectRoot,
                        const std::string& driverDirectory);

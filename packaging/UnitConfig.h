// The host runtime's device configuration file "Unitcfg.dat", as far as the
// driver discovery reads it: a version text chooses where the record count
// lies and how large the record blocks are; each device record names a class
// ID by its kind. Format code only: no file system calls, no Windows header.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

constexpr size_t kDeviceConfigHeaderSize = 12;
// One slot per record in the record buffer, whatever the file's record size.
constexpr size_t kDeviceRecordSlotSize = 328;
constexpr int kMaxDeviceRecords = 8192;
constexpr size_t kDeviceKindOffset = 36;
constexpr size_t kKind2ClassIdOffset = 136;
constexpr size_t kKind5ClassIdOffset = 168;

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

// What the reader needs of the open file. Each operation may raise FileError.
class DeviceConfigSource {
 public:
  virtual ~DeviceConfigSource() = default;
  // Up to size bytes; fewer only at the end of the file.
  virtual size_t Read(void* data, size_t size) = 0;
  // Moves to offset from the start of the file.
  virtual void SeekFromStart(int64_t offset) = 0;
  // Moves offset bytes on from the current position, also past the end.
  virtual void Skip(int64_t offset) = 0;
  virtual void Close() = 0;
};

// Reads the records of an open device configuration file and closes it.
// False, with no records, when the file is shorter than its header. A count
// outside 1 to 8192 gives success with no records. A read or seek error
// keeps the records before the one being read (less one, as the host
// runtime's reader does) and gives false. Records past the end of the file
// stay zero.
bool ReadDeviceRecords(DeviceConfigSource& source, DeviceRecords& records);

// The class IDs of the records in file order, without duplicates (compared
// case included): kind 2 at offset 136, kind 5 at offset 168, kind 8 the
// fixed class ID of the host.
void CollectDriverClassIds(const DeviceRecords& records, std::vector<std::string>& classIds);

// 16 bytes of a GUID as the RPC runtime formats a UUID: lower-case hex,
// 8-4-4-4-12, no braces.
std::string FormatClassId(const uint8_t* bytes);

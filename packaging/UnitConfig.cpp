/*
 * Reads the host runtime's device configuration through a DeviceConfigSource, so the format code
 * needs no file calls. DeviceConfigLayoutOf takes the header's version text and picks where the
 * 16-bit record count lies and the block and record sizes. ReadDeviceRecords copies each record
 * into its own zero-filled 328-byte slot. CollectDriverClassIds turns each record's kind and class
 * ID bytes into text IDs.
 */
#include "packaging/UnitConfig.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "host/HostNames.h"
#include "win/Errors.h"

namespace {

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
  // Version "5.00" reads the count from bytes 5 and 6, while "5.50" and "6.00" read it from bytes
  // 10 and 11. A word of 0x8000 or more turns negative, and the caller refuses it.
  layout.count = int16_t(Word(header + (version < "5.01" ? 5 : 10)));
  const bool oldBlocks = version < "6.00";
  layout.blockSize = oldBlocks ? 256 : 512;
  layout.recordSize = oldBlocks ? 228 : 328;
  return layout;
}

bool ReadDeviceRecords(DeviceConfigSource& source, DeviceRecords& records) {
  records = DeviceRecords();
  int current = 0;
  try {
    uint8_t header[kDeviceConfigHeaderSize] = {};
    if (source.Read(header, sizeof header) != sizeof header) {
      source.Close();
      return false;
    }
    const DeviceConfigLayout layout = DeviceConfigLayoutOf(header);
    if (layout.count <= 0 || layout.count > kMaxDeviceRecords) {
      source.Close();
      return true;
    }
    // A 228-byte record from an old file leaves the last 100 bytes of its slot zero. The read's
    // return value is not checked, so a short read leaves the rest of the slot zero.
    records.buffer.assign(size_t(layout.count) * kDeviceRecordSlotSize, 0);
    records.count = layout.count;
    source.SeekFromStart(layout.firstRecordOffset());
    for (current = 0; current < layout.count; ++current) {
      source.Read(&records.buffer[size_t(current) * kDeviceRecordSlotSize],
                  size_t(layout.recordSize));
      // This passes the rest of the block: 28 bytes in old files, 184 in new ones.
      source.Skip(layout.blockSize - layout.recordSize);
    }
    source.Close();
    return true;
  } catch (const FileError&) {
  } catch (const std::bad_alloc&) {
  }
  // With an error while reading record 3 (current 3), records 0 and 1 are kept. An error before
  // the loop leaves current at 0, so no records are kept.
  records.count = current > 1 ? current - 1 : 0;
  records.buffer.resize(size_t(records.count) * kDeviceRecordSlotSize);
  try {
    source.Close();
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
    // Any kind other than 2, 5 or 8 gives no ID.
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

// Driver discovery: the device configuration file's layout by version, its
// count limits and damaged forms, class IDs, and the items made from the
// servers that the registry names.
#include <windows.h>
#include <rpc.h>

#include <gtest/gtest.h>

#include <cstring>

#include "packaging/DriverDiscovery.h"
#include "packaging/PackageList.h"
#include "tests/support/TestSupport.h"

using namespace testing_support;

namespace {

// Builds a class ID in the 16-byte memory layout of a Windows GUID, the form the device file holds
// and FormatClassId reads.
struct Guid {
  uint32_t data1;
  uint16_t data2, data3;
  uint8_t data4[8];
  void StoreAt(uint8_t* p) const {
    std::memcpy(p, &data1, 4);  // the test programs run little-endian
    std::memcpy(p + 4, &data2, 2);
    std::memcpy(p + 6, &data3, 2);
    std::memcpy(p + 8, data4, 8);
  }
};

// The test IDs differ only in the top byte of data1 and the last byte of data4, so each formats to
// a distinct text.
const Guid kPairA = {0x1a2b3c4d, 0x5e6f, 0x4711, {0x8a, 0x9b, 0xac, 0xbd, 0xce, 0xdf, 0xe0, 0xf1}};
const Guid kPairB = {0x2a2b3c4d, 0x5e6f, 0x4711, {0x8a, 0x9b, 0xac, 0xbd, 0xce, 0xdf, 0xe0, 0xf2}};
const Guid kSim = {0x3a2b3c4d, 0x5e6f, 0x4711, {0x8a, 0x9b, 0xac, 0xbd, 0xce, 0xdf, 0xe0, 0xf3}};
const Guid kOpc = {0x4a2b3c4d, 0x5e6f, 0x4711, {0x8a, 0x9b, 0xac, 0xbd, 0xce, 0xdf, 0xe0, 0xf4}};
const Guid kUnregistered = {
    0x5a2b3c4d, 0x5e6f, 0x4711, {0x8a, 0x9b, 0xac, 0xbd, 0xce, 0xdf, 0xe0, 0xf5}};
const Guid kLongPath = {
    0x6a2b3c4d, 0x5e6f, 0x4711, {0x8a, 0x9b, 0xac, 0xbd, 0xce, 0xdf, 0xe0, 0xf6}};
const Guid kGbkPath = {
    0x7a2b3c4d, 0x5e6f, 0x4711, {0x8a, 0x9b, 0xac, 0xbd, 0xce, 0xdf, 0xe0, 0xf7}};
// The fixed class ID of kind 8, as a kind-2 record would hold it.
const Guid kFixed = {0x5D20B9E3, 0x4C71, 0x4A8F, {0xB6, 0xE2, 0x19, 0xF0, 0x7C, 0x3A, 0x8D, 0x54}};

// FormatClassId gives lowercase hex in the hyphenated form, as the kFixed check in the class ID
// test shows.
std::string Text(const Guid& g) {
  uint8_t bytes[16];
  g.StoreAt(bytes);
  return FormatClassId(bytes);
}

// kind decides where in its record the ID is stored.
struct Record {
  uint16_t kind;
  Guid id;
};

// A device configuration file: version text, count at the offset its version
// uses, and the records in their blocks. fileRecords limits how many records
// the file really holds.
std::vector<uint8_t> DeviceConfig(const std::string& version, int16_t count,
                                  const std::vector<Record>& records, int fileRecords = -1) {
  uint8_t header[12] = {};
  // The version is copied with its NUL but never past 12 bytes, so a long version fills the header
  // without one.
  std::memcpy(header, version.c_str(), std::min<size_t>(version.size() + 1, 12));
  // Versions compare as text, as the layout test below requires of the reader, so '10.0' counts as
  // an old version.
  const bool oldCount = version < "5.01";
  const size_t block = version < "6.00" ? 256 : 512;
  const size_t n = fileRecords < 0 ? records.size() : size_t(fileRecords);
  // 33 header blocks come before the records: a 6.00 file with one record is 34 × 512 = 17408
  // bytes, and a 5.00 file with three is 36 × 256 = 9216.
  std::vector<uint8_t> bytes(33 * block + n * block, 0);
  std::memcpy(bytes.data(), header, 12);
  // The count goes to offset 5 for versions below 5.01 and to offset 10 from there on.
  std::memcpy(&bytes[oldCount ? 5 : 10], &count, 2);
  for (size_t i = 0; i < n && i < records.size(); ++i) {
    uint8_t* r = &bytes[33 * block + i * block];
    std::memcpy(r + 36, &records[i].kind, 2);
    // The kind sits at offset 36 of each record; kind 5 keeps its ID at 168 and every other kind
    // at 136.
    records[i].id.StoreAt(r + (records[i].kind == 5 ? 168 : 136));
  }
  return bytes;
}

// Writes the default value of the class's InprocServer32 key under HKEY_CLASSES_ROOT, its NUL
// counted in the size; the keys stay after the test.
void RegisterServer(const std::string& classId, const std::string& path) {
  const std::string key = "CLSID\\{" + classId + "}\\InprocServer32";
  HKEY h;
  ASSERT_EQ(RegCreateKeyExA(HKEY_CLASSES_ROOT, key.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr,
                            &h, nullptr),
            ERROR_SUCCESS);
  RegSetValueExA(h, nullptr, 0, REG_SZ, reinterpret_cast<const BYTE*>(path.c_str()),
                 DWORD(path.size() + 1));
  RegCloseKey(h);
}

}  // namespace

// Each version yields the count offset, block size and record size read back through
// DeviceConfigLayoutOf, and the first record always starts after 33 blocks.
TEST(DeviceConfig, VersionChoosesCountOffsetAndBlockSize) {
  struct Case {
    const char* version;
    int countOffset;
    int blockSize;
    int recordSize;
  } const cases[] = {
      {"5.00", 5, 256, 228},  {"5.01", 10, 256, 228},     {"5.99", 10, 256, 228},
      {"6.00", 10, 512, 328}, {"6.5", 10, 512, 328},      {"7.0", 10, 512, 328},
      {"10.0", 5, 256, 228},  // a text comparison puts "10.0" below "5.01"
      {"", 5, 256, 228},      {"\xC8\xAB", 10, 512, 328},  // bytes compare unsigned: 0xC8 sorts
                                                           // above '6'
  };
  for (const Case& c : cases) {
    uint8_t header[12] = {};
    std::memcpy(header, c.version, std::strlen(c.version) + 1);
    // Different counts at the two places tell which one was read.
    header[5] = 0x21;
    header[10] = 0x43;
    const DeviceConfigLayout layout = DeviceConfigLayoutOf(header);
    EXPECT_EQ(layout.count, c.countOffset == 5 ? 0x21 : 0x43) << c.version;
    EXPECT_EQ(layout.blockSize, c.blockSize) << c.version;
    EXPECT_EQ(layout.recordSize, c.recordSize) << c.version;
    EXPECT_EQ(layout.firstRecordOffset(), 33 * c.blockSize) << c.version;
  }
}

// Twelve '7' bytes with no NUL compare above '6.00', so blocks are 512 bytes and the count comes
// from bytes 10 and 11: 0x3737.
TEST(DeviceConfig, VersionWithoutNulStaysInsideTheHeader) {
  uint8_t header[12];
  std::memset(header, '7', sizeof header);
  const DeviceConfigLayout layout = DeviceConfigLayoutOf(header);
  EXPECT_EQ(layout.blockSize, 512);
  EXPECT_EQ(layout.count, int16_t(0x3737));
}

// Counts from 1 to 8192 are kept; anything above, zero or negative gives a count of 0, an empty
// buffer and no IDs, while ReadDeviceConfig still reports success.
TEST(DeviceConfig, CountLimits) {
  struct Case {
    int16_t count;
    int expected;
  } const cases[] = {{1, 1}, {8192, 8192}, {8193, 0}, {0, 0}, {-1, 0}, {int16_t(0x8000), 0}};
  const std::string dir = ScratchDir("unitcount") + "\\";
  for (const Case& c : cases) {
    // The file holds one record whatever the count, so at 8192 every slot after the first is zero
    // and only kPairA's ID comes out.
    WriteBytes(dir + "Unitcfg.dat", DeviceConfig("6.00", c.count, {{2, kPairA}}));
    DeviceRecords records;
    EXPECT_TRUE(ReadDeviceConfig(dir, records)) << c.count;
    EXPECT_EQ(records.count, c.expected) << c.count;
    EXPECT_EQ(records.buffer.size(), size_t(c.expected) * kDeviceRecordSlotSize) << c.count;
    std::vector<std::string> ids;
    CollectDriverClassIds(records, ids);
    EXPECT_EQ(ids.size(), c.expected ? 1u : 0u) << c.count;
  }
}

TEST(DeviceConfig, FileShorterThanItsHeaderGivesNoRecords) {
  const std::string dir = ScratchDir("unitshort") + "\\";
  const std::vector<uint8_t> whole = DeviceConfig("6.00", 1, {{2, kPairA}});
  // Every length short of the 12 header bytes fails and leaves the records empty.
  for (size_t size = 0; size < 12; ++size) {
    WriteBytes(dir + "Unitcfg.dat",
               std::vector<uint8_t>(whole.begin(), whole.begin() + long(size)));
    DeviceRecords records;
    EXPECT_FALSE(ReadDeviceConfig(dir, records)) << size;
    EXPECT_EQ(records.count, 0) << size;
    EXPECT_TRUE(records.buffer.empty()) << size;
  }
}

TEST(DeviceConfig, MissingFileGivesNoRecords) {
  DeviceRecords records;
  EXPECT_FALSE(ReadDeviceConfig(ScratchDir("unitmissing") + "\\", records));
  EXPECT_TRUE(records.buffer.empty());
}

TEST(DeviceConfig, ReadsRecordsOfBothBlockSizesAndZeroesWhatTheFileLacks) {
  const std::string dir = ScratchDir("unitlayout") + "\\";
  const std::vector<Record> records = {{5, kPairB}, {3, kSim}, {2, kPairA}, {2, kOpc}};
  // 5.00 and 5.50 use 256-byte blocks with the count at offsets 5 and 10, and 6.00 uses 512-byte
  // blocks.
  for (const char* version : {"5.00", "5.50", "6.00"}) {
    // The file ends before the last record.
    WriteBytes(dir + "Unitcfg.dat", DeviceConfig(version, 4, records, 3));
    DeviceRecords read;
    EXPECT_TRUE(ReadDeviceConfig(dir, read)) << version;
    ASSERT_EQ(read.count, 4) << version;
    const uint8_t* last = &read.buffer[3 * kDeviceRecordSlotSize];
    EXPECT_TRUE(std::all_of(last, last + kDeviceRecordSlotSize, [](uint8_t b) { return b == 0; }));
    std::vector<std::string> ids;
    CollectDriverClassIds(read, ids);
    // Only kinds 2 and 5 give IDs here: kSim is kind 3 and kOpc sits in the record the file lacks,
    // so two IDs remain.
    EXPECT_EQ(ids, (std::vector<std::string>{Text(kPairB), Text(kPairA)})) << version;
  }
}

TEST(DeviceConfig, RecordOf228BytesLeavesTheRestOfItsSlotZero) {
  const std::string dir = ScratchDir("unitslot") + "\\";
  std::vector<uint8_t> bytes = DeviceConfig("5.00", 1, {{2, kPairA}});
  // Fill the unread tail of the block: none of it may reach the slot.
  std::fill(bytes.begin() + 33 * 256 + 228, bytes.end(), 0xEE);
  WriteBytes(dir + "Unitcfg.dat", bytes);
  DeviceRecords read;
  ASSERT_TRUE(ReadDeviceConfig(dir, read));
  ASSERT_EQ(read.count, 1);
  // Only the 228 record bytes reach the slot, so everything after them stays zero.
  EXPECT_TRUE(
      std::all_of(read.buffer.begin() + 228, read.buffer.end(), [](uint8_t b) { return b == 0; }));
}

// Twenty random 16-byte values are formatted both ways and must match exactly, lowercase included.
TEST(ClassIds, FormattedAsTheRpcRuntimeFormatsUuids) {
  const std::vector<uint8_t> seeds = RandomBytes(16 * 20, 7);
  for (size_t i = 0; i < seeds.size(); i += 16) {
    UUID uuid;
    std::memcpy(&uuid, &seeds[i], 16);
    RPC_CSTR text = nullptr;
    ASSERT_EQ(UuidToStringA(&uuid, &text), RPC_S_OK);
    EXPECT_EQ(FormatClassId(&seeds[i]), reinterpret_cast<char*>(text));
    RpcStringFreeA(&text);
  }
  EXPECT_EQ(Text(kFixed), "5d20b9e3-4c71-4a8f-b6e2-19f07c3a8d54");
}

TEST(ClassIds, DuplicatesOnceAndCaseDifferencesTwice) {
  const std::string dir = ScratchDir("unitids") + "\\";
  WriteBytes(dir + "Unitcfg.dat",
             DeviceConfig("6.00", 6,
                          {{2, kPairA}, {8, {}}, {5, kPairA}, {2, kPairA}, {2, kFixed}, {8, {}}}));
  DeviceRecords records;
  ASSERT_TRUE(ReadDeviceConfig(dir, records));
  std::vector<std::string> ids;
  // Duplicates are dropped by exact text: kPairA's kind-5 and second kind-2 records add nothing
  // and the second kind-8 record repeats the first, but the fixed ID appears once in uppercase
  // from kind 8 and once in lowercase from its kind-2 copy.
  CollectDriverClassIds(records, ids);
  EXPECT_EQ(ids, (std::vector<std::string>{Text(kPairA), "5D20B9E3-4C71-4A8F-B6E2-19F07C3A8D54",
                                           "5d20b9e3-4c71-4a8f-b6e2-19f07c3a8d54"}));
}

TEST(ServerPaths, LibraryNameIsTheLastPartCharacterByCharacter) {
  struct Case {
    std::string path;
    bool named;
    std::string name;
  } const cases[] = {
      {"C:\\Corvane\\driver\\PairDrv.dll", true, "PairDrv.dll"},
      {"opcport.dll", true, "opcport.dll"},
      {"\\\\server\\share\\\\Net.dll\\\\", true, "Net.dll"},
      {"", true, ""},
      {"C:\\Drv\\淺x.dll", true, "淺x.dll"},                          // the trail byte is 0x5C
      {"C:\\" + std::string(256, 'a'), true, std::string(256, 'a')},  // 259 characters
      {"C:\\" + std::string(257, 'a'), false, ""},
      {"C:\\" + std::string(600, 'a') + "\\x.dll", false, ""},
  };
  // The name is what follows the last backslash once trailing backslashes are skipped; paths up to
  // 259 characters are named, and longer ones fail and empty the name, so 'stale' never survives.
  for (const Case& c : cases) {
    std::string name = "stale";
    EXPECT_EQ(ServerLibraryName(c.path, name), c.named) << c.path.size();
    EXPECT_EQ(name, c.name) << c.path;
  }
}

TEST(ServerPaths, OversizedRegistryValueIsNotFound) {
  const std::string id = Text(kLongPath);
  RegisterServer(id, "C:\\" + std::string(700, 'b') + ".dll");
  std::string path = "stale";
  // A registry value of 707 characters is treated as not found and empties path, and an ID with no
  // key at all also fails.
  EXPECT_FALSE(FindInprocServer(id, path));
  EXPECT_TRUE(path.empty());
  EXPECT_FALSE(FindInprocServer(Text(kUnregistered), path));
}

TEST(DriverLibraries, ItemsForEveryServerInDiscoveryOrder) {
  const std::string project = ScratchDir("drivers") + "\\";
  RegisterServer(Text(kPairA), "C:\\Corvane\\driver\\PairDrv.dll");
  RegisterServer(Text(kPairB), "C:\\Corvane\\driver\\PairDrv.dll");
  RegisterServer("5D20B9E3-4C71-4A8F-B6E2-19F07C3A8D54", "D:\\elsewhere\\NetDrv.dll");
  RegisterServer(Text(kSim), "C:\\Corvane\\SIMDRV.DLL");
  RegisterServer(Text(kOpc), "opcport.dll");
  RegisterServer(Text(kLongPath), "C:\\" + std::string(300, 'l') + "\\long.dll");
  RegisterServer(Text(kGbkPath), "C:\\Drv\\淺x.dll");
  WriteBytes(project + "Unitcfg.dat", DeviceConfig("6.00", 11,
                                                   {{2, kPairA},
                                                    {5, kPairB},
                                                    {2, kPairA},
                                                    {8, {}},
                                                    {2, kFixed},
                                                    {2, kSim},
                                                    {5, kOpc},
                                                    {2, kUnregistered},
                                                    {2, kLongPath},
                                                    {2, kGbkPath},
                                                    {3, kSim}}));

  PackageList list;
  // IDs are looked up in discovery order: kPairA's repeat adds nothing, kFixed's lowercase copy
  // finds the same key because registry keys ignore case and adds a second NetDrv.dll, two IDs
  // naming one library give two items, the unregistered ID and the 312-character path add none,
  // and the final kSim record repeats an earlier ID.
  AddDriverLibraries(list, project, "corvane\\driver");
  struct Expected {
    const char* fileName;
    const char* directory;
  } const expected[] = {
      {"PairDrv.dll", "corvane\\driver"}, {"PairDrv.dll", "corvane\\driver"},
      {"NetDrv.dll", "corvane\\driver"},  {"NetDrv.dll", "corvane\\driver"},
      {"SIMDRV.DLL", "corvane"},          {"opcport.dll", "corvane"},
      {"淺x.dll", "corvane\\driver"},
  };
  ASSERT_EQ(list.Count(), int(std::size(expected)));
  for (int i = 0; i < list.Count(); ++i) {
    const PackageListItem& item = list.ItemAt(i);
    EXPECT_EQ(item.fileName, expected[i].fileName) << i;
    EXPECT_EQ(item.directory, expected[i].directory) << i;
    // Each item registers its library silently by file name, and every item has depth 0.
    EXPECT_EQ(item.commandLine, std::string("regsvr32 /s ") + expected[i].fileName) << i;
    EXPECT_EQ(item.depth, 0) << i;
  }
}

TEST(DriverLibraries, NoConfigurationNoItems) {
  PackageList list;
  // Without Unitcfg.dat in the project directory no item is added.
  AddDriverLibraries(list, ScratchDir("driversnone") + "\\", "corvane\\driver");
  EXPECT_EQ(list.Count(), 0);
}

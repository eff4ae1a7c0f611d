// Feeds arbitrary bytes to the run package reader, as a package arriving on a
// target machine may hold them: every record is read, its stored form
// classified and unpacked, its names judged. Anything but a clean result or
// an ArchiveError is a fault.
#include <cstdint>
#include <vector>

#include "package/PackageRecord.h"
#include "package/PathMapping.h"
#include "win/Archive.h"
#include "win/Errors.h"
#include "win/MemoryStream.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  MemoryStream stream(std::vector<uint8_t>(data, data + size), "fuzz.lvp");
  Archive archive(stream, Archive::kLoad, 64);  // a small buffer crosses its edges often
  PackageReader reader(archive);
  try {
    reader.ReadHeader();
    PackageRecord record;
    while (reader.Next(record)) {
      StoredFormOf(record);
      // The sizes a fuzzer makes are kept small, as memory would be taken
      // for every one of them.
      if (record.storedLength > 0 && record.status.size <= (1 << 20)) {
        std::vector<uint8_t> file(size_t(record.status.size) + 1);
        UnpackFileData(record.storedData.data(), record.storedLength, int32_t(record.status.size),
                       file.data());
      }
      IsPlainFileName(record.fileName);
      ClimbsOutOfRoot(record.logicalDirectory);
      MapLogicalDirectory(record.logicalDirectory, MapMode::kInstall, 0,
                          {"E:\\RT", "E:\\Proj", "", "C:\\WINNT"});
    }
  } catch (const ArchiveError&) {
  }
  return 0;
}

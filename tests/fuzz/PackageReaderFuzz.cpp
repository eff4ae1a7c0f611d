// Feeds arbitrary bytes to the run package reader, as a package arriving on a
// target machine may hold them, in both of its ways: with each record's data
// held in memory (classified and unpacked at once), and with the data passed
// over and streamed afterwards, as the installer and lvp verify read it
// (judged, classified, inflated piece by piece, then on to the record's end).
// Anything but a clean result or an ArchiveError is a fault, and so is an
// unpacked file of another size than its record gives.
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "package/PackageRecord.h"
#include "package/PathMapping.h"
#include "package/ZlibStream.h"
#include "win/Archive.h"
#include "win/Errors.h"
#include "win/MemoryStream.h"

namespace {

void ReadHeld(const uint8_t* data, size_t size) {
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
}

void ReadStreamed(const uint8_t* data, size_t size) {
  MemoryStream stream(std::vector<uint8_t>(data, data + size), "fuzz.lvp");
  Archive archive(stream, Archive::kLoad, 64);
  PackageReader reader(archive, PackageReader::Data::kSkip);
  Inflater inflater;
  try {
    reader.ReadHeader();
    PackageRecord record;
    while (reader.Next(record)) {
      const int64_t end = archive.Position();
      if (JudgeRecord(record).verdict == RecordVerdict::kAccepted) {
        StoredFormIn(archive, record, inflater);
        uint64_t given = 0;
        const bool whole = UnpackRecordData(archive, record, inflater,
                                            [&](const uint8_t*, size_t n) { given += n; });
        if (whole && given != uint64_t(record.status.size)) std::abort();
      }
      archive.Seek(end);
    }
  } catch (const ArchiveError&) {
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  ReadHeld(data, size);
  ReadStreamed(data, size);
  return 0;
}

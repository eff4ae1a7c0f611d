// lvp verify: reads every record and inflates every entry in memory.
#include <string>
#include <vector>

#include "package/PackageRecord.h"
#include "package/PathMapping.h"
#include "tools/lvp/ChecksumReport.h"
#include "tools/lvp/Commands.h"
#include "tools/lvp/PackageFile.h"
#include "win/Archive.h"
#include "win/Console.h"
#include "win/Errors.h"

namespace {

[[noreturn]] void Damaged(const Archive& archive, const PackageReader& reader,
                          const std::string& what) {
  throw ArchiveError(ArchiveError::kDamaged, archive.FileName(), what).At(reader.Location());
}

}  // namespace

int RunVerify(const Arguments& args) {
  if (args.size() != 1 || args[0].empty() || args[0][0] == '-')
    return Usage("verify needs exactly one package file");
  const std::string& path = args[0];

  File file;
  OpenPackageForReading(file, path);
  Archive archive(file, Archive::kLoad);
  PackageReader reader(archive);
  reader.ReadHeader();

  PackageRecord record;
  int64_t totalSize = 0;
  std::vector<uint8_t> data;
  while (reader.Next(record)) {
    if (record.storedLength > 0) {
      data.assign(size_t(record.status.size) + 1, 0);
      if (!UnpackFileData(record.storedData.data(), record.storedLength,
                          int32_t(record.status.size), data.data()))
        Damaged(archive, reader,
                "its data does not give the " + std::to_string(record.status.size) +
                    " bytes of the file");
    }
    if (!IsPlainFileName(record.fileName))
      Damaged(archive, reader, "the file name \"" + record.fileName + "\" is not a plain name");
    if (ClimbsOutOfRoot(record.logicalDirectory))
      Damaged(archive, reader,
              "the logical directory \"" + record.logicalDirectory + "\" climbs out of its root");
    totalSize += record.status.size;
  }
  int64_t trailing = archive.Remaining();
  if (trailing > 0) {
    throw ArchiveError(ArchiveError::kDamaged, archive.FileName(),
                       std::to_string(trailing) + " bytes follow the last record");
  }
  if (!ReportPackageChecksum(file)) return kExitFailure;
  OutputLine(path + ": sound, " + std::to_string(reader.count() < 0 ? 0 : reader.count()) +
             " entries, " + std::to_string(totalSize) + " bytes in files");
  return kExitSuccess;
}

// lvp verify: reads every record and inflates every entry, writing nothing.
#include <string>

#include "package/PackageRecord.h"
#include "package/ZlibStream.h"
#include "package/PackageChecksum.h"
#include "tools/lvp/ChecksumReport.h"
#include "tools/lvp/Commands.h"
#include "tools/lvp/JsonText.h"
#include "tools/lvp/PackageFile.h"
#include "win/Archive.h"
#include "win/Console.h"
#include "win/Errors.h"

namespace {

struct Verification {
  int entries = 0;
  int64_t totalSize = 0;
};

// Throws a damage error with the package's file name and the reason, located at the reader's
// current position.
[[noreturn]] void Damaged(const Archive& archive, const PackageReader& reader,
                          const std::string& what) {
  throw ArchiveError(ArchiveError::kDamaged, archive.FileName(), what).At(reader.Location());
}

// Checks every record by the rule the installer's loading applies, and that
// its data gives the file's bytes. Raises ArchiveError at the first damage.
Verification VerifyRecords(File& file) {
  Archive archive(file, Archive::kLoad, Archive::kPackageBufferSize);
  PackageReader reader(archive, PackageReader::Data::kSkip);
  reader.ReadHeader();
  Verification result;
  Inflater inflater;
  PackageRecord record;
  while (reader.Next(record)) {
    // The position after the record is taken before the data is unpacked, so the Seek below
    // resumes at the next record.
    const int64_t end = archive.Position();
    const RecordJudgement judgement = JudgeRecord(record);
    if (judgement.verdict != RecordVerdict::kAccepted) Damaged(archive, reader, judgement.reason);
    // A record with no stored data is not inflated. Otherwise the data must unpack to the file's
    // bytes, or the package counts as damaged.
    if (record.storedLength > 0 && !UnpackRecordData(archive, record, inflater, {}))
      Damaged(archive, reader,
              "its data does not give the " + std::to_string(record.status.size) +
                  " bytes of the file");
    archive.Seek(end);
    result.totalSize += record.status.size;
    ++result.entries;
  }
  // Any bytes left after the last record also count as damage.
  const int64_t trailing = archive.Remaining();
  if (trailing > 0) {
    throw ArchiveError(ArchiveError::kDamaged, archive.FileName(),
                       std::to_string(trailing) + " bytes follow the last record");
  }
  return result;
}

}  // namespace

// In text mode, archive errors propagate to main, and ReportPackageChecksum prints its own
// outcome; a false result ends with kExitFailure before the summary line. In JSON mode, damage is
// caught and the checksum is checked quietly. An object is always printed, with sound set false
// when any problem was found.
int RunVerify(const ParsedArguments& args) {
  const std::string path = SingleOperand(args, "package file");
  const bool json = args.Has("--json");

  File file;
  OpenPackageForReading(file, path);
  Verification result;
  std::string problem;
  try {
    result = VerifyRecords(file);
  } catch (const ArchiveError& e) {
    if (!json) throw;
    problem = e.StandardText();
    ErrorLine("lvp: " + problem);
  }
  // Stays "null" when the records are damaged, because the checksum is then not checked.
  std::string checksum = "null";
  if (problem.empty() && json) {
    const ChecksumCheck check = CheckPackageChecksum(file);
    // Indexed by int(check.state), so the order must follow ChecksumState's numbering.
    const char* states[] = {"absent", "matches", "mismatch", "unusable"};
    checksum = std::string("\"") + states[int(check.state)] + "\"";
    if (check.state == ChecksumState::kMismatch)
      problem = "the package was changed or damaged after it was made";
    else if (check.state == ChecksumState::kUnusable)
      problem = "the checksum file " + check.checksumPath + " cannot be used: " + check.problem;
    // An absent checksum file and a match both leave problem empty, so the package still counts as
    // sound.
    if (!problem.empty()) ErrorLine("lvp: " + path + ": " + problem);
  } else if (problem.empty() && !ReportPackageChecksum(file)) {
    return kExitFailure;
  }
  const bool sound = problem.empty();
  if (json) {
    PrintJson("{\"formatVersion\":" + std::to_string(kJsonFormatVersion) +
              ",\"package\":" + JsonString(path) + ",\"sound\":" + (sound ? "true" : "false") +
              ",\"entries\":" + std::to_string(result.entries) +
              ",\"totalSize\":" + std::to_string(result.totalSize) + ",\"checksum\":" + checksum +
              ",\"problem\":" + (sound ? std::string("null") : JsonString(problem)) + "}");
  } else {
    OutputLine(path + ": sound, " + std::to_string(result.entries) + " entries, " +
               std::to_string(result.totalSize) + " bytes in files");
  }
  return sound ? kExitSuccess : kExitFailure;
}

// lvp list: what a package holds, without restoring anything.
#include <cstdio>
#include <string>

#include "package/PackageRecord.h"
#include "package/ZlibStream.h"
#include "tools/lvp/Commands.h"
#include "tools/lvp/JsonText.h"
#include "tools/lvp/PackageFile.h"
#include "win/Archive.h"
#include "win/Console.h"

namespace {

// Builds the attribute column: each of the four tested bits appends its letter in the fixed order
// R, H, S, A, and all other bits are ignored. For example, 0x21 gives "RA", while 0 or 0x10 gives
// "-", so the column is never blank.
std::string AttributeLetters(uint8_t bits) {
  std::string letters;
  if (bits & 0x01) letters += 'R';
  if (bits & 0x02) letters += 'H';
  if (bits & 0x04) letters += 'S';
  if (bits & 0x20) letters += 'A';
  return letters.empty() ? "-" : letters;
}

}  // namespace

// Prints the package named by the single operand in one of two forms: a fixed-width table with a
// heading and a totals line, or, with --json, a single JSON object with one entry per record plus
// the count and totals. Open and read failures leave by exception, so every return is
// kExitSuccess.
int RunList(const ParsedArguments& args) {
  const std::string path = SingleOperand(args, "package file");
  const bool json = args.Has("--json");

  File file;
  OpenPackageForReading(file, path);
  Archive archive(file, Archive::kLoad, Archive::kPackageBufferSize);
  // The reader skips each record's data; ReadHeader must run before the first Next.
  PackageReader reader(archive, PackageReader::Data::kSkip);
  reader.ReadHeader();

  // Read everything first, so that a damaged package prints an error and no
  // half listing. The data stays in the file.
  std::vector<PackageRecord> records;
  std::vector<StoredForm> forms;
  Inflater inflater;
  PackageRecord record;
  while (reader.Next(record)) {
    // With the data skipped, Position is where the next record starts. StoredFormIn reads from the
    // archive, so the Seek below brings the reader back there.
    const int64_t end = archive.Position();
    forms.push_back(StoredFormIn(archive, record, inflater));
    archive.Seek(end);
    records.push_back(std::move(record));
    // The record was moved from, so it is reset to give the next Next a fresh record.
    record = PackageRecord();
  }

  int64_t totalSize = 0, totalStored = 0;
  std::string out;
  if (json)
    out += "{\"formatVersion\":" + std::to_string(kJsonFormatVersion) +
           ",\"package\":" + JsonString(path) + ",\"entries\":[";
  for (size_t i = 0; i < records.size(); ++i) {
    const PackageRecord& r = records[i];
    const char* form = StoredFormName(forms[i]);
    totalSize += r.status.size;
    totalStored += r.storedLength;
    if (json) {
      // The comma goes before every entry but the first, so index 0 has none.
      out += std::string(i ? "," : "") + "{\"index\":" + std::to_string(i) +
             ",\"fileName\":" + JsonString(r.fileName) +
             ",\"logicalDirectory\":" + JsonString(r.logicalDirectory) +
             ",\"size\":" + std::to_string(r.status.size) +
             ",\"storedLength\":" + std::to_string(r.storedLength) + ",\"storedForm\":\"" + form +
             "\",\"modified\":" + std::to_string(r.status.mtime) +
             ",\"created\":" + std::to_string(r.status.ctime) +
             ",\"accessed\":" + std::to_string(r.status.atime) +
             ",\"modifiedUtc\":" + JsonString(IsoTime(r.status.mtime)) +
             ",\"createdUtc\":" + JsonString(IsoTime(r.status.ctime)) +
             ",\"accessedUtc\":" + JsonString(IsoTime(r.status.atime)) +
             ",\"attributes\":" + std::to_string(r.status.attribute) +
             ",\"commandLine\":" + JsonString(r.commandLine) +
             ",\"sourcePath\":" + JsonString(r.status.FullName()) + "}";
    } else {
      char row[160];
      // Only the fixed-width columns go through the 160-byte buffer. The logical directory, file
      // name and command line are appended as strings, so their length is not limited by it.
      std::snprintf(row, sizeof row, "%10lld %10d  %-4s  %s  %-4s  ", (long long)r.status.size,
                    r.storedLength, form, FormatTime(r.status.mtime).c_str(),
                    AttributeLetters(r.status.attribute).c_str());
      out += row + r.logicalDirectory + "\\" + r.fileName;
      // The command line is shown in brackets only for entries that have one.
      if (!r.commandLine.empty()) out += "  [" + r.commandLine + "]";
      out += "\n";
    }
  }
  if (json) {
    out += "],\"count\":" + std::to_string(records.size()) +
           ",\"totalSize\":" + std::to_string(totalSize) +
           ",\"totalStored\":" + std::to_string(totalStored) + "}\n";
    // JSON is UTF-8 whatever the output is.
    std::fwrite(out.data(), 1, out.size(), stdout);
    return kExitSuccess;
  }
  // The heading's columns line up with the row format above.
  std::string heading =
      "      size     stored  form  modified (UTC)       attr  logical directory\\file name  "
      "[command line]\n";
  char summary[160];
  std::snprintf(summary, sizeof summary, "%zu entries, %lld bytes in files, %lld bytes stored\n",
                records.size(), (long long)totalSize, (long long)totalStored);
  // Heading, rows and summary go out in a single write, only after every record was read.
  WriteText(stdout, heading + out + summary);
  return kExitSuccess;
}

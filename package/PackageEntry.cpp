/*
 * Captures a PackageEntry's file into a record, and restores a record's file on this machine.
 * Storing chooses one of three writers according to the capture: spilled or raw-from-source files,
 * streamed files, or captures held in memory. Restoring first calls Place, which copies the
 * record's fields, judges them and maps the logical directory to a real one. It then writes the
 * file through WriteRestoredFile, reading the data a piece at a time. MapPaths sets realDirectory
 * and creates it through a DirectoryCache.
 */
#include "package/PackageEntry.h"

#include <windows.h>

#include <new>

#include "host/HostRuntime.h"
#include "package/FileCapture.h"
#include "package/FileSystem.h"
#include "package/RestoreFile.h"
#include "win/File.h"
#include "win/MessageBox.h"
#include "win/StringTable.h"
#include "win/SystemError.h"

namespace {

const char kCompressError[] = "Compress file:%s Error.";
const char kUncompressError[] = "UnCompress file:%s Error.";

}  // namespace

std::string PackageEntry::FullPath() const { return realDirectory + "\\" + fileName; }

bool PackageEntry::Serialize(Archive& archive) {
  if (archive.IsStoring()) {
    Deflater deflater;
    return StoreCaptured(archive, CaptureFile(FullPath(), deflater, kInMemoryCaptureLimit),
                         deflater)
        .Done();
  }
  PackageRecord record;
  // The record is read with its data passed over; Restore seeks back to the data itself.
  ReadRecord(archive, record, false);
  const int64_t end = archive.Position();
  Inflater inflater;
  DirectoryCache directories;
  const EntryOutcome outcome =
      Restore(std::move(record), archive, inflater,
              MachineRoots(MapMode::kInstall, targetProgramRoot, targetProjectRoot), directories);
  // Puts the archive just after the record whatever Restore read, so the next record starts at the
  // right place.
  archive.Seek(end);
  ShowRestoreMessage(outcome);
  return outcome.Done();
}

EntryOutcome PackageEntry::StoreCaptured(Archive& archive, CapturedFile&& captured,
                                         Deflater& deflater) {
  status = captured.status;
  EntryOutcome outcome = std::move(captured.outcome);
  // Only a capture that succeeded writes a record. The branches are tried in this order, so a
  // capture that is spilled and also streamed is written as spilled.
  if (outcome.Done() && (captured.spill || captured.rawFromSource)) {
    outcome =
        WriteCapturedLarge(archive, FullPath(), captured, fileName, commandLine, logicalDirectory);
    storedLength = captured.storedLength;
  } else if (outcome.Done() && captured.streamed) {
    // Here storedLength is passed to the writer rather than taken from the capture.
    outcome = WriteStreamedRecord(archive, FullPath(), deflater, status, storedLength, fileName,
                                  commandLine, logicalDirectory);
  } else if (outcome.Done()) {
    storedLength = captured.storedLength;
    WriteRecord(archive, status, storedLength, captured.stored.data(), fileName, commandLine,
                logicalDirectory);
  }
  // The message is also shown when a writing branch returned an outcome that is not done.
  if (!outcome.Done()) AppMessageBox(FormatString(kCompressError, status.FullName()));
  return outcome;
}

EntryOutcome PackageEntry::Place(const PackageRecord& record, const MappingRoots& roots,
                                 DirectoryCache& directories) {
  // The fields are copied before judging, so even a refused entry has its name for messages.
  status = record.status;
  storedLength = record.storedLength;
  fileName = record.fileName;
  commandLine = record.commandLine;
  logicalDirectory = record.logicalDirectory;

  // A package is outside input: a record may only name a file inside the
  // place its logical directory maps to, and only claim a size its data can
  // give.
  const RecordJudgement judgement = JudgeRecord(record);
  if (judgement.verdict == RecordVerdict::kRefused) {
    // A refused entry gets no real directory, and none is made for it.
    realDirectory.clear();
    return MakeOutcome(EntryResult::kRefused, {}, judgement.reason);
  }
  // A damaged record is still mapped and its directory made, so its outcome carries a full path.
  MapPaths(MapMode::kInstall, 0, roots, directories);
  if (judgement.verdict == RecordVerdict::kDamaged)
    return MakeOutcome(EntryResult::kDamaged, FullPath(), judgement.reason);
  return MakeOutcome(EntryResult::kDone, FullPath(), {});
}

EntryOutcome PackageEntry::Restore(PackageRecord&& record, Archive& archive, Inflater& inflater,
                                   const MappingRoots& roots, DirectoryCache& directories) {
  const EntryOutcome placed = Place(record, roots, directories);
  if (!placed.Done()) return placed;
  // UnpackRecordData seeks to the record's data itself and passes each piece to the sink that
  // WriteRestoredFile gives.
  return WriteRestoredFile(FullPath(), status, storedLength, [&](const ByteSink& sink) {
    return UnpackRecordData(archive, record, inflater, sink);
  });
}

void PackageEntry::ShowRestoreMessage(const EntryOutcome& outcome) const {
  // An empty file that could not be made has no message of its own.
  if (!outcome.Done() && storedLength != 0)
    AppMessageBox(FormatString(kUncompressError, status.FullName()));
}

void PackageEntry::MapPaths(MapMode mode, int depth) {
  DirectoryCache directories;
  // Reads the roots and makes a new cache on every call; the other overload lets a caller share
  // both across entries.
  MapPaths(mode, depth, MachineRoots(mode, targetProgramRoot, targetProjectRoot), directories);
}

void PackageEntry::MapPaths(MapMode mode, int depth, const MappingRoots& roots,
                            DirectoryCache& directories) {
  MappedPaths mapped = MapLogicalDirectory(logicalDirectory, mode, depth, roots);
  realDirectory = mapped.realDirectory;
  logicalDirectory = mapped.logicalDirectory;
  directories.Make(realDirectory);
}

MappingRoots MachineRoots(MapMode mode, const std::string& targetProgramRoot,
                          const std::string& targetProjectRoot) {
  MappingRoots roots;
  if (mode == MapMode::kCapture) {
    roots.programRoot = ReadProgramRoot();
    roots.projectRoot = ReadProjectRoot();
    // Only capture sets the system directory; install leaves it empty.
    roots.systemDirectory = SystemDirectory();
  } else {
    roots.programRoot = targetProgramRoot;
    roots.projectRoot = targetProjectRoot;
  }
  roots.windowsDirectory = WindowsDirectory();
  return roots;
}

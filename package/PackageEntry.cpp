#include "package/PackageEntry.h"

#include <windows.h>

#include <new>

#include "host/HostRuntime.h"
#include "package/FileCapture.h"
#include "package/FileSystem.h"
#include "win/File.h"
#include "win/MessageBox.h"
#include "win/StringTable.h"
#include "win/SystemError.h"

namespace {

const char kCompressError[] = "Compress file:%s Error.";
const char kUncompressError[] = "UnCompress file:%s Error.";

EntryOutcome Outcome(EntryResult result, const std::string& path, const std::string& reason) {
  EntryOutcome outcome;
  outcome.result = result;
  outcome.path = path;
  outcome.reason = reason;
  return outcome;
}

// Opens path for writing, creating or emptying it. A read-only file that an
// earlier install left is made writable first, for every user alike.
bool OpenTarget(File& file, const std::string& path, FileError& error) {
  const unsigned mode = File::modeCreate | File::modeWrite | File::shareCompat;
  if (file.Open(path, mode, &error)) return true;
  // Windows also refuses to replace a hidden or system file by a normal one.
  const DWORD kept = FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM;
  const DWORD attributes = GetFileAttributesA(path.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES || !(attributes & kept) ||
      (attributes & FILE_ATTRIBUTE_DIRECTORY))
    return false;
  if (!SetFileAttributesA(path.c_str(), attributes & ~kept)) return false;
  return file.Open(path, mode, &error);
}

void RemovePartialFile(File& file, const std::string& path) {
  try {
    file.Close();
  } catch (const FileError&) {
  }
  DeleteFileA(path.c_str());
}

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
  ReadRecord(archive, record, false);
  const int64_t end = archive.Position();
  Inflater inflater;
  DirectoryCache directories;
  const EntryOutcome outcome =
      Restore(std::move(record), archive, inflater,
              MachineRoots(MapMode::kInstall, targetProgramRoot, targetProjectRoot), directories);
  archive.Seek(end);
  return outcome.Done();
}

EntryOutcome PackageEntry::StoreCaptured(Archive& archive, CapturedFile&& captured,
                                         Deflater& deflater) {
  status = captured.status;
  EntryOutcome outcome = std::move(captured.outcome);
  if (outcome.Done() && captured.streamed) {
    outcome = WriteStreamedRecord(archive, FullPath(), deflater, status, storedLength, fileName,
                                  commandLine, logicalDirectory);
  } else if (outcome.Done()) {
    storedLength = captured.storedLength;
    WriteRecord(archive, status, storedLength, captured.stored.data(), fileName, commandLine,
                logicalDirectory);
  }
  if (!outcome.Done()) AppMessageBox(FormatString(kCompressError, status.FullName()));
  return outcome;
}

EntryOutcome PackageEntry::Restore(PackageRecord&& record, Archive& archive, Inflater& inflater,
                                   const MappingRoots& roots, DirectoryCache& directories) {
  status = record.status;
  storedLength = record.storedLength;
  fileName = record.fileName;
  commandLine = record.commandLine;
  logicalDirectory = record.logicalDirectory;

  // A package is outside input: a record may only name a file inside the
  // place its logical directory maps to, and only claim a size its data can
  // give.
  const RecordJudgement judgement = JudgeRecord(record);
  EntryOutcome outcome;
  if (judgement.verdict == RecordVerdict::kRefused) {
    realDirectory.clear();
    outcome = Outcome(EntryResult::kRefused, {}, judgement.reason);
  } else {
    MapPaths(MapMode::kInstall, 0, roots, directories);
    if (judgement.verdict == RecordVerdict::kDamaged) {
      outcome = Outcome(EntryResult::kDamaged, FullPath(), judgement.reason);
    } else {
      outcome = WriteTargetFile(archive, record, inflater);
    }
  }
  // An empty file that could not be made has no message of its own.
  if (!outcome.Done() && storedLength != 0)
    AppMessageBox(FormatString(kUncompressError, status.FullName()));
  return outcome;
}

EntryOutcome PackageEntry::WriteTargetFile(Archive& archive, const PackageRecord& record,
                                           Inflater& inflater) {
  const std::string path = FullPath();
  File file;
  FileError error(FileError::kGeneric, path);
  if (!OpenTarget(file, path, error)) return Outcome(EntryResult::kFailed, path, ReasonOf(error));
  try {
    if (storedLength > 0) {
      const ByteSink toFile = [&](const uint8_t* data, size_t n) { file.Write(data, n); };
      if (!UnpackRecordData(archive, record, inflater, toFile)) {
        RemovePartialFile(file, path);
        return Outcome(
            EntryResult::kDamaged, path,
            "its data does not give the " + std::to_string(status.size) + " bytes of the file");
      }
    }
    SetOpenFileTimes(file, status);
    file.Close();
    SetFileAttributeByte(path, status);
  } catch (const FileError& e) {
    RemovePartialFile(file, path);
    return Outcome(EntryResult::kFailed, path, ReasonOf(e));
  } catch (const std::bad_alloc&) {
    RemovePartialFile(file, path);
    return Outcome(EntryResult::kFailed, path, "not enough memory");
  }
  EntryOutcome done = Outcome(EntryResult::kDone, path, {});
  done.size = storedLength > 0 ? status.size : 0;
  return done;
}

void PackageEntry::MapPaths(MapMode mode, int depth) {
  DirectoryCache directories;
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
    roots.systemDirectory = SystemDirectory();
  } else {
    roots.programRoot = targetProgramRoot;
    roots.projectRoot = targetProjectRoot;
  }
  roots.windowsDirectory = WindowsDirectory();
  return roots;
}

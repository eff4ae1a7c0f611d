// One file of a run package: its status, its stored bytes, where it belongs
// (logical directory) and where that is on this machine (real directory),
// and the command the installer runs for it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "package/PathMapping.h"
#include "package/PackageRecord.h"
#include "win/Archive.h"
#include "win/FileStatus.h"

class PackageEntry {
 public:
  PackageEntry() = default;
  virtual ~PackageEntry() = default;

  // realDirectory + "\\" + fileName, with no check for a backslash there already.
  std::string FullPath() const;

  // Storing: captures the file and writes its record; false after showing
  // "Compress file:%s Error.". Loading: reads the record, maps it below the
  // target roots and restores the file; false after showing
  // "UnCompress file:%s Error.". Archive and file errors are raised.
  bool Serialize(Archive& archive);

  // Takes the status and the bytes of the file at FullPath() and makes their
  // stored form.
  bool Capture();
  bool ReadSourceFile();
  // Rebuilds the file's bytes from the stored form and writes the target.
  bool Restore();
  bool WriteTargetFile();
  void FreeBuffers();

  // Sets realDirectory from logicalDirectory (and in capture mode may rewrite
  // logicalDirectory), then creates the real directory when it is missing.
  void MapPaths(MapMode mode, int depth);

  // The loading half of Serialize, for a record already read.
  bool LoadRecord(PackageRecord&& record);

  // Runs commandLine in realDirectory, hidden, without waiting.
  void RunEntryCommand();

  FileStatus status;
  int32_t storedLength = 0;
  std::vector<uint8_t> packedData;
  std::vector<uint8_t> fileData;
  std::string commandLine;
  std::string logicalDirectory;
  std::string fileName;
  std::string realDirectory;
  std::string targetProgramRoot;
  std::string targetProjectRoot;

 private:
  bool StoreRecord(Archive& archive);
};

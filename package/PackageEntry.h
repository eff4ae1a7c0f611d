// One file of a run package: its status, its stored length, where it belongs
// (logical directory) and where that is on this machine (real directory),
// and the command the installer runs for it. The file's bytes are never held
// whole: capturing and restoring go through the file a piece at a time.
#pragma once

#include <cstdint>
#include <string>

#include "package/EntryOutcome.h"
#include "package/FileCapture.h"
#include "package/PackageRecord.h"
#include "package/PathMapping.h"
#include "package/ZlibStream.h"
#include "win/Archive.h"
#include "win/FileStatus.h"

class DirectoryCache;

class PackageEntry {
 public:
  PackageEntry() = default;
  virtual ~PackageEntry() = default;

  // realDirectory + "\\" + fileName, with no check for a backslash there already.
  std::string FullPath() const;

  // Storing: captures the file and writes its record; false after showing
  // "Compress file:%s Error.". Loading: reads the record, maps it below the
  // target roots and restores the file; false after showing
  // "UnCompress file:%s Error.". Archive errors are raised.
  bool Serialize(Archive& archive);

  // Writes this entry's record from a capture of its file. False, with the
  // outcome saying why, when the file could not be captured.
  EntryOutcome StoreCaptured(Archive& archive, CapturedFile&& captured, Deflater& deflater);

  // Takes the fields of record, judges it and maps it below the target
  // roots, making its directory. kDone when its file may be written, at the
  // outcome's path; otherwise refused or damaged.
  EntryOutcome Place(const PackageRecord& record, const MappingRoots& roots,
                     DirectoryCache& directories);
  // Places the record, read with its data passed over, and restores its file
  // from archive a piece at a time. Archive errors are raised.
  EntryOutcome Restore(PackageRecord&& record, Archive& archive, Inflater& inflater,
                       const MappingRoots& roots, DirectoryCache& directories);
  // "UnCompress file:%s Error." for an entry that was not restored (none for
  // an empty file).
  void ShowRestoreMessage(const EntryOutcome& outcome) const;

  // Sets realDirectory from logicalDirectory (and in capture mode may rewrite
  // logicalDirectory) with the roots of this machine, then creates the real
  // directory when it is missing.
  void MapPaths(MapMode mode, int depth);
  // The same with roots read once by the caller, for many entries.
  void MapPaths(MapMode mode, int depth, const MappingRoots& roots, DirectoryCache& directories);

  FileStatus status;
  int32_t storedLength = 0;
  std::string commandLine;
  std::string logicalDirectory;
  std::string fileName;
  std::string realDirectory;
  std::string targetProgramRoot;
  std::string targetProjectRoot;
};

// The roots that mapping uses on this machine: capture reads the host's
// program and project roots and the system directory; install takes the two
// target roots. Both take the Windows directory.
MappingRoots MachineRoots(MapMode mode, const std::string& targetProgramRoot = {},
                          const std::string& targetProjectRoot = {});

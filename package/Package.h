// A run package: the header block, the entry count and the ordered entries,
// written to or read from a file through an Archive.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "package/EntryOutcome.h"
#include "package/PackageEntry.h"
#include "package/PackageRecord.h"
#include "win/Archive.h"
#include "win/Progress.h"

class DirectoryCache;
class Inflater;
class RestorePipeline;

// Told of each entry as soon as it has been captured or restored, in order:
// a log is written as the work goes.
class EntryListener {
 public:
  virtual ~EntryListener() = default;
  virtual void EntryDone(const PackageEntry& entry, const EntryOutcome& outcome) = 0;
};

class Package {
 public:
  Package();
  virtual ~Package();
  Package(const Package&) = delete;
  Package& operator=(const Package&) = delete;

  void SetProgressTarget(ProgressTarget* bar) { progress = bar; }
  void SetEntryListener(EntryListener* entryListener) { listener = entryListener; }
  // Files captured or restored at once: 1 works on the calling thread, 0
  // one per processor. The package, and the files restored, are the same
  // either way.
  void SetThreads(int count) { threads = count; }
  void ClearEntries();

  // Storing: writes the header, the count and a record per entry; false
  // after the first entry that is missing or cannot be captured (its message
  // has been shown). Loading: reads every record and restores its file under
  // programRoot and projectRoot; an entry that cannot be restored shows its
  // message and loading goes on. Either way outcomes holds what happened to
  // each entry. Damage and the end of the file raise ArchiveError naming the
  // record.
  bool Serialize(Archive& archive);

  std::string programRoot;
  std::string projectRoot;
  // Loading: where "windows" and "system32" entries go instead of this
  // machine's Windows directory, when set.
  std::string windowsRoot;
  ProgressTarget* progress = nullptr;
  EntryListener* listener = nullptr;
  int threads = 0;
  HeaderBlock header;
  int32_t count = 0;
  std::vector<std::unique_ptr<PackageEntry>> entries;
  // One per entry captured or loaded, in order.
  std::vector<EntryOutcome> outcomes;

 private:
  bool Store(Archive& archive);
  void Load(Archive& archive);
  void Record(const PackageEntry& entry, EntryOutcome outcome);
  void RestoreEntry(Archive& archive, const PackageRecord& record, const MappingRoots& roots,
                    DirectoryCache& directories, Inflater& inflater, RestorePipeline& pipeline);
};

// Loads the package file open in file into package, restoring every entry
// below package.programRoot and package.projectRoot. The one loading routine
// of the installer and the command-line tool. Raises ArchiveError when the
// file is damaged; package.outcomes holds what happened to each entry.
void LoadPackage(ByteStream& file, Package& package);

// How many outcomes are kDone.
int CountDone(const std::vector<EntryOutcome>& outcomes);

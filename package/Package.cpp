/*
 * Stores a package by capturing its entries' files through a CapturePipeline and writing one
 * record for each. Loads one by reading records with PackageReader and restoring each file through
 * a RestorePipeline, either on worker threads or in order on this thread. Every outcome goes
 * through Record, which appends it to outcomes and tells the listener, so both keep the package's
 * order. The roots must be set before Serialize is called for loading; count and header are taken
 * from the package that is read.
 */
#include "package/Package.h"

#include "package/CapturePipeline.h"
#include "package/FileSystem.h"
#include "package/RestoreFile.h"
#include "package/RestorePipeline.h"
#include "win/Errors.h"
#include "win/MessageBox.h"
#include "win/StringTable.h"

Package::Package() : header(MakeHeaderBlock()) {}

Package::~Package() { ClearEntries(); }

void Package::ClearEntries() {
  entries.clear();
  outcomes.clear();
  count = 0;
}

bool Package::Serialize(Archive& archive) {
  if (archive.IsStoring()) return Store(archive);
  Load(archive);
  return true;
}

void Package::Record(const PackageEntry& entry, EntryOutcome outcome) {
  // The listener is given the copy kept at outcomes.back(), after the move.
  outcomes.push_back(std::move(outcome));
  if (listener) listener->EntryDone(entry, outcomes.back());
}

bool Package::Store(Archive& archive) {
  outcomes.clear();
  archive.Write(header.data(), header.size());
  archive.WriteDword(uint32_t(count));
  // Stores only as many entries as the smaller of count (a negative count taken as zero) and
  // entries.size().
  const size_t n = std::min(size_t(count < 0 ? 0 : count), entries.size());
  std::vector<std::string> paths;
  for (size_t i = 0; i < n; ++i) paths.push_back(entries[i]->FullPath());

  // Capture of all paths starts here; Take(i) below hands back entry i's capture, in order.
  CapturePipeline pipeline(paths, threads);
  Deflater deflater;  // for the files too large to capture in memory
  for (size_t i = 0; i < n; ++i) {
    PackageEntry& entry = *entries[i];
    if (progress) progress->SetCurrentFile(paths[i].c_str());
    CapturedFile captured = pipeline.Take(i);
    // A missing file stops storing at once, after its message is shown and its outcome recorded;
    // later entries get no outcome.
    if (captured.outcome.result == EntryResult::kMissing) {
      AppMessageBox(FormatText(kIdsNotFound, paths[i]));
      Record(entry, std::move(captured.outcome));
      return false;
    }
    EntryOutcome outcome = entry.StoreCaptured(archive, std::move(captured), deflater);
    const bool done = outcome.Done();
    Record(entry, std::move(outcome));
    if (!done) return false;
    if (progress) progress->SetPos(int(i));
  }
  // The final position is count, after the per-entry positions 0 to n-1.
  if (progress) progress->SetPos(count);
  return true;
}

void Package::Load(Archive& archive) {
  outcomes.clear();
  PackageReader reader(archive, PackageReader::Data::kSkip);
  reader.ReadHeader();
  header = reader.header();
  count = reader.count();
  if (progress) {
    // Twice the count, computed without overflow; a window keeps 16 bits of it.
    progress->SetRange(0, count > 0 ? int(uint32_t(count) * 2u) : 0);
    progress->SetPos(0);
  }
  // Install-mode roots from programRoot and projectRoot, read once for all entries; windowsRoot,
  // when set, replaces the Windows directory.
  MappingRoots roots = MachineRoots(MapMode::kInstall, programRoot, projectRoot);
  if (!windowsRoot.empty()) roots.windowsDirectory = windowsRoot;
  DirectoryCache directories;
  Inflater inflater;
  RestorePipeline pipeline(threads);
  std::vector<std::pair<int, int64_t>> locations;  // record index and offset per entry

  // Outcomes are recorded, and messages shown, in the package's order and on
  // this thread, as soon as the files before them are written.
  const auto recordFinished = [&](bool wait) {
    for (auto& [index, outcome] : pipeline.TakeFinished(wait)) {
      if (outcome.result == EntryResult::kDamaged || outcome.result == EntryResult::kRefused) {
        // Only damaged and refused outcomes are given the record's place in the package. They take
        // it from locations by entry index, which matches the order RestoreEntry pushes entries.
        outcome.recordIndex = locations[index].first;
        outcome.recordOffset = locations[index].second;
      }
      entries[index]->ShowRestoreMessage(outcome);
      Record(*entries[index], std::move(outcome));
    }
  };

  PackageRecord record;
  try {
    while (reader.Next(record)) {
      // The position just after the record, whose data was passed over. RestoreEntry may seek back
      // to the data, so the archive is returned here before the next record is read.
      const int64_t recordEnd = archive.Position();
      locations.emplace_back(reader.index(), reader.recordOffset());
      if (progress) progress->SetCurrentFile(record.fileName.c_str());
      try {
        RestoreEntry(archive, record, roots, directories, inflater, pipeline);
      } catch (const ArchiveError& e) {
        // Adds the record's location to the error, as the reader does with its own errors.
        throw e.At(reader.Location());
      }
      archive.Seek(recordEnd);
      // A fresh record for each read, so that no field carries over from the one before.
      record = PackageRecord();
      if (progress) progress->SetPos(reader.index());
      // Does not wait: only files that have already finished are recorded now.
      recordFinished(false);
    }
  } catch (const ArchiveError&) {
    // The files handed over before the damage are written and counted.
    recordFinished(true);
    throw;
  }
  recordFinished(true);
}

void Package::RestoreEntry(Archive& archive, const PackageRecord& record, const MappingRoots& roots,
                           DirectoryCache& directories, Inflater& inflater,
                           RestorePipeline& pipeline) {
  // The entry's index is its place in entries; the pipeline uses it to report the entry and to
  // order the writes.
  const size_t index = entries.size();
  auto owned = std::make_unique<PackageEntry>();
  PackageEntry& entry = *owned;
  entry.targetProgramRoot = programRoot;
  entry.targetProjectRoot = projectRoot;
  entries.push_back(std::move(owned));
  EntryOutcome placed = entry.Place(record, roots, directories);
  // A refused or damaged record is still reported through the pipeline, so that it stays in order
  // with files still being written.
  if (!placed.Done()) {
    pipeline.Complete(index, std::move(placed));
  } else if (pipeline.Parallel() && record.storedLength <= RestorePipeline::kInMemoryLimit) {
    // Small enough to hold: a worker inflates and writes it.
    RestoreTask task{index, placed.path, record.status, record.storedLength, {}};
    // The stored bytes are read into the task now, because the archive moves on to the next record
    // before a worker runs.
    task.stored.resize(size_t(record.storedLength));
    archive.Seek(record.dataOffset);
    if (archive.Read(task.stored.data(), task.stored.size()) != task.stored.size())
      archive.ThrowEndOfFile();
    pipeline.Submit(std::move(task));
  } else {
    // Streamed from the package on this thread, after any earlier file for
    // the same path.
    pipeline.RunInOrder(index, placed.path, [&] {
      // Reads the record's data from archive with this thread's inflater, a piece at a time.
      return WriteRestoredFile(
          placed.path, entry.status, entry.storedLength,
          [&](const ByteSink& sink) { return UnpackRecordData(archive, record, inflater, sink); });
    });
  }
}

void LoadPackage(ByteStream& file, Package& package) {
  Archive archive(file, Archive::kLoad, Archive::kPackageBufferSize);
  package.Serialize(archive);
  archive.Close();
}

int CountDone(const std::vector<EntryOutcome>& outcomes) {
  int done = 0;
  for (const EntryOutcome& outcome : outcomes) done += outcome.Done() ? 1 : 0;
  return done;
}

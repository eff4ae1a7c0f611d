#include "package/FileCapture.h"

#include <new>

#include "package/FileSystem.h"
#include "package/PackageRecord.h"
#include "win/Errors.h"
#include "win/File.h"
#include "win/SystemError.h"

namespace {

constexpr size_t kStreamChunk = size_t(1) << 20;

EntryOutcome Failed(const std::string& path, const std::string& reason) {
  return MakeOutcome(EntryResult::kFailed, path, reason);
}

const char kChangedSize[] = "the file changed size while it was read";

// Opens path the way a capture reads it: exclusively, so that nothing writes
// it meanwhile. Fills status from the handle.
bool OpenSource(const std::string& path, File& file, CapturedFile& captured) {
  captured.status.SetFullName(FullPathName(path));
  captured.outcome.path = path;
  FileError error(FileError::kGeneric, path);
  if (!file.Open(path, File::modeRead | File::shareCompat, &error)) {
    if (!FileExists(path)) {
      captured.outcome.result = EntryResult::kMissing;
      captured.outcome.reason = "not found";
    } else {
      captured.outcome = Failed(path, ReasonOf(error));
    }
    return false;
  }
  if (!GetOpenFileStatus(file, captured.status)) {
    captured.outcome = Failed(path, "its status cannot be taken (is the path too long?)");
    return false;
  }
  if (captured.status.size > kMaxEntrySize) {
    captured.outcome = Failed(path, "a file of 2 GiB or more does not fit a package (" +
                                        std::to_string(captured.status.size) + " bytes)");
    return false;
  }
  return true;
}

// True when the file holds no byte past size: it did not grow while read.
bool EndsAt(File& file) {
  uint8_t extra;
  return file.Read(&extra, 1) == 0;
}

// Compresses the size bytes of file into a temporary file, a piece at a
// time; a stream that would be longer than the file is dropped and the file
// is to be stored as it is.
void SpillCompressed(File& file, CapturedFile& captured, Deflater& deflater) {
  const int64_t size = captured.status.size;
  auto spill = std::make_unique<File>();
  spill->OpenTemporary();
  std::vector<uint8_t> chunk(kStreamChunk);
  std::vector<uint8_t> pending;
  pending.reserve(kStreamChunk);
  const ByteSink toSpill = [&](const uint8_t* data, size_t n) {
    pending.insert(pending.end(), data, data + n);
    if (pending.size() >= kStreamChunk) {
      spill->Write(pending.data(), pending.size());
      pending.clear();
    }
  };
  deflater.Reset();
  bool fits = true;
  for (int64_t read = 0; fits && read < size;) {
    const size_t want = size_t(std::min<int64_t>(size - read, int64_t(chunk.size())));
    if (file.Read(chunk.data(), want) != want) {
      captured.outcome = Failed(captured.outcome.path, kChangedSize);
      return;
    }
    read += int64_t(want);
    fits = deflater.Feed(chunk.data(), want, read == size, uint64_t(size), toSpill);
  }
  if (!fits) {
    captured.rawFromSource = true;
    return;  // the temporary file goes with spill
  }
  if (!EndsAt(file)) {
    captured.outcome = Failed(captured.outcome.path, kChangedSize);
    return;
  }
  if (!pending.empty()) spill->Write(pending.data(), pending.size());
  captured.storedLength = int32_t(deflater.TotalOut());
  captured.spill = std::move(spill);
}

// Copies length bytes of from, from its start, into the archive.
bool CopyInto(Archive& archive, File& from, int64_t length) {
  std::vector<uint8_t> chunk(kStreamChunk);
  from.SeekTo(0);
  for (int64_t copied = 0; copied < length;) {
    const size_t want = size_t(std::min<int64_t>(length - copied, int64_t(chunk.size())));
    if (from.Read(chunk.data(), want) != want) return false;
    archive.Write(chunk.data(), want);
    copied += int64_t(want);
  }
  return true;
}

}  // namespace

CapturedFile CaptureFile(const std::string& path, Deflater& deflater, int64_t limit,
                         bool spillLarge) {
  CapturedFile captured;
  try {
    File file;
    if (!OpenSource(path, file, captured)) return captured;
    captured.outcome.size = captured.status.size;
    const size_t size = size_t(captured.status.size);
    if (captured.status.size > limit) {
      if (spillLarge)
        SpillCompressed(file, captured, deflater);
      else
        captured.streamed = true;
      return captured;
    }
    if (size == 0) return captured;
    // Each thread reads and compresses into buffers of its own, kept from
    // file to file: no fresh, zero-filled pair of buffers per file. Only the
    // stored form is copied out, at its own length.
    thread_local std::vector<uint8_t> data, packed;
    if (data.size() < size) data.resize(size);
    if (file.Read(data.data(), size) != size || !EndsAt(file)) {
      captured.outcome = Failed(path, kChangedSize);
      return captured;
    }
    file.Close();
    const uint8_t* stored = data.data();
    size_t storedLength = size;
    if (captured.status.size >= kCompressionThreshold) {
      if (packed.size() < size) packed.resize(size);
      const size_t n = deflater.CompressInto(data.data(), size, packed.data());
      if (n > 0) {
        stored = packed.data();
        storedLength = n;
      }
    }
    captured.storedLength = int32_t(storedLength);
    captured.stored.assign(stored, stored + storedLength);
  } catch (const FileError& e) {
    captured.outcome = Failed(path, ReasonOf(e));
  } catch (const std::bad_alloc&) {
    captured.outcome = Failed(path, "not enough memory to read it");
  }
  return captured;
}

EntryOutcome WriteStreamedRecord(Archive& archive, const std::string& path, Deflater& deflater,
                                 FileStatus& status, int32_t& storedLength,
                                 const std::string& fileName, const std::string& commandLine,
                                 const std::string& logicalDirectory) {
  CapturedFile captured;
  File file;
  if (!OpenSource(path, file, captured)) {
    status = captured.status;
    return captured.outcome;
  }
  status = captured.status;
  const int64_t size = status.size;
  WriteRecordHead(archive, status, 0);
  const int64_t lengthPosition = archive.Position() - 4;
  const int64_t dataPosition = archive.Position();

  std::vector<uint8_t> chunk(kStreamChunk);
  int64_t read = 0;
  bool fits = size >= kCompressionThreshold;
  if (fits) {
    deflater.Reset();
    const ByteSink toArchive = [&](const uint8_t* data, size_t n) { archive.Write(data, n); };
    while (fits && read < size) {
      const size_t want = size_t(std::min<int64_t>(size - read, int64_t(chunk.size())));
      if (file.Read(chunk.data(), want) != want) return Failed(path, kChangedSize);
      read += int64_t(want);
      fits = deflater.Feed(chunk.data(), want, read == size, uint64_t(size), toArchive);
    }
    if (!EndsAt(file)) return Failed(path, kChangedSize);
  }
  if (fits) {
    storedLength = int32_t(deflater.TotalOut());
  } else {
    // The stream would be longer than the file: the file is stored as it is,
    // over what was written of the stream (never more than size bytes).
    archive.Seek(dataPosition);
    file.SeekTo(0);
    for (read = 0; read < size;) {
      const size_t want = size_t(std::min<int64_t>(size - read, int64_t(chunk.size())));
      if (file.Read(chunk.data(), want) != want) return Failed(path, kChangedSize);
      archive.Write(chunk.data(), want);
      read += int64_t(want);
    }
    if (!EndsAt(file)) return Failed(path, kChangedSize);
    storedLength = int32_t(size);
  }
  archive.PatchDword(lengthPosition, uint32_t(storedLength));
  WriteRecordTail(archive, fileName, commandLine, logicalDirectory);
  EntryOutcome done;
  done.path = path;
  done.size = size;
  return done;
}

EntryOutcome WriteCapturedLarge(Archive& archive, const std::string& path, CapturedFile& captured,
                                const std::string& fileName, const std::string& commandLine,
                                const std::string& logicalDirectory) {
  const int64_t size = captured.status.size;
  if (captured.spill) {
    WriteRecordHead(archive, captured.status, captured.storedLength);
    if (!CopyInto(archive, *captured.spill, captured.storedLength))
      return Failed(path,
                    "its compressed form could not be read back from " + captured.spill->Name());
    captured.spill.reset();
  } else {
    // The stream did not fit: the file is stored as it is, read again.
    File file;
    CapturedFile again;
    if (!OpenSource(path, file, again)) return again.outcome;
    if (again.status.size != size) return Failed(path, kChangedSize);
    captured.storedLength = int32_t(size);
    WriteRecordHead(archive, captured.status, captured.storedLength);
    if (!CopyInto(archive, file, size) || !EndsAt(file)) return Failed(path, kChangedSize);
  }
  WriteRecordTail(archive, fileName, commandLine, logicalDirectory);
  EntryOutcome done;
  done.path = path;
  done.size = size;
  return done;
}

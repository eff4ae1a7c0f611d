// Capturing one file for a package: one open, its status from the handle,
// its bytes read and compressed. Files up to a limit are held in memory;
// larger ones are either streamed into the package by the writer, a piece at
// a time, or, on worker threads, compressed a piece at a time into a
// temporary file that the writer copies.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "package/EntryOutcome.h"
#include "package/ZlibStream.h"
#include "win/Archive.h"
#include "win/File.h"
#include "win/FileStatus.h"

// Files up to this size are captured into memory.
constexpr int64_t kInMemoryCaptureLimit = int64_t(8) << 20;

struct CapturedFile {
  EntryOutcome outcome;  // kDone, kMissing or kFailed
  FileStatus status;
  int32_t storedLength = 0;
  std::vector<uint8_t> stored;  // the stored form, when held in memory
  std::unique_ptr<File> spill;  // the stored form, when in a temporary file
  bool rawFromSource = false;   // the stored form is the file itself, read again by the writer
  bool streamed = false;        // too large to hold: WriteStreamedRecord writes it
};

// Opens path for reading, exclusively, and takes its status. A file larger
// than limit is compressed into a temporary file with spillLarge (or found not
// to fit, rawFromSource); without it, it is only looked at: streamed is set
// and nothing is read.
CapturedFile CaptureFile(const std::string& path, Deflater& deflater, int64_t limit,
                         bool spillLarge = false);

// Writes the record of a file captured into a temporary file or to be stored
// as it is: the stored data is copied a piece at a time.
EntryOutcome WriteCapturedLarge(Archive& archive, const std::string& path, CapturedFile& captured,
                                const std::string& fileName, const std::string& commandLine,
                                const std::string& logicalDirectory);

// Writes the whole record of a file too large to hold, reading it in pieces:
// the status block, the stored length (patched once known), the stored data
// and the three strings. A stream that turns out not to fit is replaced by
// the file's raw bytes. Fails, with the record partly written, when the file
// cannot be read or changed size.
EntryOutcome WriteStreamedRecord(Archive& archive, const std::string& path, Deflater& deflater,
                                 FileStatus& status, int32_t& storedLength,
                                 const std::string& fileName, const std::string& commandLine,
                                 const std::string& logicalDirectory);

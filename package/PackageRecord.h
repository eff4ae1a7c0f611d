// The byte layout of a run package: a 148-byte header block, a signed 32-bit
// entry count, then one record per file: a 280-byte status block, a signed
// 32-bit stored length L, L bytes of stored data, and three archive strings
// (file name, command line, logical directory). Format code only: it reads
// and writes through an Archive and never touches the file system.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "package/ZlibStream.h"
#include "win/Archive.h"
#include "win/FileStatus.h"

constexpr size_t kHeaderBlockSize = 148;
constexpr size_t kStatusBlockSize = 280;
// Files of this size and more are stored as a zlib stream when it fits.
constexpr int64_t kCompressionThreshold = 512;
// The status block holds the size as a signed 32-bit value.
constexpr int64_t kMaxEntrySize = INT32_MAX;

using HeaderBlock = std::array<uint8_t, kHeaderBlockSize>;

// Zero bytes but for the 32-bit value 1 at offset 8.
HeaderBlock MakeHeaderBlock();

void EncodeStatusBlock(const FileStatus& status, uint8_t (&block)[kStatusBlockSize]);
FileStatus DecodeStatusBlock(const uint8_t (&block)[kStatusBlockSize]);

// The stored form of a file's bytes: below 512 bytes the bytes themselves;
// from 512 bytes zlib's compress() at the default level when the stream fits
// in size bytes, else the bytes themselves. packed must hold size bytes.
// Returns the stored length.
int32_t PackFileData(const uint8_t* fileData, int32_t size, uint8_t* packed);

// Rebuilds the size bytes of a file from its stored form. An entry of 512
// bytes or more whose stored length equals its size and that is not a zlib
// stream of that size was stored as it is, and is taken as it is. False when
// the stored form cannot give the file's bytes.
bool UnpackFileData(const uint8_t* packed, int32_t storedLength, int32_t size, uint8_t* fileData);

struct PackageRecord {
  FileStatus status;
  int32_t storedLength = 0;
  // Offset of the stored data in the package file.
  int64_t dataOffset = 0;
  // The stored data, when the reader was asked to keep it.
  std::vector<uint8_t> storedData;
  std::string fileName;
  std::string commandLine;
  std::string logicalDirectory;
};

enum class StoredForm {
  kEmpty,  // no data
  kRaw,    // the file's bytes as they are
  kZlib,   // a zlib stream
};
// How a record's data is stored; a record of 512 bytes or more whose stored
// length equals its size is looked at to tell.
StoredForm StoredFormOf(const PackageRecord& record);
const char* StoredFormName(StoredForm form);
class Inflater;
// The same for a record read with its data passed over: the data is read
// from the archive only when the record must be looked at.
StoredForm StoredFormIn(Archive& archive, const PackageRecord& record, Inflater& inflater);

// What a reader may do with a record, judged before any memory is taken or
// any file written for it. One rule for every reader of packages.
enum class RecordVerdict {
  kAccepted,
  kRefused,  // its name is not a plain file name, or its directory climbs out of its root
  kDamaged,  // its stored length cannot be the stored form of a file of its size
};
struct RecordJudgement {
  RecordVerdict verdict = RecordVerdict::kAccepted;
  std::string reason;  // empty when accepted
};
// zlib cannot expand data more than about 1032 to 1: a stream of L bytes
// cannot give more than this many bytes.
constexpr int64_t kMaxInflateRatio = 1032;
RecordJudgement JudgeRecord(const PackageRecord& record);
// The part of the rule that the two lengths decide.
RecordJudgement JudgeStoredLength(int64_t size, int64_t storedLength);
// The part of the rule that names alone decide: a plain file name and a
// logical directory that stays inside its root. The packager applies it to
// what it is about to write.
RecordJudgement JudgeNames(const std::string& fileName, const std::string& logicalDirectory);

// The head of a record: its status block and its stored length.
void WriteRecordHead(Archive& archive, const FileStatus& status, int32_t storedLength);
// The tail of a record: its three strings.
void WriteRecordTail(Archive& archive, const std::string& fileName, const std::string& commandLine,
                     const std::string& logicalDirectory);
void WriteRecord(Archive& archive, const FileStatus& status, int32_t storedLength,
                 const uint8_t* storedData, const std::string& fileName,
                 const std::string& commandLine, const std::string& logicalDirectory);

// Reads one record. Throws ArchiveError: kDamaged for a stored length below 0
// or above the size, kEndOfFile when a length, the data or a string runs past
// the end of the file. Nothing is allocated for a length the file cannot hold.
// With keepData false the data is passed over, not read.
void ReadRecord(Archive& archive, PackageRecord& record, bool keepData = true);

// Rebuilds a record's file bytes from its stored data without holding them:
// reads the data from the archive (at the record's data offset) in pieces and
// gives the file's bytes to sink in pieces. False when the stored data does
// not give exactly the file's bytes; sink may have had some bytes by then. A
// record whose stored length equals its size is first checked for a zlib
// stream without writing, so that sink gets one form only. Moves the archive.
class Inflater;
bool UnpackRecordData(Archive& archive, const PackageRecord& record, Inflater& inflater,
                      const ByteSink& sink);

// The same for stored data held in memory: the storedLength bytes at stored
// give the size bytes of the file to sink.
bool UnpackStoredBytes(const uint8_t* stored, int32_t storedLength, int64_t size,
                       Inflater& inflater, const ByteSink& sink);

// Walks the records of a package, naming the record index and its byte
// offset in every error it raises.
class PackageReader {
 public:
  enum class Data {
    kKeep,  // each record's stored data is read into storedData
    kSkip,  // it is passed over; UnpackRecordData reads it later
  };
  explicit PackageReader(Archive& archive, Data data = Data::kKeep);
  // Reads the header block and the count.
  void ReadHeader();
  const HeaderBlock& header() const { return header_; }
  int32_t count() const { return count_; }
  // Reads record number index() into record; false after the last one.
  bool Next(PackageRecord& record);
  int index() const { return index_; }
  int64_t recordOffset() const { return recordOffset_; }
  // "record 3 at byte offset 1210"
  std::string Location() const;

 private:
  Archive& archive_;
  Data data_;
  HeaderBlock header_{};
  int32_t count_ = 0;
  int index_ = -1;
  int64_t recordOffset_ = 0;
};

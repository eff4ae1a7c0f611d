/*
 * Encodes and decodes the parts of a package record: a fixed status block, a 32-bit stored length,
 * the stored data and three strings. Small files are stored raw. Larger ones are compressed with
 * zlib and kept raw when that fails, so readers tell the forms apart by their lengths and, when
 * the stored length equals the size, by whether the bytes inflate. JudgeRecord checks lengths and
 * names before a file is written. PackageReader reads the header and count, then one record per
 * Next call, adding the record's index and offset to each error.
 */
#include "package/PackageRecord.h"

#include <zlib.h>

#include <cstring>

#include "package/PathMapping.h"
#include "win/Errors.h"

namespace {

// Little-endian, lowest byte first: 0x01020304 is written as 04 03 02 01.
void PutInt32(uint8_t* p, int32_t value) {
  uint32_t v = uint32_t(value);
  for (int i = 0; i < 4; ++i) p[i] = uint8_t(v >> (8 * i));
}

// Reverses PutInt32. The bytes are joined as unsigned values, so a set top bit makes the value
// negative only at the final cast.
int32_t GetInt32(const uint8_t* p) {
  return int32_t(uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) |
                 (uint32_t(p[3]) << 24));
}

}  // namespace

HeaderBlock MakeHeaderBlock() {
  HeaderBlock header{};
  header[8] = 1;
  return header;
}

// Creation, modification and access times are at offsets 0, 4 and 8, the size at 12 cut to 32
// bits, the attribute byte at 16, and the name from 18. The name is cut to kMaxPath - 1 bytes, so
// the zeroed block keeps a NUL after it.
void EncodeStatusBlock(const FileStatus& status, uint8_t (&block)[kStatusBlockSize]) {
  std::memset(block, 0, sizeof block);
  PutInt32(block + 0, status.ctime);
  PutInt32(block + 4, status.mtime);
  PutInt32(block + 8, status.atime);
  PutInt32(block + 12, int32_t(status.size));
  block[16] = status.attribute;
  std::string name = status.FullName();
  std::memcpy(block + 18, name.data(), std::min(name.size(), kMaxPath - 1));
}

FileStatus DecodeStatusBlock(const uint8_t (&block)[kStatusBlockSize]) {
  FileStatus status;
  status.ctime = GetInt32(block + 0);
  status.mtime = GetInt32(block + 4);
  status.atime = GetInt32(block + 8);
  status.size = GetInt32(block + 12);
  status.attribute = block[16];
  // The name is NUL-terminated within its 260 bytes; a block without the NUL
  // still gives at most 259 bytes.
  std::memcpy(status.fullName, block + 18, kMaxPath - 1);
  status.fullName[kMaxPath - 1] = '\0';
  return status;
}

int32_t PackFileData(const uint8_t* fileData, int32_t size, uint8_t* packed) {
  // Below the threshold the bytes are copied whole, so the stored length equals the size.
  if (size < kCompressionThreshold) {
    if (size > 0) std::memcpy(packed, fileData, size_t(size));
    return size;
  }
  // The output room is only size bytes: when the zlib stream does not fit, compress fails and the
  // raw bytes are kept, which makes the stored length equal to the size.
  uLongf packedLength = uLongf(size);
  if (compress(packed, &packedLength, fileData, uLong(size)) == Z_OK) return int32_t(packedLength);
  std::memcpy(packed, fileData, size_t(size));
  return size;
}

bool UnpackFileData(const uint8_t* packed, int32_t storedLength, int32_t size, uint8_t* fileData) {
  // Rejects sizes of zero or less, and stored lengths outside 0 to size, before anything is
  // copied.
  if (size <= 0 || storedLength < 0 || storedLength > size) return false;
  if (size < kCompressionThreshold) {
    // Small files are always stored as they are, all of their bytes.
    if (storedLength != size) return false;
    std::memcpy(fileData, packed, size_t(size));
    return true;
  }
  uLongf length = uLongf(size);
  int result = uncompress(fileData, &length, packed, uLong(storedLength));
  // The inflated length must equal the recorded size exactly; a shorter result is not accepted.
  if (result == Z_OK && length == uLongf(size)) return true;
  if (storedLength == size) {
    // The zlib stream did not fit, so the writer kept the bytes as they are.
    std::memcpy(fileData, packed, size_t(size));
    return true;
  }
  return false;
}

StoredForm StoredFormOf(const PackageRecord& record) {
  // Tests in the order the writer chose the forms: empty, raw below the threshold, and zlib when
  // shorter than the file. When the lengths are equal, a trial inflate decides.
  if (record.storedLength <= 0) return StoredForm::kEmpty;
  if (record.status.size < kCompressionThreshold) return StoredForm::kRaw;
  if (record.storedLength < record.status.size) return StoredForm::kZlib;
  // The trial inflates the held storedData into a buffer of the file's size.
  std::vector<uint8_t> out(size_t(record.status.size));
  uLongf length = uLongf(out.size());
  bool inflates = uncompress(out.data(), &length, record.storedData.data(),
                             uLong(record.storedLength)) == Z_OK &&
                  length == out.size();
  return inflates ? StoredForm::kZlib : StoredForm::kRaw;
}

const char* StoredFormName(StoredForm form) {
  switch (form) {
    case StoredForm::kEmpty:
      return "empty";
    case StoredForm::kRaw:
      return "raw";
    case StoredForm::kZlib:
      return "zlib";
  }
  // Reached only for a value outside the enumeration.
  return "";
}

RecordJudgement JudgeRecord(const PackageRecord& record) {
  // Lengths are judged before names, so a record with a bad length and a bad name is damaged, not
  // refused.
  const RecordJudgement lengths = JudgeStoredLength(record.status.size, record.storedLength);
  if (lengths.verdict != RecordVerdict::kAccepted) return lengths;
  return JudgeNames(record.fileName, record.logicalDirectory);
}

RecordJudgement JudgeStoredLength(int64_t size, int64_t stored) {
  // For example, a file size of 100 with a stored length of 120 is damaged.
  if (stored < 0 || stored > size)
    return {RecordVerdict::kDamaged, "its stored length " + std::to_string(stored) +
                                         " is outside 0 to the file size " + std::to_string(size)};
  // Files under the threshold are always stored raw, so for them any stored length other than the
  // size is damage; an empty file passes with a stored length of 0.
  if (size > 0 && size < kCompressionThreshold && stored != size)
    return {RecordVerdict::kDamaged, "a file of " + std::to_string(size) +
                                         " bytes is stored whole, not in " +
                                         std::to_string(stored) + " bytes"};
  // Applies only to zlib data (stored shorter than size): the size may be at most stored times
  // kMaxInflateRatio, so 10 stored bytes allow at most 10 * kMaxInflateRatio bytes.
  if (stored > 0 && stored < size && size > stored * kMaxInflateRatio)
    return {RecordVerdict::kDamaged, std::to_string(stored) +
                                         " bytes of zlib data cannot give a file of " +
                                         std::to_string(size) + " bytes"};
  return {};
}

RecordJudgement JudgeNames(const std::string& fileName, const std::string& logicalDirectory) {
  if (!IsPlainFileName(fileName))
    return {RecordVerdict::kRefused, "the file name \"" + fileName + "\" is not a plain name"};
  if (ClimbsOutOfRoot(logicalDirectory))
    return {RecordVerdict::kRefused,
            "the logical directory \"" + logicalDirectory + "\" climbs out of its root"};
  return {};
}

void WriteRecordHead(Archive& archive, const FileStatus& status, int32_t storedLength) {
  uint8_t block[kStatusBlockSize];
  EncodeStatusBlock(status, block);
  // The head is the status block followed by the stored length as a 32-bit word.
  archive.Write(block, sizeof block);
  archive.WriteDword(uint32_t(storedLength));
}

void WriteRecordTail(Archive& archive, const std::string& fileName, const std::string& commandLine,
                     const std::string& logicalDirectory) {
  archive.WriteString(fileName);
  archive.WriteString(commandLine);
  archive.WriteString(logicalDirectory);
}

void WriteRecord(Archive& archive, const FileStatus& status, int32_t storedLength,
                 const uint8_t* storedData, const std::string& fileName,
                 const std::string& commandLine, const std::string& logicalDirectory) {
  WriteRecordHead(archive, status, storedLength);
  // No data bytes are written for a record whose stored length is zero.
  if (storedLength > 0) archive.Write(storedData, size_t(storedLength));
  WriteRecordTail(archive, fileName, commandLine, logicalDirectory);
}

namespace {

constexpr size_t kReadChunk = 256 * 1024;

// Gives the stored data of record to consume in pieces.
void ReadStoredData(Archive& archive, const PackageRecord& record,
                    const std::function<bool(const uint8_t*, size_t)>& consume) {
  archive.Seek(record.dataOffset);
  // The buffer is the smaller of 256 KiB and the stored length; a stored length of zero reads
  // nothing.
  std::vector<uint8_t> chunk(std::min<size_t>(kReadChunk, size_t(record.storedLength)));
  int64_t left = record.storedLength;
  while (left > 0) {
    const size_t n = size_t(std::min<int64_t>(left, int64_t(chunk.size())));
    if (archive.Read(chunk.data(), n) != n) archive.ThrowEndOfFile();
    left -= int64_t(n);
    // Stops early when consume returns false, leaving the rest of the data unread.
    if (!consume(chunk.data(), n)) return;
  }
}

bool Inflates(Archive& archive, const PackageRecord& record, Inflater& inflater,
              const ByteSink& sink) {
  // Reset is given the expected size. Feeding stops at the first result other than kMore, and only
  // kEnd counts as success.
  inflater.Reset(uint64_t(record.status.size));
  Inflater::Result result = Inflater::Result::kMore;
  ReadStoredData(archive, record, [&](const uint8_t* data, size_t size) {
    result = inflater.Feed(data, size, sink);
    return result == Inflater::Result::kMore;
  });
  return result == Inflater::Result::kEnd;
}

}  // namespace

// Makes the same choice as StoredFormOf, but the trial inflate reads the data from archive and
// discards it through an empty sink.
StoredForm StoredFormIn(Archive& archive, const PackageRecord& record, Inflater& inflater) {
  if (record.storedLength <= 0) return StoredForm::kEmpty;
  if (record.status.size < kCompressionThreshold) return StoredForm::kRaw;
  if (record.storedLength < record.status.size) return StoredForm::kZlib;
  return Inflates(archive, record, inflater, {}) ? StoredForm::kZlib : StoredForm::kRaw;
}

bool UnpackRecordData(Archive& archive, const PackageRecord& record, Inflater& inflater,
                      const ByteSink& sink) {
  const int64_t size = record.status.size;
  // Only a damaged verdict is checked here; a refused record is not rejected by this call.
  if (size <= 0 || JudgeRecord(record).verdict == RecordVerdict::kDamaged) return false;
  // Raw when below the threshold, or when the lengths are equal and a trial inflate without a sink
  // fails; that trial reads the data once before it is copied.
  const bool stored = size < kCompressionThreshold ||
                      (record.storedLength == size && !Inflates(archive, record, inflater, {}));
  if (stored) {
    ReadStoredData(archive, record, [&](const uint8_t* data, size_t n) {
      if (sink) sink(data, n);
      return true;
    });
    return true;
  }
  // Zlib data is inflated straight into sink.
  return Inflates(archive, record, inflater, sink);
}

bool UnpackStoredBytes(const uint8_t* stored, int32_t storedLength, int64_t size,
                       Inflater& inflater, const ByteSink& sink) {
  // Uses the same rules as UnpackRecordData, on bytes already held in memory.
  if (size <= 0 || JudgeStoredLength(size, storedLength).verdict != RecordVerdict::kAccepted)
    return false;
  auto inflates = [&](const ByteSink& to) {
    inflater.Reset(uint64_t(size));
    return inflater.Feed(stored, size_t(storedLength), to) == Inflater::Result::kEnd;
  };
  if (size < kCompressionThreshold || (storedLength == size && !inflates({}))) {
    if (sink) sink(stored, size_t(storedLength));
    return true;
  }
  return inflates(sink);
}

void ReadRecord(Archive& archive, PackageRecord& record, bool keepData) {
  uint8_t block[kStatusBlockSize] = {};
  archive.Read(block, sizeof block);  // a short block is read as far as the file goes
  record.status = DecodeStatusBlock(block);
  record.storedLength = archive.ReadInt32();
  const int32_t size = int32_t(record.status.size);
  // Checked before any data is read, so a bad length never sizes a buffer or a seek.
  if (record.storedLength < 0 || record.storedLength > size) {
    throw ArchiveError(ArchiveError::kDamaged, archive.FileName(),
                       "stored length " + std::to_string(record.storedLength) +
                           " is outside 0 to the file size " + std::to_string(size));
  }
  record.storedData.clear();
  record.dataOffset = archive.Position();
  if (record.storedLength > 0) {
    int64_t remaining = archive.Remaining();
    // A negative Remaining is taken as unknown, and the check is skipped.
    if (remaining >= 0 && record.storedLength > remaining) archive.ThrowEndOfFile();
    if (!keepData) {
      // Without keepData the data is passed over by seeking, and dataOffset lets it be read later.
      archive.Seek(record.dataOffset + record.storedLength);
    } else {
      record.storedData.resize(size_t(record.storedLength));
      if (archive.Read(record.storedData.data(), record.storedData.size()) !=
          record.storedData.size())
        archive.ThrowEndOfFile();
    }
  }
  record.fileName = archive.ReadString();
  record.commandLine = archive.ReadString();
  record.logicalDirectory = archive.ReadString();
}

PackageReader::PackageReader(Archive& archive, Data data) : archive_(archive), data_(data) {}

void PackageReader::ReadHeader() {
  // Zeroed first, so a short file leaves the rest of the header zero.
  header_.fill(0);
  archive_.Read(header_.data(), header_.size());
  try {
    count_ = archive_.ReadInt32();
  } catch (const ArchiveError& e) {
    // The count follows the header block, so its offset is the block size.
    throw e.At("entry count at byte offset " + std::to_string(kHeaderBlockSize));
  }
  // Starts at -1 so that the first Next gives record 0.
  index_ = -1;
}

bool PackageReader::Next(PackageRecord& record) {
  // Stops after count records; a count of zero or less reads none.
  if (index_ + 1 >= count_) return false;
  ++index_;
  // The offset is kept before the read, so that errors name where the record started.
  recordOffset_ = archive_.Position();
  try {
    ReadRecord(archive_, record, data_ == Data::kKeep);
  } catch (const ArchiveError& e) {
    throw e.At(Location());
  }
  return true;
}

std::string PackageReader::Location() const {
  // For example, "record 3 at byte offset 4096".
  return "record " + std::to_string(index_) + " at byte offset " + std::to_string(recordOffset_);
}

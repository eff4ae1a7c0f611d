/*
 * Builds run packages for tests and reads them back in two independent ways. BuildPackage writes a
 * header block, a count and records through an Archive over a MemoryStream, so that a package can
 * be sound or damaged on purpose, and WritePackageFile puts those bytes on disk. ReadPackageFile
 * reads a file back through PackageReader. ReadPackageLayout walks the same bytes with the private
 * Bytes cursor instead, so a fault shared by the writer and the reader cannot hide itself.
 */
#include "tests/support/PackageFixture.h"

#include <cstring>
#include <stdexcept>

#include "tests/support/TestSupport.h"
#include "win/Archive.h"
#include "win/File.h"
#include "win/MemoryStream.h"

namespace testing_support {

// The status is taken from disk before the bytes are read. A file that GetFileStatus cannot find
// throws rather than giving an empty record.
RecordSpec RecordOfFile(const std::string& name, const std::string& directory,
                        const std::string& command, const std::string& sourceDirectory) {
  const std::string path = sourceDirectory + "\\" + name;
  RecordSpec spec;
  spec.name = name;
  spec.directory = directory;
  spec.command = command;
  FileStatus status;
  if (!GetFileStatus(path, status)) throw std::runtime_error("no file " + path);
  spec.status = status;
  spec.bytes = ReadBytes(path);
  return spec;
}

std::vector<uint8_t> BuildPackage(const std::vector<RecordSpec>& records, int32_t count,
                                  const std::vector<uint8_t>& trailing) {
  MemoryStream stream("C:\\fixture\\Lumvex.lvp");
  Archive archive(stream, Archive::kStore);
  const HeaderBlock header = MakeHeaderBlock();
  archive.Write(header.data(), header.size());
  // A negative count stands for the number of records. Any other value is written as given, so a
  // test can make the count disagree with the records that follow.
  archive.WriteDword(uint32_t(count >= 0 ? count : int32_t(records.size())));
  for (const RecordSpec& r : records) {
    FileStatus status;
    // Without a status of its own, a record gets kRecordTime for all three times, attribute 0x20
    // and the name D:\Runtime\<name>.
    if (r.status) {
      status = *r.status;
    } else {
      status.mtime = status.ctime = status.atime = kRecordTime;
      status.attribute = 0x20;
      status.SetFullName("D:\\Runtime\\" + r.name);
    }
    // The size is set after the status is chosen, so it overrides even the size in a status
    // captured from a file: claimedSize when it is 0 or more, otherwise the byte count.
    status.size = r.claimedSize >= 0 ? r.claimedSize : int64_t(r.bytes.size());
    std::vector<uint8_t> stored = r.bytes;
    int32_t length = r.storedLength;
    // Only the kPackTheBytes marker packs the bytes, into a buffer one byte longer than the input,
    // and takes PackFileData's result as the length. Any other storedLength writes the bytes
    // unchanged with that length, which may disagree with their count.
    if (length == kPackTheBytes) {
      stored.resize(r.bytes.size() + 1);
      length = PackFileData(r.bytes.data(), int32_t(r.bytes.size()), stored.data());
    }
    WriteRecord(archive, status, length, stored.data(), r.name, r.command, r.directory);
  }
  // Trailing bytes follow the last record, for tests of what lies past the records.
  archive.Write(trailing.data(), trailing.size());
  archive.Close();
  return stream.Bytes();
}

void WritePackageFile(const std::string& path, const std::vector<RecordSpec>& records,
                      int32_t count, const std::vector<uint8_t>& trailing) {
  WriteBytes(path, BuildPackage(records, count, trailing));
}

PackageContents ReadPackageFile(const std::string& path) {
  File file;
  // The file is opened for reading while denying other writers.
  file.OpenOrThrow(path, File::modeRead | File::shareDenyWrite);
  Archive archive(file, Archive::kLoad);
  PackageReader reader(archive);
  reader.ReadHeader();
  PackageContents contents;
  contents.header = reader.header();
  contents.count = reader.count();
  PackageRecord record;
  while (reader.Next(record)) contents.records.push_back(record);
  return contents;
}

namespace {

// Little-endian values and archive strings from a byte vector.
class Bytes {
 public:
  explicit Bytes(std::vector<uint8_t> data) : data_(std::move(data)) {}
  size_t Position() const { return pos_; }
  size_t Size() const { return data_.size(); }
  // Comparing n with the bytes left avoids overflow, because pos_ never passes the size. A huge
  // claimed length therefore throws and names the offset where the package ends, and nothing is
  // allocated for it.
  const uint8_t* Take(size_t n) {
    if (n > data_.size() - pos_)
      throw std::runtime_error("package ends at " + std::to_string(pos_));
    const uint8_t* p = data_.data() + pos_;
    pos_ += n;
    return p;
  }
  // Little-endian: the bytes 03 00 00 00 give 3, and FE FF FF FF give -2.
  int32_t Int32() {
    const uint8_t* p = Take(4);
    return int32_t(uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 |
                   uint32_t(p[3]) << 24);
  }
  // A length is one byte, unless it is 0xFF. Then a 16-bit length follows, where 0xFFFE marks
  // UTF-16 and is refused, and 0xFFFF means a 32-bit length follows. For example, FF 20 00 claims
  // 32 bytes.
  std::string String() {
    uint32_t n = *Take(1);
    if (n == 0xFF) {
      const uint8_t* p = Take(2);
      n = p[0] | p[1] << 8;
      if (n == 0xFFFE) throw std::runtime_error("the packager writes no UTF-16 strings");
      if (n == 0xFFFF) n = uint32_t(Int32());
    }
    const uint8_t* p = Take(n);
    return std::string(reinterpret_cast<const char*>(p), n);
  }

 private:
  std::vector<uint8_t> data_;
  size_t pos_ = 0;
};

}  // namespace

// Layout: 148 header bytes, a 4-byte count, then per record a 280-byte status block, a 4-byte
// stored length, the stored bytes, and three strings in the order file name, command line, logical
// directory.
LaidOutPackage ReadPackageLayout(const std::string& path) {
  Bytes bytes(ReadBytes(path));
  LaidOutPackage package;
  const uint8_t* h = bytes.Take(148);
  package.header.assign(h, h + 148);
  const int32_t count = bytes.Int32();
  // A count of 0 or below reads no records, and whatever follows is left to package.end.
  for (int32_t i = 0; i < count; ++i) {
    LaidOutRecord r;
    const uint8_t* block = bytes.Take(280);
    r.statusBlock.assign(block, block + 280);
    // The first 16 bytes of the block are the creation, write and access times and the size, each
    // 4 bytes. The attribute is at byte 16 and the full name starts at byte 18.
    std::memcpy(&r.ctime, block, 4);
    std::memcpy(&r.mtime, block + 4, 4);
    std::memcpy(&r.atime, block + 8, 4);
    std::memcpy(&r.size, block + 12, 4);
    r.attribute = block[16];
    // strnlen stops at the block's end, so a name with no terminating zero takes at most 262
    // bytes.
    r.fullName = std::string(reinterpret_cast<const char*>(block + 18),
                             strnlen(reinterpret_cast<const char*>(block + 18), 280 - 18));
    r.storedLength = bytes.Int32();
    // A stored length of 0 or below takes no bytes.
    if (r.storedLength > 0) {
      const uint8_t* p = bytes.Take(size_t(r.storedLength));
      r.stored.assign(p, p + r.storedLength);
    }
    r.fileName = bytes.String();
    r.commandLine = bytes.String();
    r.logicalDirectory = bytes.String();
    package.records.push_back(std::move(r));
  }
  package.end = bytes.Position();
  package.fileSize = bytes.Size();
  return package;
}

}  // namespace testing_support

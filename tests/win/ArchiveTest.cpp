/*
 * Checks the Archive class against an in-memory stream, covering the length prefix written before
 * each string, the reading of UTF-16-marked strings, round trips of values across a small read
 * buffer, and end-of-file errors. Stored writes through an archive in store mode, closes it, and
 * returns the bytes, which tests then read back in load mode. Each error case must report
 * kEndOfFile and name the stream's file in its standard text.
 */
#include <gtest/gtest.h>

#include <functional>

#include "win/Archive.h"
#include "win/Errors.h"
#include "win/MemoryStream.h"

namespace {

// The archive is closed before the stream's bytes are taken, so the returned vector covers
// everything written.
std::vector<uint8_t> Stored(const std::function<void(Archive&)>& write) {
  MemoryStream stream("mem.lvp");
  Archive archive(stream, Archive::kStore);
  write(archive);
  archive.Close();
  return stream.Bytes();
}

// Each case pairs a string length with the exact prefix bytes expected before the characters, and
// the string must also read back unchanged with nothing left over.
TEST(Archive, StringPrefixesFollowTheLengthRule) {
  struct Case {
    uint32_t length;
    std::vector<uint8_t> prefix;
  } cases[] = {
      {0, {0x00}},
      {254, {0xFE}},
      {255, {0xFF, 0xFF, 0x00}},
      {0xFFFD, {0xFF, 0xFD, 0xFF}},
      {0xFFFE, {0xFF, 0xFF, 0xFF, 0xFE, 0xFF, 0x00, 0x00}},
      {0x10000, {0xFF, 0xFF, 0xFF, 0x00, 0x00, 0x01, 0x00}},
  };
  for (const Case& c : cases) {
    std::string text(c.length, 'q');
    std::vector<uint8_t> bytes = Stored([&](Archive& a) { a.WriteString(text); });
    // The total is the prefix plus one byte per character.
    ASSERT_EQ(bytes.size(), c.prefix.size() + c.length) << "length " << c.length;
    EXPECT_EQ(std::vector<uint8_t>(bytes.begin(), bytes.begin() + c.prefix.size()), c.prefix)
        << "length " << c.length;

    MemoryStream in(bytes);
    Archive reader(in, Archive::kLoad);
    EXPECT_EQ(reader.ReadString(), text) << "length " << c.length;
    EXPECT_EQ(reader.Remaining(), 0);
  }
}

TEST(Archive, ReadsUtf16MarkedStringIntoTheAnsiCodePage) {
  // 0xFF 0xFFFE marks UTF-16LE; then the prefix 2 counts characters: "A" and 中.
  MemoryStream in(std::vector<uint8_t>{0xFF, 0xFE, 0xFF, 0x02, 'A', 0x00, 0x2D, 0x4E, 'z'});
  Archive reader(in, Archive::kLoad);
  EXPECT_EQ(reader.ReadString(), "A\xD6\xD0");  // 中 in GBK
  EXPECT_EQ(reader.ReadByte(), 'z');
}

TEST(Archive, RoundTripsValuesAcrossBufferBoundaries) {
  std::vector<uint8_t> block(10000);
  for (size_t i = 0; i < block.size(); ++i) block[i] = uint8_t(i * 7);
  std::vector<uint8_t> bytes = Stored([&](Archive& a) {
    a.WriteDword(0xDEADBEEF);
    a.Write(block.data(), block.size());
    a.WriteString("after");
    a.WriteDword(uint32_t(-5));
  });
  // That is a 4-byte dword, the 10000-byte block, "after" with its one-byte prefix (5 + 1), and
  // another 4-byte dword.
  ASSERT_EQ(bytes.size(), 4 + block.size() + 6 + 4);
  // The dword is stored low byte first: 0xDEADBEEF begins with 0xEF and has 0xDE at offset 3.
  EXPECT_EQ(bytes[0], 0xEF);
  EXPECT_EQ(bytes[3], 0xDE);

  MemoryStream in(bytes);
  // With a 4096-byte buffer, the block that starts at offset 4 crosses buffer ends at 4096 and
  // 8192.
  Archive reader(in, Archive::kLoad, 4096);
  EXPECT_EQ(reader.ReadDword(), 0xDEADBEEFu);
  std::vector<uint8_t> back(block.size());
  EXPECT_EQ(reader.Read(back.data(), back.size()), back.size());
  EXPECT_EQ(back, block);
  // The position after the block is 4 + 10000 = 10004.
  EXPECT_EQ(reader.Position(), int64_t(4 + block.size()));
  EXPECT_EQ(reader.ReadString(), "after");
  EXPECT_EQ(reader.ReadInt32(), -5);
}

TEST(Archive, EndOfFileErrorsNameTheFile) {
  struct Case {
    const char* what;
    std::vector<uint8_t> bytes;
    std::function<void(Archive&)> read;
  } cases[] = {
      {"short dword", {1, 2, 3}, [](Archive& a) { a.ReadDword(); }},
      {"string past the end", {5, 'a', 'b'}, [](Archive& a) { a.ReadString(); }},
      {"16-bit length cut", {0xFF, 0x01}, [](Archive& a) { a.ReadString(); }},
      // A 4 GiB length must be refused before any memory is taken for it.
      {"huge 32-bit length",
       {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 'x'},
       [](Archive& a) { a.ReadString(); }},
      {"huge UTF-16 length",
       {0xFF, 0xFE, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x7F},
       [](Archive& a) { a.ReadString(); }},
  };
  // Each case must throw ArchiveError rather than return; a missing throw is recorded as a failure
  // with the case's name.
  for (const Case& c : cases) {
    MemoryStream in(c.bytes, "C:\\pkg\\Lumvex.lvp");
    Archive reader(in, Archive::kLoad);
    try {
      c.read(reader);
      ADD_FAILURE() << c.what << ": no error";
    } catch (const ArchiveError& e) {
      EXPECT_EQ(e.cause(), ArchiveError::kEndOfFile) << c.what;
      EXPECT_NE(e.StandardText().find("C:\\pkg\\Lumvex.lvp"), std::string::npos) << c.what;
    }
  }
}

TEST(Archive, ShortBlockReadGivesWhatTheFileHolds) {
  MemoryStream in(std::vector<uint8_t>{1, 2, 3});
  Archive reader(in, Archive::kLoad);
  uint8_t block[8] = {};
  // A block read that runs past the end returns the count it got (3 of 8) instead of throwing.
  EXPECT_EQ(reader.Read(block, sizeof block), 3u);
  EXPECT_EQ(block[2], 3);
}

}  // namespace

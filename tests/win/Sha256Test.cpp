// SHA-256 through the system's CNG provider, against published values and a
// value computed elsewhere for a file of several chunks.
#include <gtest/gtest.h>

#include "tests/support/TestSupport.h"
#include "win/File.h"
#include "win/Sha256.h"

using namespace testing_support;

namespace {

std::string HashOf(const std::string& bytes) {
  Sha256 hash;
  hash.Update(bytes.data(), bytes.size());
  return HexDigest(hash.Finish());
}

TEST(Sha256, KnownDigests) {
  EXPECT_EQ(HashOf(""), "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
  EXPECT_EQ(HashOf("abc"), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
  EXPECT_EQ(HashOf(std::string(1000000, 'a')),
            "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0");
}

// 2.5 MiB and 3 bytes: the file is read in several chunks and a short one.
TEST(Sha256, FileOfSeveralChunksKeepsItsPosition) {
  const std::string path = ScratchDir("sha256") + "\\big.bin";
  std::vector<uint8_t> bytes(5 * (1 << 20) / 2 + 3);
  for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = uint8_t(i * 7 % 251);
  WriteBytes(path, bytes);
  const char expected[] = "6a0d0494a7c78fe65a0b0b905a9664429b076045f505ef0b63288f53787a593b";
  EXPECT_EQ(HexDigest(Sha256OfFile(path)), expected);

  File file;
  file.OpenOrThrow(path, File::modeRead | File::shareDenyWrite);
  file.Seek(1234, File::begin);
  EXPECT_EQ(HexDigest(Sha256OfFile(file)), expected);
  EXPECT_EQ(file.Position(), 1234);

  EXPECT_THROW(Sha256OfFile(path + ".missing"), FileError);
}

}  // namespace

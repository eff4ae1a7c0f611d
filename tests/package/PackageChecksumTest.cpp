// The checksum file beside a package: its line, what the reader takes, and
// the check of a package against it.
#include <windows.h>

#include <gtest/gtest.h>

#include "package/ChecksumLine.h"
#include "package/PackageChecksum.h"
#include "tests/support/TestSupport.h"
#include "win/File.h"

using namespace testing_support;

namespace {

const std::string kLower = "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad";
const std::string kUpper = "BA7816BF8F01CFEA414140DE5DAE2223B00361A396177A9CB410FF61F20015AD";
const std::string kOther = "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855";

TEST(ChecksumLine, WritesTheSha256sumLine) {
  // The digest is lower-cased and followed by two spaces, the name and a lone LF.
  EXPECT_EQ(FormatChecksumLine(kUpper, "Lumvex.lvp"), kLower + "  Lumvex.lvp\n");
}

// The readable forms include upper-case digests, a "*" binary marker, CRLF endings, a UTF-8
// byte-order mark, "#" comment lines, blank lines, a leading backslash, a full path and no name at
// all.
TEST(ChecksumLine, ReadsWhatChecksumToolsWriteAndRejectsTheRest) {
  struct Case {
    std::string text;
    std::string digest;  // empty: not usable
    const char* problem;
  } cases[] = {
      {kLower + "  Lumvex.lvp\n", kLower, ""},
      {kUpper + " *Lumvex.lvp\r\n", kLower, ""},
      {"\xEF\xBB\xBF" + kLower + "  lumvex.LVP", kLower, ""},
      {"# made by Lumvex\n\n" + kLower + "  C:\\Output\\Lumvex.lvp\n", kLower, ""},
      {"\\" + kLower + "  Lumvex.lvp\n", kLower, ""},
      {kLower + "\n", kLower, ""},
      // A single line stands for the package beside it, whatever its name.
      {kLower + "  Renamed.lvp\n", kLower, ""},
      // With several, the one naming the package decides.
      {kOther + "  Lumset.exe\n" + kLower + "  Lumvex.lvp\n", kLower, ""},
      {kOther + "  Lumset.exe\n" + kLower + "  Other.lvp\n", "", "none of its 2 lines"},
      {"", "", "holds no SHA-256"},
      {"\r\n  \n", "", "holds no SHA-256"},
      {kLower.substr(1) + "  Lumvex.lvp\n", "", "line 1 does not start"},
      {kLower + "0  Lumvex.lvp\n", "", "line 1 does not start"},
      {kLower + "Lumvex.lvp\n", "", "line 1 does not start"},
      {"SHA256 (Lumvex.lvp) = " + kLower, "", "line 1 does not start"},
      {"\n" + kLower.substr(0, 63) + "g  Lumvex.lvp\n", "", "line 2 does not start"},
  };
  for (const Case& c : cases) {
    const ParsedChecksum parsed = ParseChecksumFile(c.text, "Lumvex.lvp");
    EXPECT_EQ(parsed.ok, !c.digest.empty()) << c.text;
    EXPECT_EQ(parsed.hexDigest, c.digest) << c.text;
    // An empty expected problem always matches, because find("") returns 0. For the good cases,
    // only ok and the digest are really checked.
    EXPECT_NE(parsed.problem.find(c.problem), std::string::npos)
        << c.text << " gave: " << parsed.problem;
  }
}

TEST(PackageChecksum, ChecksThePackageAgainstTheFileBesideIt) {
  const std::string dir = ScratchDir("checksum");
  const std::string package = dir + "\\Lumvex.lvp";
  const std::string sidecar = dir + "\\Lumvex.lvp.sha256";
  WriteText(package, "abc");
  File file;
  // The check takes the open package, and check.checksumPath shows that it finds the sidecar by
  // the package's own path plus ".sha256".
  file.OpenOrThrow(package, File::modeRead | File::shareDenyWrite);

  EXPECT_EQ(ChecksumPathFor(package), sidecar);
  EXPECT_EQ(CheckPackageChecksum(file).state, ChecksumState::kAbsent);

  // The bytes read back pin kLower as the digest of the three bytes "abc", which the later
  // mismatch uses as the actual value.
  WriteChecksumFile(sidecar, "Lumvex.lvp", Sha256OfFile(file));
  const std::string line = kLower + "  Lumvex.lvp\n";
  EXPECT_EQ(ReadBytes(sidecar), std::vector<uint8_t>(line.begin(), line.end()));
  ChecksumCheck check = CheckPackageChecksum(file);
  EXPECT_EQ(check.state, ChecksumState::kMatches);
  EXPECT_EQ(check.checksumPath, sidecar);

  WriteText(sidecar, kOther + "  Lumvex.lvp\n");
  check = CheckPackageChecksum(file);
  EXPECT_EQ(check.state, ChecksumState::kMismatch);
  EXPECT_EQ(check.expected, kOther);
  EXPECT_EQ(check.actual, kLower);

  WriteText(sidecar, "not a checksum\n");
  check = CheckPackageChecksum(file);
  EXPECT_EQ(check.state, ChecksumState::kUnusable);
  EXPECT_NE(check.problem.find("line 1"), std::string::npos) << check.problem;

  // A 70000-character text, larger than any valid checksum file, is reported as unusable rather
  // than read as a digest.
  WriteText(sidecar, std::string(70000, '0'));
  EXPECT_EQ(CheckPackageChecksum(file).state, ChecksumState::kUnusable);

  // A directory of that name cannot be read.
  DeleteFileA(sidecar.c_str());
  // The problem text names the sidecar path, so a maintainer can see which file could not be read.
  CreateDirectoryA(sidecar.c_str(), nullptr);
  check = CheckPackageChecksum(file);
  EXPECT_EQ(check.state, ChecksumState::kUnusable);
  EXPECT_NE(check.problem.find(sidecar), std::string::npos) << check.problem;
}

}  // namespace

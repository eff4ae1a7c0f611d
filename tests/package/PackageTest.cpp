/*
 * Stores Package objects into an in-memory archive and loads them back below scratch roots,
 * pinning the byte layout, the stored form chosen for each file and what restoring writes to disk.
 * Machine points the host program and project roots at a scratch tree before entries are captured;
 * Store sets the count and serializes; Install loads bytes into a fresh Package whose roots lie
 * below a target directory. RawPackage writes records as given, so bad lengths, short counts and
 * climbing names reach the loader. The last two tests compare output across thread counts.
 */
#include <gtest/gtest.h>

#include <windows.h>
#include <zlib.h>

#include <cstring>

#include "host/HostNames.h"
#include "package/FileSystem.h"
#include "package/Package.h"
#include "tests/support/PackageFixture.h"
#include "tests/support/TestSupport.h"
#include "win/Errors.h"
#include "win/File.h"
#include "win/MemoryStream.h"
#include "win/MessageBox.h"

using namespace testing_support;

namespace {

// A packaging machine with its program root and project root below dir.
struct Machine {
  // The project root keeps its trailing backslash, so tests form paths as projectRoot + name,
  // while the program root has none and is joined with an explicit backslash.
  explicit Machine(const std::string& name) : dir(ScratchDir(name)) {
    programRoot = dir + "\\Runtime";
    projectRoot = dir + "\\Plant1\\";
    MakeDirectoryTree(programRoot);
    MakeDirectoryTree(projectRoot);
    // Both roots are set before any Entry call, since capturing resolves the logical roots against
    // these host settings: a project entry's status block then holds projectRoot + name.
    SetHostProgramRoot(programRoot);
    SetHostProfile(host::kApplicationDirectoryKey, projectRoot);
  }
  // Clearing the program root keeps later tests from resolving entries against this scratch tree.
  ~Machine() { SetHostProgramRoot(""); }

  std::unique_ptr<PackageEntry> Entry(const std::string& fileName, const std::string& logical,
                                      const std::string& command = "") {
    auto e = std::make_unique<PackageEntry>();
    e->fileName = fileName;
    e->logicalDirectory = logical;
    e->commandLine = command;
    // Capture mode resolves the logical directory against the host roots set by the constructor;
    // depth 0 keeps no components of a full path.
    e->MapPaths(MapMode::kCapture, 0);
    return e;
  }

  std::string dir, programRoot, projectRoot;
};

// Samples of 24 bytes, as a historian writes them: compressible, not trivially.
std::vector<uint8_t> HistorianBytes(size_t n) {
  std::vector<uint8_t> bytes(n);
  uint32_t state = 12345;
  for (size_t i = 0; i < n; ++i) {
    // The state advances only at the first byte of each sample, so all 16 state bytes of one
    // sample come from the same value.
    if (i % 24 == 0) state = state * 1103515245u + 12345u;
    // Bytes 0 to 7 of a sample are its index as four little-endian bytes written twice, the other
    // 16 are the state shifted by 8 to 23 bits: sample 1 begins 1,0,0,0,1,0,0,0, which repeats
    // enough to compress without compressing to almost nothing.
    bytes[i] = i % 24 < 8 ? uint8_t(i / 24 >> (8 * (i % 4))) : uint8_t(state >> (i % 24));
  }
  return bytes;
}

// Sets count from the entry list before serializing, where the missing-file test sets count by
// hand instead; a failed Serialize is reported, but the bytes written so far are still returned.
std::vector<uint8_t> Store(Package& package) {
  package.count = int32_t(package.entries.size());
  MemoryStream out("C:\\out\\Lumvex.lvp");
  Archive archive(out, Archive::kStore);
  EXPECT_TRUE(package.Serialize(archive));
  archive.Close();
  return out.Bytes();
}

// Restores bytes below fresh target roots and returns the loaded package.
std::unique_ptr<Package> Install(const std::vector<uint8_t>& bytes, const std::string& target,
                                 ProgressTarget* progress = nullptr) {
  // Each load gets a fresh Package whose program root is target\RT and project root target\Proj,
  // so corvane records restore under RT and project records under Proj.
  auto package = std::make_unique<Package>();
  package->programRoot = target + "\\RT";
  package->projectRoot = target + "\\Proj";
  package->SetProgressTarget(progress);
  MemoryStream in(bytes, "C:\\in\\Lumvex.lvp");
  // An ArchiveError from a damaged package propagates out of Install; the package is then
  // discarded, but files already written stay on disk.
  LoadPackage(in, *package);
  return package;
}

TEST(Package, EmptyPackageIs152Bytes) {
  Package package;
  std::vector<uint8_t> bytes = Store(package);
  std::vector<uint8_t> expected(152, 0);
  // An empty package is 148 header bytes, all zero but byte 8, which is 1, followed by a zero
  // count at 148 to 151: 148 + 4 = 152.
  expected[8] = 1;
  EXPECT_EQ(bytes, expected);

  RecordingProgress progress;
  auto loaded = Install(bytes, ScratchDir("empty-target"), &progress);
  EXPECT_TRUE(loaded->entries.empty());
  // Even with nothing to restore, the loader sets a range of 0 to 0 and reports position 0.
  EXPECT_EQ(progress.calls, (std::vector<std::string>{"range 0 0", "pos 0"}));
}

TEST(Package, OneEmptyFileIs451BytesAsLaidOut) {
  Machine machine("machine451");
  WriteBytes(machine.projectRoot + "a.txt", {});
  SetWriteTime(machine.projectRoot + "a.txt", 1700000000);
  Package package;
  package.entries.push_back(machine.Entry("a.txt", "project"));
  std::vector<uint8_t> bytes = Store(package);

  // 451 = 152 for header and count + 280 for the status block + 4 for a stored length of 0 + no
  // data + 6 for a.txt with its length byte + 1 for the empty command line + 8 for project with
  // its length byte.
  ASSERT_EQ(bytes.size(), 451u);
  std::vector<uint8_t> header(148, 0);
  header[8] = 1;
  EXPECT_EQ(std::vector<uint8_t>(bytes.begin(), bytes.begin() + 148), header);
  EXPECT_EQ(std::vector<uint8_t>(bytes.begin() + 148, bytes.begin() + 152),
            (std::vector<uint8_t>{1, 0, 0, 0}));
  // The status block starts at 152: its write time is an int32 at offset 4, and the full source
  // path, NUL-terminated, starts at offset 18.
  const uint8_t* status = bytes.data() + 152;
  int32_t mtime;
  std::memcpy(&mtime, status + 4, 4);
  EXPECT_EQ(mtime, 1700000000);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(status + 18)), machine.projectRoot + "a.txt");
  EXPECT_EQ(status[17], 0);
  EXPECT_EQ(status[278], 0);
  // The 19 bytes after the status block are the stored length 0, then the file name, the empty
  // command line and the logical directory, each led by a one-byte length.
  const uint8_t tail[] = {0, 0, 0,   0,   5,   'a', '.', 't', 'x', 't',
                          0, 7, 'p', 'r', 'o', 'j', 'e', 'c', 't'};
  EXPECT_EQ(std::vector<uint8_t>(bytes.begin() + 432, bytes.end()),
            std::vector<uint8_t>(std::begin(tail), std::end(tail)));

  const std::string target = ScratchDir("target451");
  auto loaded = Install(bytes, target);
  EXPECT_EQ(ReadBytes(target + "\\Proj\\a.txt").size(), 0u);
  // The empty file is restored under Proj and gets the write time captured in its status block.
  EXPECT_EQ(StatusOf(target + "\\Proj\\a.txt").mtime, 1700000000);
}

// 511 repeated bytes are stored raw while 512 are compressed, random data stays raw at every size,
// and the two 9 MiB files take the streaming path the case comment describes.
TEST(Package, StoresEachSizeInItsFormAndRestoresItExactly) {
  Machine machine("sizes");
  struct Case {
    const char* name;
    std::vector<uint8_t> bytes;
    const char* form;
  } cases[] = {
      {"empty.bin", {}, "empty"},
      {"small.bin", std::vector<uint8_t>(511, 'x'), "raw"},
      {"repeat.bin", std::vector<uint8_t>(512, 'x'), "zlib"},
      {"random.bin", RandomBytes(600, 7), "raw"},
      {"big.bin", RandomBytes(300000, 9), "raw"},
      {"text.bin", std::vector<uint8_t>(100000, 'a'), "zlib"},
      // Past the in-memory limit: streamed into the package, the stored
      // length patched afterwards, the raw form rewritten over the stream.
      {"history.dat", HistorianBytes(9 << 20), "zlib"},
      {"noise.dat", RandomBytes(9 << 20, 11), "raw"},
  };
  Package package;
  for (const Case& c : cases) {
    // Files go under the program root because their logical directory, corvane, maps there; the
    // command line carries the name so each record's strings can be told apart.
    WriteBytes(machine.programRoot + "\\" + c.name, c.bytes);
    package.entries.push_back(machine.Entry(c.name, "corvane", "cmd " + std::string(c.name)));
  }
  std::vector<uint8_t> bytes = Store(package);

  MemoryStream in(bytes, "sizes.lvp");
  Archive archive(in, Archive::kLoad);
  // PackageReader walks the records without restoring them, so the stored bytes themselves can be
  // compared.
  PackageReader reader(archive);
  reader.ReadHeader();
  ASSERT_EQ(reader.count(), int32_t(std::size(cases)));
  PackageRecord record;
  for (const Case& c : cases) {
    ASSERT_TRUE(reader.Next(record));
    EXPECT_EQ(record.fileName, c.name);
    EXPECT_EQ(record.commandLine, "cmd " + std::string(c.name));
    EXPECT_EQ(record.logicalDirectory, "corvane");
    EXPECT_EQ(record.status.size, int64_t(c.bytes.size()));
    EXPECT_STREQ(StoredFormName(StoredFormOf(record)), c.form) << c.name;
    if (std::string(c.form) == "zlib") {
      // Exactly what zlib's own compress() makes of the file.
      std::vector<uint8_t> expected(compressBound(uLong(c.bytes.size())));
      uLongf length = uLongf(expected.size());
      ASSERT_EQ(compress(expected.data(), &length, c.bytes.data(), uLong(c.bytes.size())), Z_OK);
      expected.resize(length);
      EXPECT_EQ(record.storedData, expected) << c.name;
    } else {
      EXPECT_EQ(record.storedData, c.bytes) << c.name;
    }
  }
  // After as many records as the count says, Next reports no more.
  EXPECT_FALSE(reader.Next(record));

  const std::string target = ScratchDir("sizes-target");
  RecordingMessageSink messages;
  // The sink collects any message restoring raises, so a failure that returns normally is still
  // seen.
  ScopedMessageSink scoped(&messages);
  Install(bytes, target);
  EXPECT_TRUE(messages.messages.empty());
  for (const Case& c : cases) EXPECT_EQ(ReadBytes(target + "\\RT\\" + c.name), c.bytes) << c.name;
}

TEST(Package, RestoresTimesThenMakesReadOnly) {
  Machine machine("readonly");
  const std::string source = machine.projectRoot + "locked.cfg";
  WriteBytes(source, RandomBytes(2000, 3));
  SetWriteTime(source, 1600000000);
  // The source is read-only when captured, so the status block records the attribute; it is
  // cleared right after storing so the second half can rewrite the source.
  MakeReadOnly(source, true);
  Package package;
  package.entries.push_back(machine.Entry("locked.cfg", "project"));
  std::vector<uint8_t> bytes = Store(package);
  MakeReadOnly(source, false);

  const std::string target = ScratchDir("readonly-target");
  Install(bytes, target);
  // The target gets both the captured write time and the read-only attribute.
  DiskStatus status = StatusOf(target + "\\Proj\\locked.cfg");
  EXPECT_EQ(status.mtime, 1600000000);
  EXPECT_TRUE(status.attributes & FILE_ATTRIBUTE_READONLY);

  // Installing again over the read-only file an earlier install made
  // replaces it and makes it read-only again, whoever runs the installer:
  // the attribute is cleared when the file does not open for writing.
  WriteBytes(source, RandomBytes(2500, 4));
  MakeReadOnly(source, true);
  Package second;
  second.entries.push_back(machine.Entry("locked.cfg", "project"));
  std::vector<uint8_t> again = Store(second);
  MakeReadOnly(source, false);
  // The second install writes over the read-only file left by the first; its single outcome must
  // be Done, and its reason is printed if not.
  std::unique_ptr<Package> reinstalled = Install(again, target);
  ASSERT_EQ(reinstalled->outcomes.size(), 1u);
  EXPECT_TRUE(reinstalled->outcomes[0].Done()) << reinstalled->outcomes[0].reason;
  EXPECT_EQ(ReadBytes(target + "\\Proj\\locked.cfg"), RandomBytes(2500, 4));
  EXPECT_TRUE(StatusOf(target + "\\Proj\\locked.cfg").attributes & FILE_ATTRIBUTE_READONLY);
  // The attribute is cleared at the end so the scratch tree can be rewritten by a later run.
  MakeReadOnly(target + "\\Proj\\locked.cfg", false);
}

TEST(Package, MissingThirdFileStopsStoringAfterTwoRecords) {
  Machine machine("missing");
  for (const char* name : {"one.txt", "two.txt"})
    WriteText(machine.programRoot + "\\" + name, name);
  Package package;
  package.entries.push_back(machine.Entry("one.txt", "corvane"));
  package.entries.push_back(machine.Entry("two.txt", "corvane"));
  package.entries.push_back(machine.Entry("gone.txt", "corvane"));
  package.count = 3;

  RecordingMessageSink messages;
  ScopedMessageSink scoped(&messages);
  MemoryStream out("C:\\out\\Lumvex.lvp");
  Archive archive(out, Archive::kStore);
  // Serialize returns false after the two readable records; gone.txt gets no record at all,
  // although the count written at 148 is still 3.
  EXPECT_FALSE(package.Serialize(archive));
  archive.Close();
  // The single message quotes the full path of the missing source, followed by a fixed text.
  ASSERT_EQ(messages.Texts(), std::vector<std::string>{"\"" + machine.programRoot +
                                                       "\\gone.txt\" \xB2\xBB\xB4\xE6\xD4\xDA!"});
  // Header, count and two records of 280 + 4 + 7 + 8 + 1 + 8 bytes.
  EXPECT_EQ(out.Bytes().size(), 152u + 2 * (280 + 4 + 7 + 8 + 1 + 8));
}

// Builds a package record by record, with whatever the caller puts in it:
// the bytes are stored as they are.
struct RawPackage {
  // count is written as given and need not match the number of records added.
  int32_t count;
  std::vector<RecordSpec> records;
  explicit RawPackage(int32_t count) : count(count) {}
  // -999 means no stored length was given, which then defaults to the data size; any other value,
  // negative ones included, is written unchanged, and size defaults to -1.
  RawPackage& Add(const std::string& name, const std::string& dir, const std::vector<uint8_t>& data,
                  int64_t size = -1, int32_t storedLength = -999) {
    records.push_back(
        {name, dir, data, "", size, storedLength != -999 ? storedLength : int32_t(data.size())});
    return *this;
  }
  // BuildPackage lays out the header, the count and the records exactly as specified.
  std::vector<uint8_t> Bytes() { return BuildPackage(records, count); }
};

// Each damaged form must fail with an ArchiveError whose text names the failing record or field
// with its byte offset, and also the path of the stream.
TEST(Package, DamagedPackagesEndInAClearErrorNamingTheRecord) {
  std::vector<uint8_t> good = RawPackage(1).Add("a.txt", "project", {'h', 'i'}).Bytes();
  // Dropping the last three bytes cuts into the logical directory string, the last field of the
  // record.
  std::vector<uint8_t> truncated(good.begin(), good.end() - 3);

  // The data cut ends at 152 + 284 + 1: header and count, the status block and stored length, then
  // one of the two data bytes.
  struct Case {
    const char* what;
    std::vector<uint8_t> bytes;
    const char* expected;  // in the error text
  } cases[] = {
      {"truncated in its strings", truncated, "Record 0 at byte offset 152"},
      {"truncated in its data", std::vector<uint8_t>(good.begin(), good.begin() + 152 + 284 + 1),
       "Record 0 at byte offset 152"},
      {"negative stored length", RawPackage(1).Add("a.txt", "project", {}, 10, -5).Bytes(),
       "stored length -5"},
      {"stored length above the size",
       RawPackage(1).Add("a.txt", "project", {'x', 'y', 'z'}, 2, 3).Bytes(), "stored length 3"},
      {"count beyond the records",
       RawPackage(3).Add("a.txt", "project", {'1'}).Add("b.txt", "project", {'2'}).Bytes(),
       "Record 2 at byte offset"},
      {"cut in the count", std::vector<uint8_t>(good.begin(), good.begin() + 150),
       "Entry count at byte offset 148"},
  };
  for (const Case& c : cases) {
    const std::string target = ScratchDir("damaged");
    RecordingMessageSink messages;
    ScopedMessageSink scoped(&messages);
    try {
      Install(c.bytes, target);
      // Reached only when Install returns normally, which no case here should do.
      ADD_FAILURE() << c.what << ": loaded without error";
    } catch (const ArchiveError& e) {
      EXPECT_NE(e.StandardText().find(c.expected), std::string::npos)
          << c.what << ": " << e.StandardText();
      // The path is the one Install gives the input stream.
      EXPECT_NE(e.StandardText().find("C:\\in\\Lumvex.lvp"), std::string::npos) << c.what;
    }
  }
}

// Records before the missing third one are already restored when the error is thrown, and they are
// not removed.
TEST(Package, CountBeyondTheRecordsKeepsWhatWasRestored) {
  std::vector<uint8_t> bytes =
      RawPackage(3).Add("a.txt", "project", {'1'}).Add("b.txt", "project", {'2'}).Bytes();
  const std::string target = ScratchDir("count");
  EXPECT_THROW(Install(bytes, target), ArchiveError);
  EXPECT_EQ(ReadBytes(target + "\\Proj\\a.txt"), std::vector<uint8_t>{'1'});
  EXPECT_EQ(ReadBytes(target + "\\Proj\\b.txt"), std::vector<uint8_t>{'2'});
}

// Each of the first five records either climbs out of its root, is drive-relative or holds a
// forward slash; only the sixth may be written.
TEST(Package, HostileRecordsAreNotRestoredAnywhere) {
  const std::string target = ScratchDir("hostile");
  const std::string outside = ScratchDir("outside");
  std::vector<uint8_t> bytes = RawPackage(6)
                                   .Add("..", "project", {'x'})
                                   .Add("..\\..\\outside\\evil.txt", "project", {'x'})
                                   .Add("evil.txt", "project\\..\\..\\outside", {'x'})
                                   .Add("C:evil.txt", "corvane", {'x'})
                                   .Add("a/evil.txt", "corvane", {'x'})
                                   .Add("fine.txt", "corvane\\sub", {'o', 'k'})
                                   .Bytes();
  RecordingMessageSink messages;
  ScopedMessageSink scoped(&messages);
  // The roots lie in target\in, so a name climbing two levels out of Proj would still land inside
  // target, where it is looked for below.
  auto package = Install(bytes, target + "\\in");
  // Rejected records are still read into entries, so all six are there.
  EXPECT_EQ(package->entries.size(), 6u);
  // One message for each rejected record, and none for fine.txt.
  EXPECT_EQ(messages.messages.size(), 5u);
  for (const auto& m : messages.messages)
    EXPECT_EQ(m.text.rfind("UnCompress file:D:\\Runtime\\", 0), 0u) << m.text;
  EXPECT_EQ(ReadBytes(target + "\\in\\RT\\sub\\fine.txt"), (std::vector<uint8_t>{'o', 'k'}));
  EXPECT_FALSE(PathExists(outside + "\\evil.txt"));
  EXPECT_FALSE(PathExists(target + "\\evil.txt"));
  EXPECT_FALSE(PathExists("C:\\evil.txt"));
  // The forward slash in a/evil.txt does not make a directory named a below RT.
  EXPECT_FALSE(PathExists(target + "\\in\\RT\\a"));
}

TEST(Package, EntryThatCannotBeRestoredDoesNotStopTheOthers) {
  // The second record claims 1000 bytes, stored as 600 that are no zlib stream.
  std::vector<uint8_t> bytes = RawPackage(3)
                                   .Add("one.txt", "corvane", {'1'})
                                   .Add("bad.bin", "corvane", RandomBytes(600, 1), 1000)
                                   .Add("three.txt", "corvane", {'3'})
                                   .Bytes();
  const std::string target = ScratchDir("bad-second");
  RecordingMessageSink messages;
  ScopedMessageSink scoped(&messages);
  RecordingProgress progress;
  // The loader sets the range first and reports 0, then reports once per record with its index,
  // the failed record included.
  Install(bytes, target, &progress);
  EXPECT_EQ(messages.Texts(),
            std::vector<std::string>{"UnCompress file:D:\\Runtime\\bad.bin Error."});
  // The failed record leaves no partial file behind, and the record after it is still restored.
  EXPECT_FALSE(PathExists(target + "\\RT\\bad.bin"));
  EXPECT_TRUE(PathExists(target + "\\RT\\three.txt"));
  EXPECT_EQ(progress.calls,
            (std::vector<std::string>{"range 0 6", "pos 0", "pos 0", "pos 1", "pos 2"}));
}

}  // namespace

// Whatever thread count is set, storing yields the same bytes, with big streamed files and a file
// listed twice included.
TEST(Package, SameBytesWithAnyNumberOfThreads) {
  Machine machine("threads");
  std::vector<std::pair<std::string, std::vector<uint8_t>>> files = {
      {"a.cfg", std::vector<uint8_t>(100, 'c')}, {"threshold.bin", RandomBytes(512, 3)},
      {"trend.dat", HistorianBytes(3 << 20)},    {"noise.bin", RandomBytes(600, 4)},
      {"history.dat", HistorianBytes(10 << 20)}, {"tags.csv", std::vector<uint8_t>(70000, 't')},
  };
  for (const auto& f : files) WriteBytes(machine.programRoot + "\\" + f.first, f.second);
  // The same file listed twice is captured twice, never by two threads at once.
  files.push_back(files[2]);

  // The first reading of a new file moves its access time, which the status
  // block records: the reference is the second package made with one thread.
  std::vector<uint8_t> reference;
  // The first one-thread run only primes access times; the runs with 2, 4 and 0 threads are
  // compared with the second.
  const int runs[] = {1, 1, 2, 4, 0};
  for (size_t run = 0; run < std::size(runs); ++run) {
    Package package;
    package.SetThreads(runs[run]);
    for (const auto& f : files) package.entries.push_back(machine.Entry(f.first, "corvane"));
    std::vector<uint8_t> bytes = Store(package);
    if (run <= 1)
      reference = bytes;
    else
      EXPECT_TRUE(bytes == reference) << runs[run] << " threads";
  }
}

// Restoring on several threads writes the same files as one thread, and a
// file the package holds twice ends with the later record's bytes, as when
// the records are restored one after the other.
TEST(Package, RestoresTheSameFilesWithAnyNumberOfThreads) {
  // Records alternate between project for odd i and corvane\sub for even i; every third, i = 0, 3,
  // 6 and so on, is 5000 + i repeated bytes and compresses, the rest are 700 + 97 × i random
  // bytes, so i = 4 gives 1088.
  std::vector<RecordSpec> records;
  for (int i = 0; i < 40; ++i)
    records.push_back({"f" + std::to_string(i) + ".dat", i % 2 ? "project" : "corvane\\sub",
                       i % 3 ? RandomBytes(700 + 97 * i, i) : std::vector<uint8_t>(5000 + i, 'q')});
  // These two name record 2's file again, the second with different case; on the case-insensitive
  // Windows file system all three are one file, and the 600 'M' bytes must win.
  records.push_back({"f2.dat", "corvane\\sub", std::vector<uint8_t>(9000, 'L')});
  records.push_back({"F2.DAT", "corvane\\SUB", std::vector<uint8_t>(600, 'M')});
  const std::vector<uint8_t> bytes = BuildPackage(records);
  for (int threads : {1, 4}) {
    const std::string target = ScratchDir("threads-restore-" + std::to_string(threads));
    auto package = std::make_unique<Package>();
    package->programRoot = target + "\\RT";
    package->projectRoot = target + "\\Proj";
    package->SetThreads(threads);
    MemoryStream in(bytes, "C:\\in\\Lumvex.lvp");
    LoadPackage(in, *package);
    // All 42 records, both repeats included, report done.
    EXPECT_EQ(CountDone(package->outcomes), int(records.size())) << threads;
    // Record 2 and the two repeats are left out here, since their shared file holds the last
    // record's bytes.
    for (size_t i = 0; i + 2 < records.size(); ++i) {
      if (i == 2) continue;
      const std::string dir = i % 2 ? "\\Proj\\" : "\\RT\\sub\\";
      EXPECT_EQ(ReadBytes(target + dir + records[i].name), records[i].bytes) << threads << " " << i;
    }
    EXPECT_EQ(ReadBytes(target + "\\RT\\sub\\f2.dat"), std::vector<uint8_t>(600, 'M')) << threads;
  }
}

// lvp pack on the sample engineering machine (set up by the prepare script
// with scripts/sample-machine.sh): the package it writes is read back here
// record by record, with the tests' own reader of its byte layout, and every field is checked
// against the file it came from.
#include <windows.h>
#include <zlib.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

#include "tests/support/PackageFixture.h"
#include "tests/support/TestSupport.h"

using namespace testing_support;

namespace {

// The paths the prepare script sets up. kProject ends in a backslash, so expected sources are
// built as P + name.
const char kBin[] = "C:\\lvpbin";
const char kEngineering[] = "C:\\Engineering";
const char kProject[] = "C:\\CorvaneProjects\\Plant1\\";

struct LvpRun {
  int exitCode = -1;
  std::string errors;  // stderr, in the ANSI code page, lines ending in LF
};

// Runs C:\lvpbin\lvp.exe with arguments in directory.
LvpRun RunLvp(const std::string& arguments, const std::string& directory = kEngineering) {
  // stderr is captured as ProgramRun::err.
  const ProgramRun program = RunProgram(std::string(kBin) + "\\lvp.exe " + arguments, directory);
  LvpRun run{program.exitCode, program.err};
  // stderr is a text stream: lines end in CR LF.
  run.errors.erase(std::remove(run.errors.begin(), run.errors.end(), '\r'), run.errors.end());
  return run;
}

// source is the path on disk the record must come from. It is compared with the record's fullName
// and is also the file whose bytes are checked.
struct Expected {
  std::string fileName, logicalDirectory, commandLine, source;
};

// Checks one record against the file it was taken from.
void CheckRecord(const LaidOutRecord& r, const Expected& e, size_t index) {
  // Failures inside are labelled with the record index and its logical path.
  SCOPED_TRACE("record " + std::to_string(index) + " " + e.logicalDirectory + "\\" + e.fileName);
  EXPECT_EQ(r.fileName, e.fileName);
  EXPECT_EQ(r.commandLine, e.commandLine);
  EXPECT_EQ(r.logicalDirectory, e.logicalDirectory);

  const std::vector<uint8_t> file = ReadBytes(e.source);
  const DiskStatus disk = StatusOf(e.source);
  EXPECT_EQ(r.fullName, e.source);
  EXPECT_EQ(r.size, int32_t(file.size()));
  EXPECT_EQ(r.mtime, disk.mtime);
  // Creation and access times are only required to be set, not matched to the disk.
  EXPECT_GT(r.ctime, 0);
  EXPECT_GT(r.atime, 0);
  // Only the low seven bits of the file's attributes are stored.
  EXPECT_EQ(r.attribute, uint8_t(disk.attributes & 0x7F));
  // Zero bytes: after the attribute, after the name, and the last two.
  EXPECT_EQ(r.statusBlock[17], 0);
  // The name is taken to start at offset 18, so everything from its end to the end of the block
  // must be zero.
  EXPECT_TRUE(std::all_of(r.statusBlock.begin() + 18 + long(r.fullName.size()), r.statusBlock.end(),
                          [](uint8_t b) { return b == 0; }));

  // Storage rule: an empty file stores nothing, and a file under 512 bytes is stored raw. Larger
  // files are compared with zlib's compress() output, which is kept when it is not larger than the
  // file. For example, the 5000 'a' bytes of a.bmp compress well below 5000, while the 1-byte
  // b.txt is stored raw.
  if (file.empty()) {
    EXPECT_EQ(r.storedLength, 0);
  } else if (file.size() < 512) {
    EXPECT_EQ(r.storedLength, int32_t(file.size()));
    EXPECT_EQ(r.stored, file);
  } else {
    std::vector<uint8_t> packed(compressBound(uLong(file.size())));
    uLongf length = uLongf(packed.size());
    ASSERT_EQ(compress(packed.data(), &length, file.data(), uLong(file.size())), Z_OK);
    packed.resize(length);
    // An equal size still keeps the compressed form.
    if (packed.size() <= file.size()) {
      EXPECT_EQ(r.stored, packed) << "not zlib's own compress() output";
    } else {
      EXPECT_EQ(r.storedLength, int32_t(file.size()));
      EXPECT_EQ(r.stored, file);
    }
  }
}

class LvpPack : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    CreateDirectoryA(kBin, nullptr);
    ASSERT_TRUE(CopyFileA(WindowsPathOf(LUMVEX_LVP_EXE).c_str(),
                          (std::string(kBin) + "\\lvp.exe").c_str(), FALSE));
    WriteBytes(std::string(kBin) + "\\Lumset.exe", RandomBytes(1234, 9));
    CreateDirectoryA("C:\\Extras", nullptr);
    for (const char* dir : {"\\maps", "\\maps\\city", "\\maps\\city\\old"})
      CreateDirectoryA((std::string("C:\\Extras") + dir).c_str(), nullptr);
    WriteBytes("C:\\Extras\\tool.exe", RandomBytes(3000, 4));
    WriteText("C:\\Extras\\maps\\b.txt", "b");
    WriteText("C:\\Extras\\maps\\city\\a.bmp", std::string(5000, 'a'));
    WriteText("C:\\Extras\\maps\\city\\old\\c.dat", "c");
  }
};

}  // namespace

TEST_F(LvpPack, PacksTheSampleMachineRecordByRecord) {
  ASSERT_TRUE(PathExists("C:\\Engineering\\CVPacket.prj")) << "the sample machine is missing";
  // In "--add path=text", the text after '=' becomes the command line, as tool.exe's record in
  // tail shows.
  const LvpRun run = RunLvp(
      "pack C:\\Output --add \"C:\\Extras\\tool.exe=tool.exe -setup\" "
      "--add-dir C:\\Extras\\maps");
  EXPECT_EQ(run.exitCode, 0) << run.errors;
  // On success stderr holds only the closing message, prefixed "lvp: ".
  EXPECT_EQ(run.errors, "lvp: 制作运行包结束!\n");
  EXPECT_EQ(ReadBytes("C:\\Output\\Lumset.exe"), ReadBytes(std::string(kBin) + "\\Lumset.exe"));

  const LaidOutPackage package = ReadPackageLayout("C:\\Output\\Lumvex.lvp");
  const std::vector<LaidOutRecord>& records = package.records;
  // end is where the last record stopped, so any bytes after it would show up as a size mismatch.
  EXPECT_EQ(package.end, package.fileSize) << "bytes after the last record at " << package.end;
  // The header is 148 zero bytes except byte 8, which is 1.
  std::vector<uint8_t> defaultHeader(148, 0);
  defaultHeader[8] = 1;
  EXPECT_EQ(package.header, defaultHeader);

  const std::string P = kProject;
  // Atl.dll, the list file's items, the project, the drivers, the extras.
  const std::vector<Expected> head = {
      {"Atl.dll", "corvane", "regsvr32 /s Atl.dll", "C:\\Corvane\\Atl.dll"},
      {"Panelrun.exe", "corvane", "", "C:\\Corvane\\Panelrun.exe"},
      {"Corvane.ini", "corvane", "", "C:\\Corvane\\Corvane.ini"},
      {"Archsvc.exe", "corvane", "", "C:\\Corvane\\Archsvc.exe"},
      {"CellGate.exe", "corvane\\driver", "", "C:\\Corvane\\driver\\CellGate.exe"},
      {"Fonts.cfg", "corvane\\config", "", "C:\\Corvane\\config\\Fonts.cfg"},
  };
  // Not const: checkSection clears each matched source.
  std::vector<Expected> project = {
      {"DATA.TMP", "project", "", P + "DATA.TMP"},
      {"empty.dat", "project", "", P + "empty.dat"},
      {"keep.log", "project\\History", "", P + "History\\keep.log"},
      {"Main.pic", "project", "", P + "Main.pic"},
      {"noise.bin", "project", "", P + "noise.bin"},
      {"kept.cfg", "project\\old.tmp", "", P + "old.tmp\\kept.cfg"},
      {"hidden.cfg", "project\\Pic", "", P + "Pic\\hidden.cfg"},
      {"deep.pic", "project\\Pic\\Sub\\Deeper", "", P + "Pic\\Sub\\Deeper\\deep.pic"},
      {"logo.bmp", "project\\Pic\\Sub", "", P + "Pic\\Sub\\logo.bmp"},
      {"画面一.pic", "project\\Pic", "", P + "Pic\\画面一.pic"},
      {"ProjTable.dat", "project", "", P + "ProjTable.dat"},
      {"readonly.cfg", "project", "", P + "readonly.cfg"},
      {"淺色.rcp", "project\\Recipes", "", P + "Recipes\\淺色.rcp"},
      {"配方.rcp", "project\\Recipes", "", P + "Recipes\\配方.rcp"},
      {"small.txt", "project", "", P + "small.txt"},
      {"Unitcfg.dat", "project", "", P + "Unitcfg.dat"},
  };
  const std::vector<Expected> tail = {
      {"PairDrv.dll", "corvane\\driver", "regsvr32 /s PairDrv.dll",
       "C:\\Corvane\\driver\\PairDrv.dll"},
      {"PairDrv.dll", "corvane\\driver", "regsvr32 /s PairDrv.dll",
       "C:\\Corvane\\driver\\PairDrv.dll"},
      {"SIMDRV.DLL", "corvane", "regsvr32 /s SIMDRV.DLL", "C:\\Corvane\\SIMDRV.DLL"},
      {"opcport.dll", "corvane", "regsvr32 /s opcport.dll", "C:\\Corvane\\opcport.dll"},
      {"NetDrv.dll", "corvane\\driver", "regsvr32 /s NetDrv.dll",
       "C:\\Corvane\\driver\\NetDrv.dll"},
      {"tool.exe", "corvane", "tool.exe -setup", "C:\\Extras\\tool.exe"},
  };
  // Extra directory files go under "corvane\maps", and each subdirectory level adds one component
  // to the logical path.
  std::vector<Expected> maps = {
      {"b.txt", "corvane\\maps", "", "C:\\Extras\\maps\\b.txt"},
      {"a.bmp", "corvane\\maps\\city", "", "C:\\Extras\\maps\\city\\a.bmp"},
      {"c.dat", "corvane\\maps\\city\\old", "", "C:\\Extras\\maps\\city\\old\\c.dat"},
  };
  const size_t total = head.size() + project.size() + tail.size() + maps.size();
  // The exact count is required before records are indexed below.
  ASSERT_EQ(records.size(), total);

  size_t i = 0;
  for (const Expected& e : head) CheckRecord(records[i], e, i), ++i;
  // The project and a chosen directory come in the file system's listing
  // order: match each record by its source path.
  auto checkSection = [&](std::vector<Expected>& section) {
    for (size_t n = 0; n < section.size(); ++n, ++i) {
      auto found = std::find_if(section.begin(), section.end(),
                                [&](const Expected& e) { return e.source == records[i].fullName; });
      ASSERT_NE(found, section.end()) << "unexpected " << records[i].fullName;
      CheckRecord(records[i], *found, i);
      found->source.clear();  // each file once
    }
  };
  checkSection(project);
  for (const Expected& e : tail) CheckRecord(records[i], e, i), ++i;
  checkSection(maps);
}

// Exit code 2 with a usage text covers a missing output path, --add without a value, an unknown
// option and two output paths.
TEST_F(LvpPack, UsageErrors) {
  for (const char* arguments : {"pack", "pack --add", "pack C:\\Out --bogus", "pack C:\\A C:\\B"}) {
    const LvpRun run = RunLvp(arguments);
    EXPECT_EQ(run.exitCode, 2) << arguments;
    EXPECT_NE(run.errors.find("usage:"), std::string::npos) << arguments;
  }
}

// Each refusal exits with code 1 and exactly one message. A directory given to --add counts as not
// existing, and a case-different path to the same file counts as a duplicate.
TEST_F(LvpPack, RefusedExtraFilesStopBeforeWriting) {
  struct Case {
    std::string arguments, message;
  } const cases[] = {
      {"pack C:\\Refused1 --add C:\\Extras\\none.exe", "lvp: \"C:\\Extras\\none.exe\" 不存在!\n"},
      {"pack C:\\Refused2 --add C:\\Extras\\maps", "lvp: \"C:\\Extras\\maps\" 不存在!\n"},
      {"pack C:\\Refused3 --add C:\\Extras\\tool.exe --add C:\\EXTRAS\\TOOL.EXE=again",
       "lvp: 文件'\"\"TOOL.EXE\"\" 已经加入!\n"},
      {"pack C:\\Refused4 --add-dir C:\\Extras\\nothing",
       "lvp: cannot list the directory \"C:\\Extras\\nothing\"\n"},
  };
  for (const Case& c : cases) {
    const LvpRun run = RunLvp(c.arguments);
    EXPECT_EQ(run.exitCode, 1) << c.arguments;
    EXPECT_EQ(run.errors, c.message) << c.arguments;
  }
  EXPECT_FALSE(PathExists("C:\\Refused1"));
  EXPECT_FALSE(PathExists("C:\\Refused3"));
  EXPECT_FALSE(PathExists("C:\\Refused4"));
}

TEST_F(LvpPack, WithoutListFileNothingIsWritten) {
  const LvpRun run = RunLvp("pack C:\\NoList", "C:\\");
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_EQ(run.errors, "lvp: 加载配置文件　\"CVPacket.prj\"  失败!\nlvp: 生成运行包失败!\n");
  EXPECT_FALSE(PathExists("C:\\NoList"));
}

// The list file is cut short by 3 bytes. The error names the file, and no output is created.
TEST_F(LvpPack, TruncatedListFileIsAnErrorNamingIt) {
  CreateDirectoryA("C:\\Truncated", nullptr);
  std::vector<uint8_t> bytes = ReadBytes("C:\\Engineering\\CVPacket.prj");
  bytes.resize(bytes.size() - 3);
  WriteBytes("C:\\Truncated\\CVPacket.prj", bytes);
  const LvpRun run = RunLvp("pack C:\\FromTruncated", "C:\\Truncated");
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_NE(run.errors.find("CVPacket.prj"), std::string::npos) << run.errors;
  EXPECT_FALSE(PathExists("C:\\FromTruncated"));
}

// The generation routine: its refusals and their messages, the order of the
// entries, the progress it drives, the installer copy and the final message.
#include <windows.h>

#include <gtest/gtest.h>

#include "package/Package.h"
#include "package/PackageChecksum.h"
#include "packaging/Generation.h"
#include "packaging/PackageList.h"
#include "tests/support/PackageFixture.h"
#include "tests/support/TestSupport.h"
#include "win/File.h"
#include "win/MessageBox.h"
#include "win/Sha256.h"
#include "win/StringTable.h"

using namespace testing_support;

namespace {

// Records, for each message shown, the progress position at that moment. This shows that the
// closing message comes after the bar has been reset to 0.
class ProgressAtMessage : public MessageSink {
 public:
  explicit ProgressAtMessage(ProgressTarget& progress) : progress_(progress) {}
  void Show(const ShownMessage& message) override {
    texts.push_back(message.text);
    // progress_ is a reference, so the target must outlive the sink. In the fixture, progress is
    // declared before sink for that reason.
    positions.push_back(progress_.GetPos());
  }
  std::vector<std::string> texts;
  std::vector<int> positions;

 private:
  ProgressTarget& progress_;
};

// Builds a list item with only name, logical directory and command set. depth keeps its default.
std::unique_ptr<PackageListItem> Item(const std::string& name, const std::string& directory,
                                      const std::string& command = "") {
  auto item = std::make_unique<PackageListItem>();
  item->fileName = name;
  item->directory = directory;
  item->commandLine = command;
  return item;
}

// Names in directory that a writer's temporary carries.
std::vector<std::string> TemporariesIn(const std::string& directory) {
  std::vector<std::string> names;
  WIN32_FIND_DATAA found;
  // A directory that cannot be searched returns an empty list, which the tests read as "no
  // temporaries left".
  HANDLE search = FindFirstFileA((directory + "\\*").c_str(), &found);
  if (search == INVALID_HANDLE_VALUE) return names;
  do {
    // ".tmp-" is the marker the stale files below also carry, as in "Lumvex.lvp.tmp-999999".
    if (std::string(found.cFileName).find(".tmp-") != std::string::npos)
      names.push_back(found.cFileName);
  } while (FindNextFileA(search, &found));
  FindClose(search);
  return names;
}

// kMatches means the package's bytes agree with the .sha256 file beside it. The file is opened
// denying other writers while it is checked.
ChecksumState ChecksumOf(const std::string& packagePath) {
  File file;
  file.OpenOrThrow(packagePath, File::modeRead | File::shareDenyWrite);
  return CheckPackageChecksum(file).state;
}

class Generation : public ::testing::Test {
 protected:
  // The "corvane" and "project" logical directories of the items resolve to programRoot and
  // projectRoot. projectRoot ends in a backslash, so names are appended with no separator, as in
  // the message "…Plant1\gone.dat".
  void SetUp() override {
    base = ScratchDir("generation");
    programRoot = base + "\\Corvane";
    projectRoot = base + "\\Plant1\\";
    CreateDirectoryA(programRoot.c_str(), nullptr);
    CreateDirectoryA(projectRoot.c_str(), nullptr);
    // GeneratePackage reads these host settings. Clearing the program root later makes it refuse
    // with "没有安装Corvane!".
    SetHostProgramRoot(programRoot);
    SetHostProfile("ApplicationDirectory", projectRoot);
    WriteBytes(programRoot + "\\Panelrun.exe", RandomBytes(3000, 1));
    WriteText(projectRoot + "Main.pic", std::string(2000, 'p'));
    installer = base + "\\Lumset-source.exe";
    WriteBytes(installer, RandomBytes(600, 2));
    list.AddItem(Item("Panelrun.exe", "corvane"));
    list.AddItem(Item("Main.pic", "project"));
  }

  std::string base, programRoot, projectRoot, installer;
  PackageList list;
  Package package;
  RecordingProgress progress;
  // Members are built in declaration order: progress before the sink that refers to it, and scoped
  // last, so it is also the first to go.
  ProgressAtMessage sink{progress};
  ScopedMessageSink scoped{&sink};
};

}  // namespace

// The second argument false stands for a list that was not loaded. Both refusals happen before
// anything is created or any progress call is made.
TEST_F(Generation, RefusesWithoutLoadedListOrHost) {
  const std::string out = base + "\\out";
  EXPECT_EQ(GeneratePackage(out, false, list, package, &progress, installer),
            GenerateResult::kFailed);
  SetHostProgramRoot("");
  EXPECT_EQ(GeneratePackage(out, true, list, package, &progress, installer),
            GenerateResult::kFailed);
  EXPECT_EQ(sink.texts, (std::vector<std::string>{"生成运行包失败!", "没有安装Corvane!"}));
  EXPECT_FALSE(PathExists(out));
  EXPECT_TRUE(progress.calls.empty());
}

// Both an output path that is an existing file and one whose parent is missing fail when the
// package file is created. The message text must match GeneratePackage's exactly.
TEST_F(Generation, PackageFileThatCannotBeCreated) {
  const std::string file = base + "\\a-file";
  WriteText(file, "x");
  const std::string deep = base + "\\missing\\out";
  for (const std::string& out : {file, deep}) {
    sink.texts.clear();
    EXPECT_EQ(GeneratePackage(out, true, list, package, &progress, installer),
              GenerateResult::kFailed);
    EXPECT_EQ(sink.texts, std::vector<std::string>{"Create " + out + "\\Lumvex.lvp file faulse."});
  }
  // Only one level is created.
  EXPECT_FALSE(PathExists(base + "\\missing"));
}

// Atl.dll in the program root is written first, under "corvane" with a regsvr32 command, ahead of
// the list's items. So count is 3 for a list of 2.
TEST_F(Generation, WritesAtlFirstWithProgressThenCopiesTheInstaller) {
  WriteBytes(programRoot + "\\Atl.dll", RandomBytes(100, 3));
  const std::string out = base + "\\out";
  ASSERT_EQ(GeneratePackage(out, true, list, package, &progress, installer),
            GenerateResult::kSucceeded);

  const PackageContents written = ReadPackageFile(out + "\\Lumvex.lvp");
  EXPECT_EQ(written.count, 3);
  ASSERT_EQ(written.records.size(), 3u);
  EXPECT_EQ(written.records[0].fileName, "Atl.dll");
  EXPECT_EQ(written.records[0].logicalDirectory, "corvane");
  EXPECT_EQ(written.records[0].commandLine, "regsvr32 /s Atl.dll");
  EXPECT_EQ(written.records[1].fileName, "Panelrun.exe");
  EXPECT_EQ(written.records[2].fileName, "Main.pic");
  EXPECT_EQ(written.records[2].logicalDirectory, "project");

  // The range counts the list only; the last position passes it by one.
  EXPECT_EQ(progress.calls, (std::vector<std::string>{"range 0 2", "pos 0", "pos 0", "pos 1",
                                                      "pos 2", "pos 3", "pos 0"}));
  // One file is reported per record, Atl.dll included, although the range covers only the list.
  EXPECT_EQ(progress.files.size(), 3u);
  EXPECT_EQ(sink.texts, std::vector<std::string>{"制作运行包结束!"});
  // The closing message is shown only after the final "pos 0" reset.
  EXPECT_EQ(sink.positions, std::vector<int>{0});
  // The installer is copied into the output directory as Lumset.exe.
  EXPECT_EQ(ReadBytes(out + "\\Lumset.exe"), ReadBytes(installer));
  // Generation detaches the progress target from the package before it returns.
  EXPECT_EQ(package.progress, nullptr);

  // The checksum file beside it, in the line sha256sum checks.
  const std::string line = HexDigest(Sha256OfFile(out + "\\Lumvex.lvp")) + "  Lumvex.lvp\n";
  EXPECT_EQ(ReadBytes(out + "\\Lumvex.lvp.sha256"), std::vector<uint8_t>(line.begin(), line.end()));
  // The digest is taken of the final Lumvex.lvp, so checking it after the temporary is renamed
  // still matches.
  EXPECT_EQ(ChecksumOf(out + "\\Lumvex.lvp"), ChecksumState::kMatches);
  EXPECT_TRUE(TemporariesIn(out).empty());
}

// Temporaries with a suffix that is not the current run's, left in the output directory, are
// removed by a successful run.
TEST_F(Generation, RemovesTemporariesThatAKilledRunLeft) {
  const std::string out = base + "\\out-stale";
  CreateDirectoryA(out.c_str(), nullptr);
  for (const char* name :
       {"Lumvex.lvp.tmp-999999", "Lumvex.lvp.sha256.tmp-999999", "Lumset.exe.tmp-999999"})
    WriteText(out + "\\" + name, "left by a killed run");
  ASSERT_EQ(GeneratePackage(out, true, list, package, &progress, installer),
            GenerateResult::kSucceeded);
  EXPECT_TRUE(TemporariesIn(out).empty());
  EXPECT_EQ(ChecksumOf(out + "\\Lumvex.lvp"), ChecksumState::kMatches);
}

TEST_F(Generation, EmptyListWithoutAtlAndWithoutInstaller) {
  PackageList empty;
  // A trailing backslash doubles the one before the file name: still a path.
  const std::string out = base + "\\out2\\";
  ASSERT_EQ(GeneratePackage(out, true, empty, package, &progress, base + "\\no-installer.exe"),
            GenerateResult::kSucceeded);
  const PackageContents written = ReadPackageFile(base + "\\out2\\Lumvex.lvp");
  EXPECT_EQ(written.count, 0);
  EXPECT_TRUE(written.records.empty());
  // With nothing to write, the range is 0..0 and every position is 0.
  EXPECT_EQ(progress.calls, (std::vector<std::string>{"range 0 0", "pos 0", "pos 0", "pos 0"}));
  EXPECT_EQ(sink.texts, std::vector<std::string>{"制作运行包结束!"});
  EXPECT_FALSE(PathExists(base + "\\out2\\Lumset.exe"));
}

TEST_F(Generation, FailedRunLeavesThePreviousPackageUntouched) {
  const std::string out = base + "\\out3";
  ASSERT_EQ(GeneratePackage(out, true, list, package, &progress, installer),
            GenerateResult::kSucceeded);
  const std::vector<uint8_t> previous = ReadBytes(out + "\\Lumvex.lvp");
  const std::vector<uint8_t> previousChecksum = ReadBytes(out + "\\Lumvex.lvp.sha256");
  // Removed so that the check below shows a failed run does not copy the installer.
  DeleteFileA((out + "\\Lumset.exe").c_str());

  // The list is now Panelrun.exe, Main.pic, gone.dat, Main.pic. Records are written before
  // gone.dat is reached, which is what the temporary has to absorb.
  list.AddItem(Item("gone.dat", "project"));
  list.AddItem(Item("Main.pic", "project"));
  sink.texts.clear();
  EXPECT_EQ(GeneratePackage(out, true, list, package, &progress, installer),
            GenerateResult::kFailed);
  // The missing file is named by its full path under the project root, followed by the general
  // failure message.
  EXPECT_EQ(sink.texts, (std::vector<std::string>{"\"" + projectRoot + "gone.dat\" 不存在!",
                                                  "生成运行包失败!"}));
  EXPECT_FALSE(PathExists(out + "\\Lumset.exe"));
  // The records written before the missing file went to a temporary that is
  // gone; the package and checksum file of the run before are as they were.
  EXPECT_EQ(ReadBytes(out + "\\Lumvex.lvp"), previous);
  EXPECT_EQ(ReadBytes(out + "\\Lumvex.lvp.sha256"), previousChecksum);
  EXPECT_EQ(ChecksumOf(out + "\\Lumvex.lvp"), ChecksumState::kMatches);
  EXPECT_TRUE(TemporariesIn(out).empty());
}

// An error raised while the package is written (a full disk, simulated by
// the progress target after the first entry) ends generation the same way:
// the temporary goes, the previous package and checksum file stay.
TEST_F(Generation, ErrorRaisedWhileWritingLeavesThePreviousPackageUntouched) {
  const std::string out = base + "\\out4";
  ASSERT_EQ(GeneratePackage(out, true, list, package, &progress, installer),
            GenerateResult::kSucceeded);
  const std::vector<uint8_t> previous = ReadBytes(out + "\\Lumvex.lvp");
  const std::vector<uint8_t> previousChecksum = ReadBytes(out + "\\Lumvex.lvp.sha256");

  // Overrides only SetPos, so moving to position 1 after the first entry throws while every other
  // call is still recorded.
  class DiskFullAfterFirstEntry : public RecordingProgress {
   public:
    void SetPos(int position) override {
      if (position == 1) throw FileError(FileError::kDiskFull, "Lumvex.lvp");
    }
  } failing;
  // The FileError leaves GeneratePackage as an exception rather than kFailed. The temporary is
  // still removed on the way out.
  EXPECT_THROW(GeneratePackage(out, true, list, package, &failing, installer), FileError);
  EXPECT_EQ(ReadBytes(out + "\\Lumvex.lvp"), previous);
  EXPECT_EQ(ReadBytes(out + "\\Lumvex.lvp.sha256"), previousChecksum);
  EXPECT_TRUE(TemporariesIn(out).empty());
}

// What the installer would refuse is not packed: the generation fails naming
// the item, before the package file is made.
TEST_F(Generation, RefusesItemsTheInstallerWouldRefuse) {
  // x.dll exists, so both refusals come from the name or directory rules, not from a missing file.
  WriteText(projectRoot + "x.dll", "x");
  struct Case {
    const char* name;
    const char* directory;
    const char* reason;
  } const cases[] = {
      {"sub\\x.dll", "project", "is not a plain name"},
      {"x.dll", "project\\..\\..", "climbs out of its root"},
  };
  for (const Case& c : cases) {
    PackageList refused;
    // A valid item comes first, yet no Lumvex.lvp is written: the check covers the whole list
    // before the package file is made.
    refused.AddItem(Item("Main.pic", "project"));
    refused.AddItem(Item(c.name, c.directory));
    sink.texts.clear();
    // Both cases can share one output path because a refused run creates no file.
    const std::string out = base + "\\refused";
    EXPECT_EQ(GeneratePackage(out, true, refused, package, &progress, installer),
              GenerateResult::kFailed);
    ASSERT_EQ(sink.texts.size(), 2u) << c.name;
    EXPECT_NE(sink.texts[0].find(c.name), std::string::npos) << sink.texts[0];
    EXPECT_NE(sink.texts[0].find(c.reason), std::string::npos) << sink.texts[0];
    EXPECT_EQ(sink.texts[1], "生成运行包失败!");
    EXPECT_FALSE(PathExists(out + "\\Lumvex.lvp"));
  }
}

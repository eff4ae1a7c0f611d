// The generation routine: its refusals and their messages, the order of the
// entries, the progress it drives, the installer copy and the final message.
#include <windows.h>

#include <gtest/gtest.h>

#include "package/Package.h"
#include "packaging/Generation.h"
#include "packaging/PackageList.h"
#include "tests/support/PackageFixture.h"
#include "tests/support/TestSupport.h"
#include "win/File.h"
#include "win/MessageBox.h"
#include "win/StringTable.h"

using namespace testing_support;

namespace {

class ProgressAtMessage : public MessageSink {
 public:
  explicit ProgressAtMessage(ProgressTarget& progress) : progress_(progress) {}
  void Show(const ShownMessage& message) override {
    texts.push_back(message.text);
    positions.push_back(progress_.GetPos());
  }
  std::vector<std::string> texts;
  std::vector<int> positions;

 private:
  ProgressTarget& progress_;
};

std::unique_ptr<PackageListItem> Item(const std::string& name, const std::string& directory,
                                      const std::string& command = "") {
  auto item = std::make_unique<PackageListItem>();
  item->fileName = name;
  item->directory = directory;
  item->commandLine = command;
  return item;
}

class Generation : public ::testing::Test {
 protected:
  void SetUp() override {
    base = ScratchDir("generation");
    programRoot = base + "\\Corvane";
    projectRoot = base + "\\Plant1\\";
    CreateDirectoryA(programRoot.c_str(), nullptr);
    CreateDirectoryA(projectRoot.c_str(), nullptr);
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
  ProgressAtMessage sink{progress};
  ScopedMessageSink scoped{&sink};
};

}  // namespace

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
  EXPECT_EQ(progress.files.size(), 3u);
  EXPECT_EQ(sink.texts, std::vector<std::string>{"制作运行包结束!"});
  EXPECT_EQ(sink.positions, std::vector<int>{0});
  EXPECT_EQ(ReadBytes(out + "\\Lumset.exe"), ReadBytes(installer));
  EXPECT_EQ(package.progress, nullptr);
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
  EXPECT_EQ(progress.calls, (std::vector<std::string>{"range 0 0", "pos 0", "pos 0", "pos 0"}));
  EXPECT_EQ(sink.texts, std::vector<std::string>{"制作运行包结束!"});
  EXPECT_FALSE(PathExists(base + "\\out2\\Lumset.exe"));
}

TEST_F(Generation, MissingSourceFileStopsWithoutInstaller) {
  list.AddItem(Item("gone.dat", "project"));
  list.AddItem(Item("Main.pic", "project"));
  const std::string out = base + "\\out3";
  EXPECT_EQ(GeneratePackage(out, true, list, package, &progress, installer),
            GenerateResult::kFailed);
  EXPECT_EQ(sink.texts, (std::vector<std::string>{"\"" + projectRoot + "gone.dat\" 不存在!",
                                                  "生成运行包失败!"}));
  EXPECT_FALSE(PathExists(out + "\\Lumset.exe"));
  // What was written before the missing file stays: the header, the count and
  // the first two records.
  File file;
  file.OpenOrThrow(out + "\\Lumvex.lvp", File::modeRead);
  Archive archive(file, Archive::kLoad);
  PackageReader reader(archive);
  reader.ReadHeader();
  EXPECT_EQ(reader.count(), 4);
  PackageRecord record;
  ASSERT_TRUE(reader.Next(record));
  EXPECT_EQ(record.fileName, "Panelrun.exe");
  ASSERT_TRUE(reader.Next(record));
  EXPECT_EQ(record.fileName, "Main.pic");
  EXPECT_THROW(reader.Next(record), ArchiveError);
}

// Loading the package list file: header, count and items, and what stays
// when the file ends early.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>

#include "packaging/PackageList.h"
#include "tests/support/TestSupport.h"
#include "win/Errors.h"
#include "win/MessageBox.h"
#include "win/StringTable.h"

using namespace testing_support;

namespace {

// One list item's three strings, in the order ListFile writes them.
struct ListItemText {
  std::string fileName, directory, commandLine;
};

// Byte i holds i*7+3, cut to 8 bits: byte 0 is 3 and byte 8 is 59. A header copied from the file
// is therefore told apart from the default header, which is all zeros except for a 1 at byte 8.
std::vector<uint8_t> Header() {
  std::vector<uint8_t> header(148);
  for (size_t i = 0; i < header.size(); ++i) header[i] = uint8_t(i * 7 + 3);
  return header;
}

// Little-endian, so a count of -2 goes in as FE FF FF FF.
void PutDword(std::vector<uint8_t>& bytes, uint32_t value) {
  for (int i = 0; i < 4; ++i) bytes.push_back(uint8_t(value >> (8 * i)));
}

// The length prefix from EncodeStringPrefix is followed by the text's raw bytes, with no
// terminator.
void PutString(std::vector<uint8_t>& bytes, const std::string& text) {
  std::vector<uint8_t> prefix = EncodeStringPrefix(uint32_t(text.size()));
  bytes.insert(bytes.end(), prefix.begin(), prefix.end());
  bytes.insert(bytes.end(), text.begin(), text.end());
}

// The count is written as given and does not depend on items. Tests can therefore write a count
// that is negative or larger than the items that follow.
std::vector<uint8_t> ListFile(int32_t count, const std::vector<ListItemText>& items) {
  std::vector<uint8_t> bytes = Header();
  PutDword(bytes, uint32_t(count));
  for (const auto& item : items) {
    PutString(bytes, item.fileName);
    PutString(bytes, item.directory);
    PutString(bytes, item.commandLine);
  }
  return bytes;
}

const std::vector<ListItemText> kItems = {
    {"Panelrun.exe", "corvane", ""},
    {"Cvdrv.dll", "corvane\\driver", "regsvr32 /s Cvdrv.dll"},
    // Taken as stored: no normalisation, a long text with the 0xFF prefix.
    {" odd name .cfg", "Project\\..\\x", std::string(300, 'c')},
};

}  // namespace

// A list that has loaded nothing already has a full-size header with byte 8 set to 1. This is the
// same header that WriteEmptyListFile in the pack-kill test writes.
TEST(PackageList, EmptyListHasDefaultHeaderAndNoItems) {
  PackageList list;
  EXPECT_EQ(list.Count(), 0);
  EXPECT_TRUE(list.items.empty());
  for (size_t i = 0; i < list.header.size(); ++i)
    EXPECT_EQ(list.header[i], i == 8 ? 1 : 0) << "header byte " << i;
}

// 148 header bytes plus a 4-byte count of 0 is the smallest complete file.
TEST(PackageList, FileOf152BytesWithCountZeroLoadsEmpty) {
  const std::string dir = ScratchDir("list152");
  const std::vector<uint8_t> bytes = ListFile(0, {});
  ASSERT_EQ(bytes.size(), 152u);
  WriteBytes(dir + "\\CVPacket.prj", bytes);
  RecordingMessageSink sink;
  // The recording sink takes the place of the one in main, so a stray message shows up in
  // sink.messages rather than failing the test.
  ScopedMessageSink scoped(&sink);
  PackageList list;
  EXPECT_TRUE(list.LoadListFile(dir + "\\CVPacket.prj"));
  EXPECT_EQ(list.Count(), 0);
  EXPECT_TRUE(sink.messages.empty());
  EXPECT_TRUE(std::equal(list.header.begin(), list.header.end(), bytes.begin()));
}

// Items keep the file's order, and each loaded item starts at depth 0.
TEST(PackageList, LoadsItemsInFileOrderWithDepthZero) {
  const std::string dir = ScratchDir("listitems");
  const std::vector<uint8_t> bytes = ListFile(3, kItems);
  WriteBytes(dir + "\\CVPacket.prj", bytes);
  PackageList list;
  ASSERT_TRUE(list.LoadListFile(dir + "\\CVPacket.prj"));
  ASSERT_EQ(list.Count(), 3);
  ASSERT_EQ(list.items.size(), 3u);
  for (int i = 0; i < 3; ++i) {
    const PackageListItem& item = list.ItemAt(i);
    EXPECT_EQ(item.fileName, kItems[i].fileName);
    EXPECT_EQ(item.directory, kItems[i].directory);
    EXPECT_EQ(item.commandLine, kItems[i].commandLine);
    EXPECT_EQ(item.depth, 0);
  }
  EXPECT_TRUE(std::equal(list.header.begin(), list.header.end(), bytes.begin()));
}

// The load still succeeds: a negative count is treated as no items, not as damage.
TEST(PackageList, NegativeCountLoadsNoItems) {
  const std::string dir = ScratchDir("listnegative");
  // Items follow, but a negative count reads none of them.
  WriteBytes(dir + "\\CVPacket.prj", ListFile(-2, kItems));
  PackageList list;
  EXPECT_TRUE(list.LoadListFile(dir + "\\CVPacket.prj"));
  EXPECT_EQ(list.Count(), 0);
}

TEST(PackageList, TruncatedFileKeepsCompleteItemsAndNamesTheFile) {
  const std::vector<uint8_t> whole = ListFile(3, kItems);
  // Where the file ends, and how many items were complete before that.
  const size_t firstItemEnd = 152 + 1 + 12 + 1 + 7 + 1 + 0;
  // Each short string is a 1-byte length followed by its text. The first item takes
  // 152+(1+12)+(1+7)+(1+0) = 174 bytes, and the second item adds (1+9)+(1+14)+(1+21) = 47, ending
  // at 221.
  const size_t secondItemEnd = firstItemEnd + 1 + 9 + 1 + 14 + 1 + 21;
  struct Cut {
    size_t size;
    int items;
  } const cuts[] = {
      {0, 0},                  // empty file
      {100, 0},                // inside the header
      {150, 0},                // inside the count
      {152, 0},                // count 3, no items
      {firstItemEnd - 1, 0},   // inside the first item's last string
      {firstItemEnd, 1},       // before the second item
      {secondItemEnd + 2, 2},  // inside the third item's first string
      {whole.size() - 1, 2},   // one byte short of the long command line
  };
  const std::string dir = ScratchDir("listtruncated");
  const std::string path = dir + "\\CVPacket.prj";
  for (const Cut& cut : cuts) {
    // Each cut is a prefix of the sound file, rewritten over the same path.
    WriteBytes(path, std::vector<uint8_t>(whole.begin(), whole.begin() + long(cut.size)));
    PackageList list;
    bool raised = false;
    try {
      // The return value is not checked: every cut here must throw.
      list.LoadListFile(path);
    } catch (const ArchiveError& error) {
      raised = true;
      EXPECT_EQ(error.cause(), ArchiveError::kEndOfFile) << "cut at " << cut.size;
      EXPECT_EQ(error.fileName(), path) << "cut at " << cut.size;
      EXPECT_NE(error.StandardText().find(path), std::string::npos) << error.StandardText();
    }
    EXPECT_TRUE(raised) << "cut at " << cut.size;
    // Items completed before the cut stay in the list, and the item that was cut off is dropped.
    EXPECT_EQ(list.Count(), cut.items) << "cut at " << cut.size;
    EXPECT_EQ(list.items.size(), size_t(cut.items)) << "cut at " << cut.size;
    for (int i = 0; i < cut.items; ++i) EXPECT_EQ(list.ItemAt(i).fileName, kItems[i].fileName);
  }
}

// The prefixes follow the length encoding. FF FF FF then F0 FF FF FF is a 32-bit length of
// 4294967280. FF FE FF then FF FF and FF FF FF FF is a UTF-16 count of 4294967295 characters,
// which is 8589934590 bytes. FF 20 00 claims 32 bytes where 31 remain.
TEST(PackageList, StringLengthPastTheEndIsAnErrorNamingTheFileNotAnAllocation) {
  // One sound item, then an item whose file name claims more bytes than the
  // file holds: the length is refused before any memory is taken for it.
  struct Case {
    const char* what;
    std::vector<uint8_t> prefix;
    const char* claimed;
  } const cases[] = {
      {"32-bit length of almost 4 GiB", {0xFF, 0xFF, 0xFF, 0xF0, 0xFF, 0xFF, 0xFF}, "4294967280"},
      {"UTF-16 length of 8 GiB",
       {0xFF, 0xFE, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF},
       "8589934590"},
      {"16-bit length one byte too long", {0xFF, 0x20, 0x00}, "32"},
  };
  const std::string path = ScratchDir("listhugestring") + "\\CVPacket.prj";
  for (const Case& c : cases) {
    // The count promises 2 items but only one is written. The damaged string then becomes the
    // second item's file name.
    std::vector<uint8_t> bytes = ListFile(2, {kItems[0]});
    // The damaged string starts right after the first item, at byte 174.
    const size_t offset = bytes.size();
    bytes.insert(bytes.end(), c.prefix.begin(), c.prefix.end());
    // 31 bytes follow the prefix, the number that the expected message reports as remaining.
    bytes.insert(bytes.end(), 31, 'x');
    WriteBytes(path, bytes);
    PackageList list;
    try {
      list.LoadListFile(path);
      ADD_FAILURE() << c.what << ": loaded";
    } catch (const ArchiveError& error) {
      EXPECT_EQ(error.cause(), ArchiveError::kEndOfFile) << c.what;
      EXPECT_EQ(error.fileName(), path) << c.what;
      EXPECT_NE(error.StandardText().find("\"" + path + "\""), std::string::npos)
          << error.StandardText();
      const std::string where = "String at byte offset " + std::to_string(offset) + " claims " +
                                c.claimed + " bytes, 31 remain";
      EXPECT_NE(error.StandardText().find(where), std::string::npos) << error.StandardText();
    }
    // The sound first item survives the failure of the second.
    ASSERT_EQ(list.Count(), 1) << c.what;
    EXPECT_EQ(list.ItemAt(0).fileName, kItems[0].fileName);
  }
}

// The name is passed relative to the current directory, and the message repeats it exactly as
// passed, not resolved to a full path.
TEST(PackageList, MissingFileShowsMessage108WithTheNameAsPassed) {
  const std::string dir = ScratchDir("listmissing");
  // The fresh scratch directory holds no CVPacket.prj, so the relative name is missing.
  SetCurrentDirectoryA(dir.c_str());
  RecordingMessageSink sink;
  ScopedMessageSink scoped(&sink);
  PackageList list;
  EXPECT_FALSE(list.LoadListFile("CVPacket.prj"));
  EXPECT_EQ(list.Count(), 0);
  ASSERT_EQ(sink.messages.size(), 1u);
  EXPECT_EQ(sink.messages[0].kind, MessageKind::kApplication);
  EXPECT_EQ(sink.messages[0].text, "加载配置文件　\"CVPacket.prj\"  失败!");
}

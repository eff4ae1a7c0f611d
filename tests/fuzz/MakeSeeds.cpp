// Writes the seed corpus of the fuzz targets: run packages and list files
// through the program's own writers, the host's device configuration and
// project index by their layout. Run by `scripts/fuzz.sh --make-seeds`; the
// seeds are kept in the repository, so this runs only when they change.
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "package/PackageRecord.h"
#include "win/Archive.h"
#include "win/MemoryStream.h"

namespace {

// This is the corpus directory from the command line. Save writes to g_root/target/name and
// creates no directories, so each target's subdirectory must already exist.
std::string g_root;

// A failure to open, to write every byte or to close prints the path with the system error and
// ends the run at once with exit code 1.
void Save(const std::string& target, const std::string& name, const std::vector<uint8_t>& bytes) {
  const std::string path = g_root + "/" + target + "/" + name;
  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f || std::fwrite(bytes.data(), 1, bytes.size(), f) != bytes.size() || std::fclose(f)) {
    std::perror(path.c_str());
    std::exit(1);
  }
}

// Holds one packed file: its name, its command line, the logical directory it goes to, its content
// and its attribute byte.
struct Entry {
  std::string fileName, commandLine, logicalDirectory;
  std::vector<uint8_t> bytes;
  uint8_t attribute;
};

std::vector<uint8_t> Package(const std::vector<Entry>& entries) {
  MemoryStream out("seed.lvp");
  Archive archive(out, Archive::kStore);
  const HeaderBlock header = MakeHeaderBlock();
  archive.Write(header.data(), header.size());
  archive.WriteDword(uint32_t(entries.size()));
  for (const Entry& e : entries) {
    FileStatus status;
    // Fixed times keep every seed byte the same from run to run.
    status.ctime = status.mtime = status.atime = 1700000000;
    status.size = int64_t(e.bytes.size());
    status.attribute = e.attribute;
    status.SetFullName("C:\\Corvane\\" + e.fileName);
    std::vector<uint8_t> packed(e.bytes.size());
    // stored is the length PackFileData reports, and that length, not the content size, goes to
    // WriteRecord.
    const int32_t stored = PackFileData(e.bytes.data(), int32_t(e.bytes.size()), packed.data());
    WriteRecord(archive, status, stored, packed.data(), e.fileName, e.commandLine,
                e.logicalDirectory);
  }
  archive.Close();
  return out.Bytes();
}

std::vector<uint8_t> Text(const std::string& text) { return {text.begin(), text.end()}; }

// A list file holds the header, the item count, then each item's strings in order: file name,
// logical directory, command line.
std::vector<uint8_t> ListFile(const std::vector<std::vector<std::string>>& items) {
  MemoryStream out("CVPacket.prj");
  Archive archive(out, Archive::kStore);
  HeaderBlock header = MakeHeaderBlock();
  // 29 is the text's exact length, so no NUL is copied. The rest of the header stays as
  // MakeHeaderBlock made it.
  std::memcpy(&header[16], "Corvane 6.51 run package list", 29);
  archive.Write(header.data(), header.size());
  archive.WriteDword(uint32_t(items.size()));
  for (const auto& item : items)
    for (const std::string& text : item) archive.WriteString(text);
  archive.Close();
  return out.Bytes();
}

// Version text, count at the offset the version uses, records in their blocks.
std::vector<uint8_t> DeviceConfig(const char* version, const std::vector<uint16_t>& kinds) {
  const std::string v = version;
  // These are the same choices the reader makes: 256-byte blocks below "6.00", and records
  // starting after 33 blocks.
  const size_t block = v < "6.00" ? 256 : 512;
  std::vector<uint8_t> bytes(33 * block + kinds.size() * block, 0);
  // The version is copied with its NUL, so the reader's text ends there.
  std::memcpy(bytes.data(), version, v.size() + 1);
  // Only the low byte of the count is set and the high byte stays zero, which is enough for the
  // few kinds the seeds use.
  bytes[v < "5.01" ? 5 : 10] = uint8_t(kinds.size());
  for (size_t i = 0; i < kinds.size(); ++i) {
    uint8_t* record = &bytes[33 * block + i * block];
    for (size_t j = 0; j < 36; ++j) record[j] = uint8_t('A' + i);  // a device name
    record[36] = uint8_t(kinds[i]);
    // Kind 5 gets its ID at offset 168 and every other kind at 136, matching the reader for kinds
    // 2 and 5. Kinds 8 and 3 carry bytes the reader does not take as an ID.
    uint8_t* id = record + (kinds[i] == 5 ? 168 : 136);
    // Record i gets the bytes 0x10*i to 0x10*i+15, so two records of kind 2 still give two
    // different IDs.
    for (size_t j = 0; j < 16; ++j) id[j] = uint8_t(0x10 * i + j);
  }
  return bytes;
}

// Writes "CVPROJ" at the start and the name from byte 20, cut to fit. size must be at least 20: 23
// fits "Pla" exactly, and 108 fits an 88-byte name with no NUL after it.
std::vector<uint8_t> ProjectIndex(const std::string& name, size_t size) {
  std::vector<uint8_t> bytes(size, 0);
  std::memcpy(bytes.data(), "CVPROJ", 6);
  std::memcpy(&bytes[20], name.data(), std::min(name.size(), size - 20));
  return bytes;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: make_seeds CORPUS_DIRECTORY\n");
    return 2;
  }
  g_root = argv[1];

  // A fixed seed makes the noise entry the same on every run.
  std::mt19937 random(7);
  std::vector<uint8_t> noise(600);
  for (auto& b : noise) b = uint8_t(random());
  std::string lines;
  // Numbered lines are added until the text reaches 3000 bytes, giving a long, repetitive entry
  // beside the noise.
  for (int i = 0; lines.size() < 3000; ++i) lines += "font=SimSun,12," + std::to_string(i) + "\r\n";
  Save("package_reader", "empty.lvp", Package({}));
  // 0x20 is the Windows archive attribute; 0x21 adds read-only and 0x02 is hidden.
  Save("package_reader", "one-empty-file.lvp", Package({{"a.txt", "", "project", {}, 0x20}}));
  Save("package_reader", "raw-zlib-and-incompressible.lvp",
       Package({{"Corvane.ini", "", "corvane", Text("[Runtime]\r\nVersion=6.51\r\n"), 0x21},
                {"Fonts.cfg", "", "corvane\\config", Text(lines), 0x20},
                {"PairDrv.dll", "regsvr32 /s PairDrv.dll", "corvane\\driver", noise, 0x20},
                {"\xCB\xAE\xB3\xA7.pic", "", "project\\Pic", Text("picture"), 0x02}}));

  Save("list_file", "empty.prj", ListFile({}));
  Save("list_file", "sample.prj",
       ListFile({{"Panelrun.exe", "corvane", ""},
                 {"Archsvc.exe", "corvane", ""},
                 {"CellGate.exe", "corvane\\driver", "regsvr32 /s CellGate.exe"},
                 {"Fonts.cfg", "corvane\\config", ""}}));
  // A command line of 300 bytes takes the 0xFF prefix; the last string is
  // stored as UTF-16, which no writer of the program produces.
  std::vector<uint8_t> wide = ListFile({{"Panelrun.exe", "corvane", std::string(300, 'c')}});
  wide[148] = 2;
  // These bytes are appended after the writer's output and give a second item whose last string is
  // in the UTF-16 form described above.
  const std::vector<uint8_t> second = {5,   'a', '.', 'd',  'l',  'l',  7, 'c', 'o', 'r',  'v',
                                       'a', 'n', 'e', 0xFF, 0xFE, 0xFF, 2, 'x', 0,   0x34, 0x6C};
  wide.insert(wide.end(), second.begin(), second.end());
  Save("list_file", "long-and-utf16.prj", wide);

  // The versions lie on either side of both thresholds, "5.01" and "6.00". The "6.00" seed repeats
  // kind 2 and includes kind 3, which the reader passes over.
  Save("unit_config", "v600.dat", DeviceConfig("6.00", {2, 5, 2, 8, 3}));
  Save("unit_config", "v550.dat", DeviceConfig("5.50", {5, 8}));
  Save("unit_config", "v500.dat", DeviceConfig("5.00", {2, 2}));

  // Sizes of 128, 108 and 23 bytes fall above, at and below the 108-byte record the reader takes
  // the name from.
  Save("project_index", "plant1.dat", ProjectIndex("Plant1", 128));
  Save("project_index", "gbk-name.dat", ProjectIndex("\xCB\xAE\xB3\xA7", 108));
  Save("project_index", "name-fills-record.dat", ProjectIndex(std::string(88, 'n'), 108));
  Save("project_index", "short.dat", ProjectIndex("Pla", 23));
  return 0;
}

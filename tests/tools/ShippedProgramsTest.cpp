// The three programs as they are shipped, in both builds: each carries its
// application manifest (resource type 24, id 1) with the execution level it
// needs, and a version block; lvp.exe carries no dialogs; release builds are
// stripped. The 32-bit programs are read from the win32 build tree beside
// this one when it has been built.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstring>

#include "tests/support/TestSupport.h"

using namespace testing_support;

namespace {

// Each row is one shipped program: its file name, the manifest execution level it must request,
// and whether it carries the dialog kPackagerDialog.
struct Program {
  const char* fileName;
  const char* executionLevel;
  bool hasDialogs;
};

const Program kPrograms[] = {
    {"Lumvex.exe", "asInvoker", true},
    {"Lumset.exe", "requireAdministrator", true},
    {"lvp.exe", "asInvoker", false},
};

// Type 24 is RT_MANIFEST; the manifest is looked up at resource id 1.
constexpr WORD kManifestType = 24;
constexpr WORD kPackagerDialog = 130;

// Gives a resource's bytes sized by SizeofResource, because resource data carries no terminator.
// The result is empty when the resource is missing or cannot be locked.
std::string ResourceText(HMODULE module, WORD id, WORD type) {
  HRSRC found = FindResourceA(module, MAKEINTRESOURCEA(id), MAKEINTRESOURCEA(type));
  if (!found) return {};
  HGLOBAL loaded = LoadResource(module, found);
  const char* data = static_cast<const char*>(LockResource(loaded));
  return data ? std::string(data, SizeofResource(module, found)) : std::string();
}

// Reads only the version block's 080404b0 language and code page table, so a value kept under any
// other reads as empty. strnlen drops a terminator counted in length.
std::string VersionValue(const std::string& path, const std::string& name) {
  DWORD ignored = 0;
  const DWORD size = GetFileVersionInfoSizeA(path.c_str(), &ignored);
  if (size == 0) return {};
  std::vector<char> block(size);
  if (!GetFileVersionInfoA(path.c_str(), 0, size, block.data())) return {};
  char* value = nullptr;
  UINT length = 0;
  const std::string query = "\\StringFileInfo\\080404b0\\" + name;
  if (!VerQueryValueA(block.data(), query.c_str(), reinterpret_cast<void**>(&value), &length))
    return {};
  return std::string(value, strnlen(value, length));
}

// After each match the search restarts one character later, so overlapping matches count too.
size_t CountOf(const std::string& text, const std::string& part) {
  size_t n = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

struct PeFacts {
  WORD machine = 0;
  DWORD symbolTable = 0;
  std::vector<std::string> debugSections;
};

// The file header and section names, read from the file itself.
PeFacts ReadPeFacts(const std::string& path) {
  // Reads the PE header offset at 0x3C, skips the 4-byte signature to the file header, then walks
  // the 40-byte section headers that follow the optional header. Each read is bounds-checked, so a
  // short file gives zeroed facts or fewer sections, and the checks then fail.
  const std::vector<uint8_t> bytes = ReadBytes(path);
  PeFacts facts;
  if (bytes.size() < 0x40) return facts;
  DWORD header;
  std::memcpy(&header, &bytes[0x3C], 4);
  if (header + 4 + sizeof(IMAGE_FILE_HEADER) > bytes.size()) return facts;
  IMAGE_FILE_HEADER file;
  std::memcpy(&file, &bytes[header + 4], sizeof file);
  facts.machine = file.Machine;
  facts.symbolTable = file.PointerToSymbolTable;
  size_t section = header + 4 + sizeof file + file.SizeOfOptionalHeader;
  for (WORD i = 0; i < file.NumberOfSections && section + 40 <= bytes.size(); ++i, section += 40) {
    // A section name fills 8 bytes and has no terminator when all 8 are used.
    const std::string name(reinterpret_cast<const char*>(&bytes[section]),
                           strnlen(reinterpret_cast<const char*>(&bytes[section]), 8));
    // Debug sections have long names, kept in the symbol string table ("/4").
    if (name.compare(0, 6, ".debug") == 0 || name[0] == '/') facts.debugSections.push_back(name);
  }
  return facts;
}

void CheckPrograms(const std::string& directory, WORD machine) {
  for (const Program& p : kPrograms) {
    const std::string path = directory + "\\" + p.fileName;
    SCOPED_TRACE(path);
    // A failed ASSERT returns from this whole call, so the programs after a missing one go
    // unchecked.
    ASSERT_TRUE(PathExists(path));

    const PeFacts facts = ReadPeFacts(path);
    EXPECT_EQ(facts.machine, machine);
    EXPECT_EQ(facts.symbolTable, 0u) << "symbols left in a release build";
    EXPECT_TRUE(facts.debugSections.empty()) << facts.debugSections.size() << " debug sections";

    // Loading it as a data file lets its resources be read without running its code.
    HMODULE module = LoadLibraryExA(path.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
    ASSERT_NE(module, nullptr) << GetLastError();
    const std::string manifest = ResourceText(module, 1, kManifestType);
    EXPECT_NE(
        manifest.find("<requestedExecutionLevel level=\"" + std::string(p.executionLevel) + "\""),
        std::string::npos)
        << manifest;
    EXPECT_NE(manifest.find("name=\"Microsoft.Windows.Common-Controls\" version=\"6.0.0.0\""),
              std::string::npos);
    EXPECT_NE(manifest.find(">true</dpiAware>"), std::string::npos);
    // Exactly five supportedOS entries are required, and these two IDs must be among them.
    EXPECT_EQ(CountOf(manifest, "<supportedOS Id="), 5u);
    EXPECT_NE(manifest.find("{e2011457-1546-43c5-a5fe-008deee3d3f0}"), std::string::npos);
    EXPECT_NE(manifest.find("{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}"), std::string::npos);
    // The dialog must exist exactly when the table says the program has dialogs.
    EXPECT_EQ(FindResourceA(module, MAKEINTRESOURCEA(kPackagerDialog), RT_DIALOG) != nullptr,
              p.hasDialogs);
    FreeLibrary(module);

    EXPECT_EQ(VersionValue(path, "OriginalFilename"), p.fileName);
    EXPECT_EQ(VersionValue(path, "FileVersion"), "1.0.0.1");
  }
}

TEST(ShippedPrograms, SixtyFourBitBuild) {
  CheckPrograms(WindowsPathOf(LUMVEX_DIST_DIR), IMAGE_FILE_MACHINE_AMD64);
}

TEST(ShippedPrograms, ThirtyTwoBitBuild) {
  const std::string directory = WindowsPathOf(LUMVEX_WIN32_DIST_DIR);
  // If the 32-bit tree has no lvp.exe, the test is skipped rather than failed.
  if (!PathExists(directory + "\\lvp.exe"))
    GTEST_SKIP() << "no 32-bit programs in " << directory
                 << ": build the win32 preset first (make build does)";
  CheckPrograms(directory, IMAGE_FILE_MACHINE_I386);
}

}  // namespace

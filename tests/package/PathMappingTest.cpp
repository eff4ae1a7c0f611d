/*
 * Checks MapLogicalDirectory in both directions: capture turns a directory text from the packaging
 * machine into its real directory and the logical text stored in a package, and install turns that
 * text into a real directory on the target. The four MappingRoots give the program, project,
 * system and Windows directories; the target has no system directory, so system32 texts install
 * below its program root. Path helpers are also checked on GBK double-byte names, and
 * IsPlainFileName with ClimbsOutOfRoot on record names that must not leave their root.
 */
#include <gtest/gtest.h>

#include "package/FileSystem.h"
#include "package/PathMapping.h"

namespace {

// The project root ends in a backslash, but captured real directories come back without it:
// project gives D:\Projects\Plant1.
const MappingRoots kPackagingMachine{"D:\\Runtime", "D:\\Projects\\Plant1\\",
                                     "C:\\WINDOWS\\system32", "C:\\WINDOWS"};
const MappingRoots kTargetMachine{"E:\\RT", "E:\\Proj", "", "C:\\WINNT"};

TEST(PathMapping, MapsTheExampleTableInBothModes) {
  struct Case {
    const char* text;
    int depth;
    const char* captureReal;
    const char* stored;
    const char* installReal;
  } cases[] = {
      {"corvane", 0, "D:\\Runtime", "corvane", "E:\\RT"},
      {"corvane\\driver", 0, "D:\\Runtime\\driver", "corvane\\driver", "E:\\RT\\driver"},
      {"project", 0, "D:\\Projects\\Plant1", "project", "E:\\Proj"},
      {"project\\Pic", 0, "D:\\Projects\\Plant1\\Pic", "project\\Pic", "E:\\Proj\\Pic"},
      {"system32", 0, "C:\\WINDOWS\\system32", "system32", "E:\\RT"},
      {"system32\\drivers", 0, "C:\\WINDOWS\\system32\\drivers", "system32\\drivers",
       "E:\\RT\\drivers"},
      {"windows\\fonts", 0, "C:\\WINDOWS", "windows\\fonts", "C:\\WINNT"},
      {"F:\\data\\maps\\city\\a.bmp", 0, "F:\\data\\maps\\city", "corvane", "E:\\RT"},
      {"F:\\data\\maps\\city\\a.bmp", 2, "F:\\data\\maps\\city", "corvane\\maps\\city",
       "E:\\RT\\maps\\city"},
      {"F:\\data\\maps\\city\\a.bmp", 5, "F:\\data\\maps\\city", "corvane\\data\\maps\\city",
       "E:\\RT\\data\\maps\\city"},
      {"F:\\a.bmp", 1, "F:", "corvane\\", "E:\\RT\\"},
      // A root is the whole first component, never a part of a name or a
      // later component.
      {"project\\corvane", 0, "D:\\Projects\\Plant1\\corvane", "project\\corvane",
       "E:\\Proj\\corvane"},
      {"project\\corvane_backup", 0, "D:\\Projects\\Plant1\\corvane_backup",
       "project\\corvane_backup", "E:\\Proj\\corvane_backup"},
      {"project\\system32tools", 0, "D:\\Projects\\Plant1\\system32tools", "project\\system32tools",
       "E:\\Proj\\system32tools"},
      {"corvane\\x\\corvane", 0, "D:\\Runtime\\x\\corvane", "corvane\\x\\corvane",
       "E:\\RT\\x\\corvane"},
      // Roots are matched with case: no root here, so a full path.
      {"Project\\Pic", 0, "Project", "corvane", "E:\\RT"},
      {"system32\\spool", 0, "C:\\WINDOWS\\system32\\drivers", "system32\\spool", "E:\\RT\\spool"},
      // Files added by hand whose names hold a root's word stay full paths.
      {"D:\\project\\x.txt", 0, "D:\\project", "corvane", "E:\\RT"},
      {"C:\\Tools\\windows.globalization.dll", 0, "C:\\Tools", "corvane", "E:\\RT"},
      {"D:\\tools\\windows-sdk\\bin\\rc.exe", 2, "D:\\tools\\windows-sdk\\bin",
       "corvane\\windows-sdk\\bin", "E:\\RT\\windows-sdk\\bin"},
      {"E:\\corvane_backup\\a.pic", 1, "E:\\corvane_backup", "corvane\\corvane_backup",
       "E:\\RT\\corvane_backup"},
      {"F:\\system32\\x.sys", 1, "F:\\system32", "corvane\\system32", "E:\\RT\\system32"},
  };
  // Every stored text is mapped again in install mode, depth 0, against the target roots, and must
  // come back unchanged as the logical directory.
  for (const Case& c : cases) {
    MappedPaths captured =
        MapLogicalDirectory(c.text, MapMode::kCapture, c.depth, kPackagingMachine);
    EXPECT_EQ(captured.realDirectory, c.captureReal) << c.text << " depth " << c.depth;
    EXPECT_EQ(captured.logicalDirectory, c.stored) << c.text << " depth " << c.depth;
    MappedPaths installed =
        MapLogicalDirectory(captured.logicalDirectory, MapMode::kInstall, 0, kTargetMachine);
    EXPECT_EQ(installed.realDirectory, c.installReal) << c.text << " depth " << c.depth;
    EXPECT_EQ(installed.logicalDirectory, captured.logicalDirectory);
  }
  // Read from a package: a text that does not start with a root lies below
  // the target program root.
  for (const char* text : {"Tools", "system32tools", "windows-sdk\\bin", "corvane_backup"}) {
    EXPECT_EQ(MapLogicalDirectory(text, MapMode::kInstall, 0, kTargetMachine).realDirectory,
              std::string("E:\\RT\\") + text);
  }
}

// 0x81 0x5C is one GBK character whose second byte is the value of '\\'.
const std::string kTrail = "\x81\x5C";

// At depth 1 the component kept is the whole double-byte character, and NamePart and DirectoryPart
// split only at the backslash before it.
TEST(PathMapping, GbkTrailByteIsNeverASeparator) {
  const std::string path = "F:\\data\\" + kTrail + "\\a.bmp";
  MappedPaths m = MapLogicalDirectory(path, MapMode::kCapture, 1, kPackagingMachine);
  EXPECT_EQ(m.realDirectory, "F:\\data\\" + kTrail);
  EXPECT_EQ(m.logicalDirectory, "corvane\\" + kTrail);

  EXPECT_EQ(NamePart("C:\\dir\\" + kTrail + "b.txt"), kTrail + "b.txt");
  EXPECT_EQ(DirectoryPart("C:\\dir\\" + kTrail + "b.txt"), "C:\\dir");
  EXPECT_EQ(NamePart("x" + kTrail), "");
  EXPECT_TRUE(IsPlainFileName("a" + kTrail + ".txt"));
}

// A record is accepted only when its file name is plain and its logical directory never climbs
// out: dots inside a name such as a..b.txt are fine, while '..', '.', empty names, either slash, a
// drive prefix, and components such as '...' or '. .' are refused.
TEST(PathMapping, RecordNamesMustStayInsideTheirRoot) {
  struct Case {
    const char* fileName;
    const char* logicalDirectory;
    bool safe;
  } cases[] = {
      {"a.txt", "project\\Pic", true},
      {"a..b.txt", "corvane\\x..y", true},
      {"..", "project", false},
      {".", "project", false},
      {"", "project", false},
      {"..\\a.txt", "project", false},
      {"a/b.txt", "project", false},
      {"C:a.txt", "project", false},
      {"a.txt", "project\\..\\..\\Windows", false},
      {"a.txt", "..", false},
      {"a.txt", "corvane/../x", false},
      {"a.txt", "corvane\\. .\\x", false},
      {"a.txt", "corvane\\...", false},
  };
  for (const Case& c : cases) {
    bool safe = IsPlainFileName(c.fileName) && !ClimbsOutOfRoot(c.logicalDirectory);
    EXPECT_EQ(safe, c.safe) << "'" << c.fileName << "' in '" << c.logicalDirectory << "'";
  }
}

}  // namespace

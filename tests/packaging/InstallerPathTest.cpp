// Where the packager looks for the installer it copies: its own path with
// every "Lumvex.exe", in exactly that letter case, replaced by "Lumset.exe".
#include <gtest/gtest.h>

#include "packaging/CreatePackageDialog.h"

namespace {

TEST(InstallerPath, ReplacesEveryCaseExactProgramName) {
  struct Case {
    const char* program;
    const char* installer;
  } const cases[] = {
      {"C:\\Lumvex\\Lumvex.exe", "C:\\Lumvex\\Lumset.exe"},
      {"C:\\Lumvex.exe\\Lumvex.exe", "C:\\Lumset.exe\\Lumset.exe"},
      // Any other spelling leaves the path as it is: the program copies itself.
      {"C:\\Tools\\LUMVEX.EXE", "C:\\Tools\\LUMVEX.EXE"},
      {"C:\\Tools\\packager.exe", "C:\\Tools\\packager.exe"},
      {"C:\\工具\\Lumvex.exe", "C:\\工具\\Lumset.exe"},
  };
  for (const Case& c : cases) EXPECT_EQ(InstallerPathFor(c.program), c.installer) << c.program;
}

}  // namespace

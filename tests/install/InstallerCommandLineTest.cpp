// Lumset.exe's command line: what a deployment tool may write, and the
// mistakes it must be told about (exit code 1639) instead of installing
// something else.
#include <gtest/gtest.h>

#include "install/InstallerCommandLine.h"

namespace {

// Each case pairs a raw line with the arguments expected back. Blanks and tabs separate arguments,
// and quotes group without being kept. A backslash before a closing quote stays literal, so
// "C:\Corvane Runtime\" keeps its trailing backslash and the quote still closes the value.
TEST(InstallerCommandLine, SplitsAtBlanksOutsideQuotesAndKeepsBackslashes) {
  const struct {
    const char* line;
    std::vector<std::string> arguments;
  } cases[] = {
      {"", {}},
      {"  \t ", {}},
      {"Lumset.exe /S", {"Lumset.exe", "/S"}},
      {"\"C:\\Program Files\\Lumset.exe\"  /S\t-uninstall",
       {"C:\\Program Files\\Lumset.exe", "/S", "-uninstall"}},
      {"x /program=\"C:\\Corvane Runtime\\\" /project=C:\\P",
       {"x", "/program=C:\\Corvane Runtime\\", "/project=C:\\P"}},
      {"x \"/log=C:\\a b.log\"", {"x", "/log=C:\\a b.log"}},
      {"x \"\"", {"x", ""}},
      // GBK 0x81 0x5C before a closing quote: the 0x5C is no escape.
      {"x /program=\"C:\\\x81\\\" /S", {"x", "/program=C:\\\x81\\", "/S"}},
      {"x /project=\"unclosed value", {"x", "/project=unclosed value"}},
  };
  // The raw line is streamed with each failure, so a broken case names itself.
  for (const auto& c : cases) EXPECT_EQ(SplitCommandLine(c.line), c.arguments) << c.line;
}

// Mixed-case switch names, both "-" and "/", and quoted values are read from a full line. That
// line's first word, the program path, is skipped, whereas a bare path among the arguments is an
// error in the rejection test.
TEST(InstallerCommandLine, ReadsSwitchesIgnoringCaseWithEitherSwitchCharacter) {
  const ParsedInstallerCommandLine parsed = ParseInstallerCommandLine(
      "\"C:\\Setup\\Lumset.exe\" -s /PROGRAM=\"C:\\Corvane Runtime\" /Project=D:\\Proj "
      "/Shortcuts=StartMenu,desktop -LOG=\"C:\\logs\\x y.log\"");
  ASSERT_TRUE(parsed.Valid()) << parsed.error;
  const InstallerCommandLine& v = parsed.values;
  EXPECT_TRUE(v.silent);
  EXPECT_FALSE(v.uninstall);
  EXPECT_FALSE(v.help);
  // Quotes after "=" are removed, so /PROGRAM="C:\Corvane Runtime" yields the path without them.
  EXPECT_EQ(v.programPath, "C:\\Corvane Runtime");
  EXPECT_EQ(v.projectPath, "D:\\Proj");
  EXPECT_EQ(v.logPath, "C:\\logs\\x y.log");
  // "StartMenu,desktop" turns on exactly the two shortcuts it names, matched without case, and
  // leaves startup off.
  EXPECT_TRUE(v.desktopShortcut);
  EXPECT_TRUE(v.startMenuShortcut);
  EXPECT_FALSE(v.startupShortcut);

  // Without /S the line is still valid, and the shortcut flags keep their defaults.
  const ParsedInstallerCommandLine uninstall =
      ParseInstallerCommandLine("Lumset.exe /uninstall /program=C:\\A /project=C:\\B");
  ASSERT_TRUE(uninstall.Valid()) << uninstall.error;
  EXPECT_TRUE(uninstall.values.uninstall);
  EXPECT_FALSE(uninstall.values.silent);
  // Shortcuts as the dialog starts: all three.
  EXPECT_TRUE(uninstall.values.desktopShortcut && uninstall.values.startMenuShortcut &&
              uninstall.values.startupShortcut);

  // ParseInstallerArguments takes arguments already split, with no program name in front; "NONE"
  // turns all three shortcuts off.
  const ParsedInstallerCommandLine none =
      ParseInstallerArguments({"/S", "/program=a", "/project=b", "/shortcuts=NONE"});
  ASSERT_TRUE(none.Valid()) << none.error;
  EXPECT_FALSE(none.values.desktopShortcut || none.values.startMenuShortcut ||
               none.values.startupShortcut);

  // Any of the four help spellings on its own is valid, with no /program or /project required.
  for (const char* help : {"/?", "-?", "/h", "/HELP"}) {
    const ParsedInstallerCommandLine h = ParseInstallerArguments({help});
    EXPECT_TRUE(h.Valid() && h.values.help) << help << ": " << h.error;
  }
}

// Each case must fail with an error naming the offending piece, yet silent must still be set. A
// silent run reports the error to its log, so /S has to be read even from a line that is rejected.
TEST(InstallerCommandLine, RejectsWhatItCannotMeanAndStillFindsSilentAndLog) {
  const struct {
    std::vector<std::string> arguments;
    const char* errorNames;  // a piece of the error text
  } cases[] = {
      {{"/S", "/quiet", "/program=a", "/project=b"}, "/quiet"},
      {{"/S", "/program=a"}, "/project"},
      {{"/S", "/project=b"}, "/program"},
      {{"/S", "/program=", "/project=b"}, "needs a value"},
      {{"/S", "/program", "/project=b"}, "needs a value"},
      {{"/S", "/uninstall=yes", "/program=a", "/project=b"}, "takes no value"},
      {{"/S", "/program=a", "/project=b", "/program=c"}, "more than once"},
      {{"/S", "/program=a", "/project=b", "/shortcuts=desktop,quicklaunch"}, "quicklaunch"},
      {{"/S", "/program=a", "/project=b", "/shortcuts=desktop,"}, "/shortcuts"},
      {{"/S", "C:\\Corvane", "/program=a", "/project=b"}, "C:\\Corvane"},
      {{"/S", "/", "/program=a", "/project=b"}, "not a switch"},
      {{"/program=a", "/project=b", "/log=C:\\x.log", "/S", "/bogus"}, "/bogus"},
  };
  // The line is rebuilt only for the failure text; parsing uses the argument vector.
  for (const auto& c : cases) {
    std::string line;
    for (const std::string& a : c.arguments) line += a + " ";
    const ParsedInstallerCommandLine parsed = ParseInstallerArguments(c.arguments);
    EXPECT_FALSE(parsed.Valid()) << line;
    EXPECT_NE(parsed.error.find(c.errorNames), std::string::npos) << line << ": " << parsed.error;
    EXPECT_TRUE(parsed.values.silent) << line << ": the error goes to the log, not a box";
  }
  // /log is also kept from an invalid line, so the error has somewhere to go. Here /x is unknown,
  // but logPath is still set.
  EXPECT_EQ(ParseInstallerArguments({"/S", "/log=C:\\l.log", "/x"}).values.logPath, "C:\\l.log");
  // Without arguments there is nothing to check: the chooser opens.
  EXPECT_TRUE(ParseInstallerArguments({}).Valid());
}

// The text after the first word is returned with its quotes intact and its leading blanks dropped,
// and the quoted program path may hold spaces. A program with nothing after it, even with trailing
// blanks, gives an empty string.
TEST(InstallerCommandLine, ArgumentsAfterProgramAreTheRestAsWritten) {
  EXPECT_EQ(ArgumentsAfterProgram("\"C:\\a b\\Lumset.exe\"  /S /program=\"x y\""),
            "/S /program=\"x y\"");
  EXPECT_EQ(ArgumentsAfterProgram("Lumset.exe"), "");
  EXPECT_EQ(ArgumentsAfterProgram("Lumset.exe   "), "");
  EXPECT_EQ(ArgumentsAfterProgram("  Lumset.exe /?"), "/?");
}

}  // namespace

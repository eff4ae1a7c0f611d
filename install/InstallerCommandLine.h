// Lumset.exe's command line, for installs and uninstalls without a person at
// the dialog. Pure text work, no Windows header: a command line string or an
// argument vector in, the values or what is wrong with them out.
//
//   Lumset.exe /S /program=PATH /project=PATH [/shortcuts=LIST] [/log=FILE]
//   Lumset.exe /S /uninstall /program=PATH /project=PATH [/log=FILE]
//   Lumset.exe /?
//
// Switches start with "/" or "-", their names ignore case, and a value
// follows "=": /name=value or /name="value with spaces". Double quotes group
// text and are removed wherever they stand; a backslash is an ordinary
// character (so /program="C:\Corvane\" keeps its last backslash, and a GBK
// character whose second byte is 0x5C cannot end a quoted value).
#pragma once

#include <string>
#include <vector>

struct InstallerCommandLine {
  bool silent = false;      // /S: no window, no message box
  bool uninstall = false;   // /uninstall
  bool help = false;        // /? (also /h, /help)
  std::string programPath;  // /program=
  std::string projectPath;  // /project=
  std::string logPath;      // /log=; empty: the default place
  // /shortcuts=desktop,startmenu,startup or none; all three when not given,
  // as the dialog starts.
  bool desktopShortcut = true;
  bool startMenuShortcut = true;
  bool startupShortcut = true;
};

struct ParsedInstallerCommandLine {
  InstallerCommandLine values;  // filled as far as the arguments allow
  std::string error;            // empty when the command line is valid
  bool Valid() const { return error.empty(); }
};

// Splits a command line into arguments at spaces and tabs outside double
// quotes, removing the quotes.
std::vector<std::string> SplitCommandLine(const std::string& commandLine);

// The arguments after the program's name. Every argument is read even after
// an error, so that /S and /log are known for reporting it. Unless /? is
// given, both paths are required: with /S or without it (the programs list's
// uninstall command runs without /S and shows the messages).
ParsedInstallerCommandLine ParseInstallerArguments(const std::vector<std::string>& arguments);

// The whole command line as the system gives it, program name first.
ParsedInstallerCommandLine ParseInstallerCommandLine(const std::string& commandLine);

// Reads a shortcut list, "desktop,startmenu,startup" (any of them, in any
// order, ignoring case) or "none", into the three flags; false with error.
bool ParseShortcutList(const std::string& list, InstallerCommandLine& values, std::string& error);

// The text after the program's name, as it stands (the arguments for another
// copy of the program).
std::string ArgumentsAfterProgram(const std::string& commandLine);

// The usage text shown for /? and after an invalid command line.
extern const char kInstallerUsageText[];

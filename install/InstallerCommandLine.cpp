/*
 * Turns the installer's command line into InstallerCommandLine values or the first error found.
 * ParseInstallerCommandLine splits the text with SplitCommandLine, drops the program name and
 * hands the rest to ParseInstallerArguments. That function matches each switch against kSwitches,
 * checks its value and any repeat, and stores it; /shortcuts= values go through ParseShortcutList.
 * ArgumentsAfterProgram instead keeps the raw text after the program name, for passing on
 * unchanged.
 */
#include "install/InstallerCommandLine.h"

const char kInstallerUsageText[] =
    "Lumset.exe                      opens the installer's dialogs\n"
    "Lumset.exe /S /program=PATH /project=PATH [/shortcuts=LIST] [/log=FILE]\n"
    "                                installs Lumvex.lvp without a window\n"
    "Lumset.exe /S /uninstall /program=PATH /project=PATH [/log=FILE]\n"
    "                                removes that installation without a window\n"
    "\n"
    "/S          silent: no window and no message box; every message goes to the log\n"
    "/program=   where the runtime's own files go (the dialog's program path)\n"
    "/project=   where its project goes (the dialog's project path)\n"
    "/shortcuts= desktop,startmenu,startup (default: all three) or none\n"
    "/uninstall  the uninstall instead of the install\n"
    "/log=       the log file (default: Lumset.log beside the package; for an\n"
    "            uninstall, in the temporary folder)\n"
    "/?          this text\n"
    "\n"
    "The package is Lumvex.lvp in the current directory, else beside Lumset.exe.\n"
    "Exit codes: 0 success, 1603 failed, 1638 Corvane already installed,\n"
    "1639 invalid command line.";

namespace {

// Only A to Z are folded, so bytes of GBK or other multibyte characters stay as they are.
char LowerAscii(char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; }

std::string LowerAscii(const std::string& text) {
  std::string lower = text;
  for (char& c : lower) c = LowerAscii(c);
  return lower;
}

}  // namespace

bool ParseShortcutList(const std::string& list, InstallerCommandLine& values, std::string& error) {
  bool desktop = false, startMenu = false, startup = false;
  const std::string lower = LowerAscii(list);
  // The flags start false, so "none" clears all three; repeats such as "desktop,desktop" are
  // accepted.
  if (lower != "none") {
    size_t start = 0;
    while (true) {
      const size_t comma = lower.find(',', start);
      // With no further comma the rest of the text is taken; an empty name, from "desktop," or
      // ",startup", falls to the error below.
      const std::string name =
          lower.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
      if (name == "desktop")
        desktop = true;
      else if (name == "startmenu")
        startMenu = true;
      else if (name == "startup")
        startup = true;
      else {
        error =
            "/shortcuts= takes desktop, startmenu, startup (separated by commas) or none, not \"" +
            list + "\"";
        return false;
      }
      if (comma == std::string::npos) break;
      start = comma + 1;
    }
  }
  // The flags are set only after the whole list has parsed, so a bad list leaves the earlier flags
  // as they were.
  values.desktopShortcut = desktop;
  values.startMenuShortcut = startMenu;
  values.startupShortcut = startup;
  return true;
}

namespace {

enum class Switch { kSilent, kUninstall, kHelp, kProgram, kProject, kShortcuts, kLog, kUnknown };

struct SwitchName {
  const char* name;
  Switch which;
  bool takesValue;
};

const SwitchName kSwitches[] = {
    {"s", Switch::kSilent, false},       {"uninstall", Switch::kUninstall, false},
    {"?", Switch::kHelp, false},         {"h", Switch::kHelp, false},
    {"help", Switch::kHelp, false},      {"program", Switch::kProgram, true},
    {"project", Switch::kProject, true}, {"shortcuts", Switch::kShortcuts, true},
    {"log", Switch::kLog, true},
};

}  // namespace

std::vector<std::string> SplitCommandLine(const std::string& commandLine) {
  std::vector<std::string> arguments;
  std::string current;
  bool inArgument = false, quoted = false;
  for (char c : commandLine) {
    // A quote only toggles grouping and is dropped, but it still starts an argument: "" on its own
    // gives an empty argument, and /program="C:\A B" gives /program=C:\A B.
    if (c == '"') {
      quoted = !quoted;
      inArgument = true;
    } else if ((c == ' ' || c == '\t') && !quoted) {
      if (inArgument) arguments.push_back(current);
      current.clear();
      inArgument = false;
    } else {
      current += c;
      inArgument = true;
    }
  }
  if (inArgument) arguments.push_back(current);
  return arguments;
}

ParsedInstallerCommandLine ParseInstallerArguments(const std::vector<std::string>& arguments) {
  ParsedInstallerCommandLine parsed;
  InstallerCommandLine& values = parsed.values;
  std::vector<Switch> seen;
  // Only the first error is kept; parsing goes on, so a later /S or /log= is still stored for
  // reporting it.
  auto fail = [&parsed](const std::string& error) {
    if (parsed.error.empty()) parsed.error = error;
  };
  for (const std::string& argument : arguments) {
    if (argument.size() < 2 || (argument[0] != '/' && argument[0] != '-')) {
      fail("\"" + argument + "\" is not a switch (switches start with / or -)");
      continue;
    }
    const size_t equals = argument.find('=');
    // The name runs from after the leading / or - up to =, e.g. "-Program=C:\A" gives name
    // "program" and value "C:\A"; "/=x" gives an empty name, which is unknown.
    const std::string name = LowerAscii(
        argument.substr(1, equals == std::string::npos ? std::string::npos : equals - 1));
    const bool hasValue = equals != std::string::npos;
    const std::string value = hasValue ? argument.substr(equals + 1) : std::string();
    const SwitchName* known = nullptr;
    for (const SwitchName& s : kSwitches)
      if (name == s.name) known = &s;
    if (!known) {
      fail("unknown switch \"" + argument + "\"");
      continue;
    }
    // /program= with nothing after = counts as missing, as does /program alone.
    if (known->takesValue && (!hasValue || value.empty())) {
      fail(argument.substr(0, equals) + " needs a value: " + argument.substr(0, equals) + "=VALUE");
      continue;
    }
    if (!known->takesValue && hasValue) {
      fail(argument.substr(0, equals) + " takes no value");
      continue;
    }
    bool repeated = false;
    // Repeats of /S, /uninstall and the help names only set a flag again; /h and /? share kHelp,
    // so both may appear together.
    for (Switch s : seen) repeated = repeated || s == known->which;
    seen.push_back(known->which);
    if (repeated && known->which != Switch::kHelp && known->which != Switch::kSilent &&
        known->which != Switch::kUninstall) {
      fail(argument.substr(0, equals) + " is given more than once");
      continue;
    }
    switch (known->which) {
      case Switch::kSilent:
        values.silent = true;
        break;
      case Switch::kUninstall:
        values.uninstall = true;
        break;
      case Switch::kHelp:
        values.help = true;
        break;
      case Switch::kProgram:
        values.programPath = value;
        break;
      case Switch::kProject:
        values.projectPath = value;
        break;
      case Switch::kLog:
        values.logPath = value;
        break;
      case Switch::kShortcuts: {
        std::string error;
        if (!ParseShortcutList(value, values, error)) fail(error);
        break;
      }
      case Switch::kUnknown:
        break;
    }
  }
  // With no arguments at all the dialog runs, so no paths are required; an error already kept is
  // not replaced.
  if (parsed.error.empty() && !values.help && !arguments.empty()) {
    if (values.programPath.empty() || values.projectPath.empty())
      fail("both /program=PATH and /project=PATH are needed");
  }
  return parsed;
}

ParsedInstallerCommandLine ParseInstallerCommandLine(const std::string& commandLine) {
  std::vector<std::string> arguments = SplitCommandLine(commandLine);
  // An empty line gives no arguments, which then parse as a valid dialog run.
  if (!arguments.empty()) arguments.erase(arguments.begin());
  return ParseInstallerArguments(arguments);
}

std::string ArgumentsAfterProgram(const std::string& commandLine) {
  size_t i = 0;
  while (i < commandLine.size() && (commandLine[i] == ' ' || commandLine[i] == '\t')) ++i;
  bool quoted = false;
  for (; i < commandLine.size(); ++i) {
    const char c = commandLine[i];
    // Quotes let the program name hold spaces, e.g. "C:\My Dir\a.exe"  /S gives "/S"; blanks after
    // the name are skipped too.
    if (c == '"') quoted = !quoted;
    if ((c == ' ' || c == '\t') && !quoted) break;
  }
  while (i < commandLine.size() && (commandLine[i] == ' ' || commandLine[i] == '\t')) ++i;
  return commandLine.substr(i);
}

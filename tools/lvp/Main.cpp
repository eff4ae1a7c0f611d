// lvp: list, verify, extract, pack, install and uninstall run packages from
// the command line.
#include <windows.h>

#include <cstdio>
#include <exception>
#include <string>

#include "tools/lvp/Commands.h"
#include "win/Console.h"
#include "win/Errors.h"

namespace {

// Prefixes the first synopsis with "usage: " and indents the others by seven spaces to align under
// it. Two commands A and B give "usage: A\n       B\n".
std::string Synopses() {
  std::string text;
  const char* lead = "usage: ";
  for (const Command& command : Commands()) {
    text += std::string(lead) + command.synopsis + "\n";
    lead = "       ";
  }
  return text;
}

std::string ProgramHelp() {
  return Synopses() +
         "       lvp help COMMAND | lvp COMMAND --help | lvp --version\n"
         "\n"
         "  list       a row per entry of a package\n"
         "  verify     checks every record and the checksum file beside the package\n"
         "  extract    restores every entry below two roots, without the installer's actions\n"
         "  pack       packs this engineering machine as the packager does\n"
         "  install    installs a package as Lumset.exe does, without a window\n"
         "  uninstall  removes an installation as Lumset.exe does, without a window\n"
         "\n"
         "Paths are Windows paths. Exit codes: 0 success, 1 failure, 2 usage error;\n"
         "install and uninstall: 0, 1603 failed, 1638 Corvane installed, 1639 usage error.\n";
}

// Per-command help: the command's synopsis, a blank line, then its description.
std::string CommandHelp(const Command& command) {
  return std::string("usage: ") + command.synopsis + "\n\n" + command.description;
}

// Writes the problem, then the synopsis of the given command (or of every command), then a hint to
// stderr. Returns that command's own usageExitCode, so a command can use a usage code other than
// kExitUsage; with no command it returns kExitUsage.
int UsageProblem(const Command* command, const std::string& problem) {
  ErrorLine("lvp: " + problem);
  WriteText(stderr, command ? std::string("usage: ") + command->synopsis + "\n" : Synopses());
  WriteText(stderr, std::string("Try \"lvp help") +
                        (command ? std::string(" ") + command->name : "") + "\" for more.\n");
  return command ? command->usageExitCode : kExitUsage;
}

// The product version of this program's version resource, "1.0.0.0".
std::string ProgramVersion() {
  // Reads the fixed version info of lvp's own executable and joins the product version's four
  // 16-bit parts with dots. When there is no resource or a query fails, it falls back to
  // LUMVEX_VERSION.
  char path[MAX_PATH + 1] = {};
  GetModuleFileNameA(nullptr, path, MAX_PATH);
  DWORD ignored = 0;
  const DWORD size = GetFileVersionInfoSizeA(path, &ignored);
  if (size > 0) {
    std::string block(size, '\0');
    VS_FIXEDFILEINFO* info = nullptr;
    UINT length = 0;
    if (GetFileVersionInfoA(path, 0, size, block.data()) &&
        VerQueryValueA(block.data(), "\\", reinterpret_cast<void**>(&info), &length) && info) {
      return std::to_string(HIWORD(info->dwProductVersionMS)) + "." +
             std::to_string(LOWORD(info->dwProductVersionMS)) + "." +
             std::to_string(HIWORD(info->dwProductVersionLS)) + "." +
             std::to_string(LOWORD(info->dwProductVersionLS));
    }
  }
  return LUMVEX_VERSION;
}

// Dispatch order: help switches and --version count only as the first argument; "help" takes an
// optional command name. Otherwise the command is looked up and the rest is parsed against its
// options. No arguments at all is a usage problem.
int Run(int argc, char** argv) {
  if (argc < 2) return UsageProblem(nullptr, "no command given");
  const std::string name = argv[1];
  if (IsHelpSwitch(name)) {
    WriteText(stdout, ProgramHelp());
    return kExitSuccess;
  }
  if (name == "--version") {
    OutputLine("lvp " + ProgramVersion());
    return kExitSuccess;
  }
  if (name == "help") {
    if (argc < 3) {
      WriteText(stdout, ProgramHelp());
      return kExitSuccess;
    }
    const Command* command = FindCommand(argv[2]);
    if (!command) return UsageProblem(nullptr, "no command \"" + std::string(argv[2]) + "\"");
    WriteText(stdout, CommandHelp(*command));
    return kExitSuccess;
  }
  const Command* command = FindCommand(name);
  if (!command) return UsageProblem(nullptr, "unknown command \"" + name + "\"");

  ParsedArguments args;
  const std::string problem =
      ParseArguments(Arguments(argv + 2, argv + argc), command->options, args);
  if (!problem.empty()) return UsageProblem(command, problem);
  // Help is honoured only after parsing succeeds, so an unknown option next to --help still
  // reports the problem.
  if (args.help) {
    WriteText(stdout, CommandHelp(*command));
    return kExitSuccess;
  }
  // Only a UsageError becomes a usage problem here. File, archive and command errors pass on to
  // main.
  try {
    return command->run(args);
  } catch (const UsageError& e) {
    return UsageProblem(command, e.what());
  }
}

}  // namespace

// Turns each of the four caught exception types into a single "lvp: " line on stderr and
// kExitFailure. Any other exception type is not caught here.
int main(int argc, char** argv) {
  try {
    return Run(argc, argv);
  } catch (const FileError& e) {
    ErrorLine("lvp: " + e.StandardText());
  } catch (const ArchiveError& e) {
    ErrorLine("lvp: " + e.StandardText());
  } catch (const CommandError& e) {
    ErrorLine(std::string("lvp: ") + e.what());
  } catch (const std::bad_alloc&) {
    ErrorLine("lvp: out of memory");
  }
  return kExitFailure;
}

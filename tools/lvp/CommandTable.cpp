/*
 * Holds lvp's table of commands and the lookups used on it. Commands() builds the table once as a
 * function-local static, so every caller gets references into the same vector. FindCommand
 * searches that vector by name, and SingleOperand takes the one operand a command accepts from the
 * parsed arguments, throwing UsageError otherwise. Each entry pairs a name, a synopsis and help
 * text with its option specs and the function that runs it.
 */
#include <cstring>

#include "install/InstallReport.h"
#include "tools/lvp/Commands.h"

const std::vector<Command>& Commands() {
  // Built once on the first call, so the pointers FindCommand returns stay valid for the rest of
  // the program. In each option pair the second member is true for options written with a value
  // (--program-root DIR, --add FILE) and false for plain switches such as --json. Only install and
  // uninstall set the last member, usageExitCode, to kExitBadCommandLine; the other commands keep
  // the default kExitUsage, 2.
  static const std::vector<Command> commands = {
      {"list",
       "lvp list PACKAGE [--json]",
       "  A row per entry: size, stored length, stored form, modification time (UTC),\n"
       "  attributes, logical directory and file name, command line. Restores nothing.\n"
       "  --json   UTF-8 JSON with a format version, epoch seconds and ISO 8601 times\n",
       {{"--json", false}},
       RunList},
      {"verify",
       "lvp verify PACKAGE [--json]",
       "  Reads every record and inflates every entry without writing any file, and\n"
       "  checks PACKAGE.sha256 beside the package when there is one. Names the first\n"
       "  damaged record.\n"
       "  --json   the result as UTF-8 JSON\n",
       {{"--json", false}},
       RunVerify},
      {"extract",
       "lvp extract PACKAGE --program-root DIR --project-root DIR [--system-dirs] [--json]",
       "  Restores every entry as the installer does, without running any command,\n"
       "  driver or service step. Entries for the Windows or system directory are\n"
       "  written below DIR\\windows of the program root unless --system-dirs is given.\n"
       "  --system-dirs   write them into this machine's Windows directory\n"
       "  --json          the outcome of every entry as UTF-8 JSON\n",
       {{"--program-root", true},
        {"--project-root", true},
        {"--system-dirs", false},
        {"--json", false}},
       RunExtract},
      {"pack",
       "lvp pack OUTDIR [--add FILE[=COMMAND]]... [--add-dir DIR]... [--threads N]",
       "  Packs this engineering machine as the packager does: the list file\n"
       "  CVPacket.prj of the current directory, the project, its drivers, and the\n"
       "  files and directories added here; writes OUTDIR\\Lumvex.lvp and copies\n"
       "  Lumset.exe from beside lvp.exe.\n"
       "  --threads N   files compressed at once (default: one per processor); the\n"
       "                package is the same byte for byte whatever N is\n",
       {{"--add", true}, {"--add-dir", true}, {"--threads", true}},
       RunPack},
      {"install",
       "lvp install [PACKAGE] --program-root DIR --project-root DIR [--shortcuts LIST] [--log "
       "FILE]",
       "  Installs the package as Lumset.exe does, every step of it: service programs\n"
       "  stopped, entries restored, command lines, kernel drivers, service programs,\n"
       "  profile keys, shortcuts; then copies Lumset.exe from beside lvp.exe into the\n"
       "  program root and writes the programs list's entry. PACKAGE is a file named\n"
       "  Lumvex.lvp (default: the one in the current directory). Prints the log's\n"
       "  lines on stdout.\n"
       "  --shortcuts LIST   desktop,startmenu,startup (default: all three) or none\n"
       "  --log FILE         the log's lines also into FILE (UTF-8, appended)\n"
       "  Exit codes: 0 installed, 1603 failed, 1638 Corvane is installed by its own\n"
       "  setup (nothing done), 1639 invalid command line.\n",
       {{"--program-root", true}, {"--project-root", true}, {"--shortcuts", true}, {"--log", true}},
       RunInstall,
       kExitBadCommandLine},
      {"uninstall",
       "lvp uninstall --program-root DIR --project-root DIR [--log FILE]",
       "  Removes an installation as Lumset.exe's uninstall does: service programs,\n"
       "  both directory trees, the host's class key, the shortcuts, and the programs\n"
       "  list's entry for DIR. Prints the log's lines on stdout.\n"
       "  --log FILE   the log's lines also into FILE (UTF-8, appended)\n"
       "  Exit codes: 0 removed, 1603 refused or a step failed, 1639 invalid command line.\n",
       {{"--program-root", true}, {"--project-root", true}, {"--log", true}},
       RunUninstall,
       kExitBadCommandLine},
  };
  return commands;
}

// A linear search over the few entries. std::string's == compares the text case-sensitively, so
// "List" finds nothing and gives nullptr.
const Command* FindCommand(const std::string& name) {
  for (const Command& command : Commands())
    if (name == command.name) return &command;
  return nullptr;
}

// Checks in order for none, more than one, then an empty first operand, so for "a" "b" the error
// is about more than one. The argument what completes the message: "package file" gives "no
// package file given".
std::string SingleOperand(const ParsedArguments& args, const char* what) {
  if (args.operands.empty()) throw UsageError(std::string("no ") + what + " given");
  if (args.operands.size() > 1) throw UsageError(std::string("more than one ") + what + " given");
  if (args.operands[0].empty()) throw UsageError(std::string("an empty ") + what + " given");
  return args.operands[0];
}

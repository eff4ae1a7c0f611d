#include <cstring>

#include "tools/lvp/Commands.h"

const std::vector<Command>& Commands() {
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
  };
  return commands;
}

const Command* FindCommand(const std::string& name) {
  for (const Command& command : Commands())
    if (name == command.name) return &command;
  return nullptr;
}

std::string SingleOperand(const ParsedArguments& args, const char* what) {
  if (args.operands.empty()) throw UsageError(std::string("no ") + what + " given");
  if (args.operands.size() > 1) throw UsageError(std::string("more than one ") + what + " given");
  if (args.operands[0].empty()) throw UsageError(std::string("an empty ") + what + " given");
  return args.operands[0];
}

// lvp: list, verify, extract and pack run packages from the command line.
#include <windows.h>

#include <cstdio>
#include <cstring>
#include <exception>
#include <string>

#include "tools/lvp/Commands.h"
#include "win/Console.h"
#include "win/Errors.h"

namespace {

const char kUsage[] =
    "usage: lvp list PACKAGE [--json]\n"
    "       lvp verify PACKAGE\n"
    "       lvp extract PACKAGE --program-root DIR --project-root DIR\n"
    "       lvp pack OUTDIR [--add FILE[=COMMAND]]... [--add-dir DIR]...\n"
    "\n"
    "  list     a row per entry: file name, logical directory, size, stored length,\n"
    "           stored form, modification time (UTC), attributes, command line\n"
    "  verify   reads every record and inflates every entry in memory; writes nothing\n"
    "  extract  restores every entry below the two roots as the installer does,\n"
    "           without running any command, driver or service step\n"
    "  pack     packs this engineering machine as the packager does: the list file\n"
    "           CVPacket.prj of the current directory, the project, its drivers,\n"
    "           and the files and directories added here; writes OUTDIR\\Lumvex.lvp\n"
    "           and copies Lumset.exe from beside lvp.exe\n"
    "\n"
    "Paths are Windows paths. Exit codes: 0 success, 1 failure, 2 usage error.\n";

}  // namespace

int Usage(const std::string& problem) {
  if (!problem.empty()) ErrorLine("lvp: " + problem);
  std::fputs(kUsage, stderr);
  return kExitUsage;
}

int main(int argc, char** argv) {
  if (argc < 2) return Usage("no command given");
  const std::string command = argv[1];
  Arguments args(argv + 2, argv + argc);
  try {
    if (command == "list") return RunList(args);
    if (command == "verify") return RunVerify(args);
    if (command == "extract") return RunExtract(args);
    if (command == "pack") return RunPack(args);
    if (command == "--help" || command == "-h" || command == "help") {
      std::fputs(kUsage, stdout);
      return kExitSuccess;
    }
    return Usage("unknown command \"" + command + "\"");
  } catch (const FileError& e) {
    ErrorLine("lvp: " + e.StandardText());
  } catch (const ArchiveError& e) {
    ErrorLine("lvp: " + e.StandardText());
  } catch (const std::bad_alloc&) {
    ErrorLine("lvp: out of memory");
  }
  return kExitFailure;
}

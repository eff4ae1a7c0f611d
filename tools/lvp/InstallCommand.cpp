// lvp install and lvp uninstall: the installer's unattended runs from the
// command line, with the log's lines on stdout and the installer's exit
// codes (0, 1603, 1638, and 1639 for a bad command line).
#include <windows.h>
#include <objbase.h>

#include <string>

#include "host/HostNames.h"
#include "install/InstallReport.h"
#include "install/SilentInstall.h"
#include "package/FileSystem.h"
#include "tools/lvp/Commands.h"
#include "win/AnsiText.h"
#include "win/Console.h"

namespace {

class ComScope {
 public:
  ComScope() { CoInitialize(nullptr); }
  ~ComScope() { CoUninitialize(); }
};

InstallerCommandLine ValuesFrom(const ParsedArguments& args) {
  InstallerCommandLine values;
  values.silent = true;
  values.programPath = args.Value("--program-root");
  values.projectPath = args.Value("--project-root");
  values.logPath = args.Value("--log");
  if (values.programPath.empty() || values.projectPath.empty())
    throw UsageError("both --program-root DIR and --project-root DIR are needed");
  if (args.Has("--shortcuts")) {
    std::string error;
    if (!ParseShortcutList(args.Value("--shortcuts"), values, error)) throw UsageError(error);
  }
  return values;
}

// Every line on stdout, and in the --log file when one is given.
bool OpenLog(InstallLog& log, const InstallerCommandLine& values) {
  log.SetEcho([](const std::string& line) { OutputLine(line); });
  if (values.logPath.empty()) return true;
  if (log.Open(values.logPath)) return true;
  ErrorLine("lvp: the log file " + values.logPath + " cannot be created");
  return false;
}

std::string ProgramDirectory() {
  char path[MAX_PATH] = {};
  GetModuleFileNameA(nullptr, path, MAX_PATH);
  return DirectoryPart(path);
}

}  // namespace

int RunInstall(const ParsedArguments& args) {
  InstallerCommandLine values = ValuesFrom(args);
  if (args.operands.size() > 1) throw UsageError("more than one package file given");
  if (!args.operands.empty()) {
    // The installer reads the package by its one name, in its directory.
    const std::string& package = args.operands[0];
    if (!EqualsIgnoringAsciiCase(NamePart(package), host::kPackageFileName) &&
        !EqualsIgnoringAsciiCase(package, host::kPackageFileName))
      throw UsageError(std::string("the package file must be named ") + host::kPackageFileName);
    std::string directory = DirectoryPart(package);
    if (!directory.empty() && directory.back() == ':') directory += '\\';
    if (!directory.empty() && !SetCurrentDirectoryA(directory.c_str()))
      throw UsageError("no directory " + directory);
  }
  ComScope com;
  InstallLog log;
  if (!OpenLog(log, values)) return kExitFailed;
  // The installer beside lvp.exe, as lvp pack finds it, is the one the
  // programs list's entry names.
  std::string installer = ProgramDirectory() + "\\" + host::kInstallerProgram;
  if (GetFileAttributesA(installer.c_str()) == INVALID_FILE_ATTRIBUTES) installer.clear();
  return RunUnattendedInstall(values, installer, log);
}

int RunUninstall(const ParsedArguments& args) {
  const InstallerCommandLine values = ValuesFrom(args);
  if (!args.operands.empty()) throw UsageError("uninstall takes no operand");
  ComScope com;
  InstallLog log;
  if (!OpenLog(log, values)) return kExitFailed;
  return RunUnattendedUninstall(values, log);
}

// The commands of lvp. Each gets its parsed command line and returns the exit
// code: 0 success, 1 failure, 2 usage error; install and uninstall give the
// installer's codes instead (0, 1603, 1638, and 1639 for a usage error). A command reports a usage
// error by throwing UsageError and a failure that is not a file or archive error by throwing
// CommandError; main prints either with the command's synopsis or the program's name.
#pragma once

#include <stdexcept>
#include <string>
#include <vector>

#include "tools/lvp/Options.h"

constexpr int kExitSuccess = 0;
constexpr int kExitFailure = 1;
constexpr int kExitUsage = 2;

class UsageError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class CommandError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct Command {
  const char* name;
  const char* synopsis;     // one line per form
  const char* description;  // what it does and what its options mean
  std::vector<OptionSpec> options;
  int (*run)(const ParsedArguments& args);
  int usageExitCode = kExitUsage;
};

const std::vector<Command>& Commands();
const Command* FindCommand(const std::string& name);

int RunList(const ParsedArguments& args);
int RunVerify(const ParsedArguments& args);
int RunExtract(const ParsedArguments& args);
int RunPack(const ParsedArguments& args);
int RunInstall(const ParsedArguments& args);
int RunUninstall(const ParsedArguments& args);

// The one operand a command takes, or UsageError naming what is missing.
std::string SingleOperand(const ParsedArguments& args, const char* what);

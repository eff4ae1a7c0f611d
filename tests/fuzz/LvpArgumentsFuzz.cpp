// Feeds arbitrary command lines to lvp's argument parser with the options of
// each command: the input is split at NUL bytes into arguments, the first
// naming the command. A parse either names what is wrong or gives only
// options the command knows, each with a value exactly when it takes one.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "tools/lvp/Commands.h"

// The command table names the commands' functions; parsing never runs them.
int RunList(const ParsedArguments&) { return kExitSuccess; }
int RunVerify(const ParsedArguments&) { return kExitSuccess; }
int RunExtract(const ParsedArguments&) { return kExitSuccess; }
int RunPack(const ParsedArguments&) { return kExitSuccess; }
int RunInstall(const ParsedArguments&) { return kExitSuccess; }
int RunUninstall(const ParsedArguments&) { return kExitSuccess; }

namespace {

void Check(const Arguments& args, const std::vector<OptionSpec>& specs) {
  ParsedArguments parsed;
  const std::string problem = ParseArguments(args, specs, parsed);
  if (!problem.empty()) return;
  if (parsed.operands.size() + parsed.options.size() > args.size()) std::abort();
  for (const auto& option : parsed.options) {
    const OptionSpec* spec = nullptr;
    for (const OptionSpec& s : specs)
      if (option.first == s.name) spec = &s;
    if (!spec || !parsed.Has(option.first)) std::abort();
    if (!spec->takesValue && !option.second.empty()) std::abort();
    if (parsed.Values(option.first).empty()) std::abort();
    if (parsed.Value(option.first) != parsed.Values(option.first).back()) std::abort();
  }
  try {
    if (SingleOperand(parsed, "package") != parsed.operands.at(0)) std::abort();
  } catch (const UsageError&) {
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Arguments args;
  std::string arg;
  for (size_t i = 0; i < size; ++i) {
    if (data[i] == 0) {
      args.push_back(arg);
      arg.clear();
    } else {
      arg += char(data[i]);
    }
  }
  args.push_back(arg);
  const Command* command = FindCommand(args[0]);
  const Arguments rest(args.begin() + 1, args.end());
  if (command) {
    Check(rest, command->options);
  } else {
    for (const Command& c : Commands()) Check(rest, c.options);
  }
  return 0;
}

// lvp's command line, parsed one way for every command: options as
// "--name value" or "--name=value", "--" before operands that start with a
// dash, and "-h", "--help" or "/?" asking for the command's help. Pure text
// work, no Windows header.
#pragma once

#include <string>
#include <utility>
#include <vector>

using Arguments = std::vector<std::string>;

struct OptionSpec {
  const char* name;  // "--program-root"
  bool takesValue;
};

struct ParsedArguments {
  bool help = false;
  std::vector<std::string> operands;
  std::vector<std::pair<std::string, std::string>> options;  // in the order given

  bool Has(const std::string& name) const;
  // The last value given for name, or empty.
  std::string Value(const std::string& name) const;
  std::vector<std::string> Values(const std::string& name) const;
};

// Fills parsed from args by the options in specs. Returns what is wrong with
// the command line (an unknown option, a missing value), or empty.
std::string ParseArguments(const Arguments& args, const std::vector<OptionSpec>& specs,
                           ParsedArguments& parsed);

// True for "-h", "--help" and "/?".
bool IsHelpSwitch(const std::string& arg);

/*
 * Parses command lines against a per-command list of option specs. ParsedArguments keeps options
 * as name/value pairs in the order given, so repeated options accumulate. Has, Value and Values
 * each scan that list linearly: Value keeps the last match, and Values returns every match in
 * order.
 */
#include "tools/lvp/Options.h"

bool ParsedArguments::Has(const std::string& name) const {
  for (const auto& option : options)
    if (option.first == name) return true;
  return false;
}

std::string ParsedArguments::Value(const std::string& name) const {
  std::string value;
  for (const auto& option : options)
    if (option.first == name) value = option.second;
  return value;
}

std::vector<std::string> ParsedArguments::Values(const std::string& name) const {
  std::vector<std::string> values;
  for (const auto& option : options)
    if (option.first == name) values.push_back(option.second);
  return values;
}

bool IsHelpSwitch(const std::string& arg) { return arg == "-h" || arg == "--help" || arg == "/?"; }

std::string ParseArguments(const Arguments& args, const std::vector<OptionSpec>& specs,
                           ParsedArguments& parsed) {
  // Resets parsed so that nothing from an earlier call survives.
  parsed = ParsedArguments();
  bool operandsOnly = false;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    // A lone "-" and anything not starting with a dash is an operand. "/?" asks for help unless it
    // comes after "--".
    if (operandsOnly || arg.size() < 2 || arg[0] != '-') {
      if (!operandsOnly && arg == "/?") {
        parsed.help = true;
        continue;
      }
      parsed.operands.push_back(arg);
      continue;
    }
    if (arg == "--") {
      operandsOnly = true;
      continue;
    }
    if (IsHelpSwitch(arg)) {
      parsed.help = true;
      continue;
    }
    // The option name is the text before the first '='. Names must match exactly, and if two specs
    // share a name the later one is used.
    const size_t equals = arg.find('=');
    const std::string name = arg.substr(0, equals);
    const OptionSpec* spec = nullptr;
    for (const OptionSpec& s : specs)
      if (name == s.name) spec = &s;
    if (!spec) return "unknown option \"" + name + "\"";
    if (!spec->takesValue) {
      // A switch given a value, such as "--json=1", is an error.
      if (equals != std::string::npos) return name + " takes no value";
      parsed.options.emplace_back(name, std::string());
      continue;
    }
    if (equals != std::string::npos) {
      parsed.options.emplace_back(name, arg.substr(equals + 1));
    } else if (i + 1 < args.size()) {
      parsed.options.emplace_back(name, args[++i]);
    } else {
      return name + " needs a value";
    }
  }
  return {};
}

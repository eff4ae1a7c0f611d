// The commands of lvp. Each takes the arguments after its name and returns
// the exit code: 0 success, 1 failure, 2 usage error.
#pragma once

#include <string>
#include <vector>

using Arguments = std::vector<std::string>;

constexpr int kExitSuccess = 0;
constexpr int kExitFailure = 1;
constexpr int kExitUsage = 2;

int RunList(const Arguments& args);
int RunVerify(const Arguments& args);
int RunExtract(const Arguments& args);
int RunPack(const Arguments& args);

// Prints the usage text to stderr and returns kExitUsage.
int Usage(const std::string& problem);

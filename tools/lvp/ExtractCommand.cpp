// lvp extract: restores a package as the installer's loading does, without
// any of the installer's actions afterwards.
#include <string>

#include "package/Package.h"
#include "tools/lvp/Commands.h"
#include "tools/lvp/JsonText.h"
#include "tools/lvp/PackageFile.h"
#include "win/AnsiText.h"
#include "win/Console.h"
#include "win/MessageBox.h"

namespace {

// A prefix test that ignores the case of ASCII letters. A head longer than text gives false before
// substr is reached.
bool StartsWith(const std::string& text, const std::string& head) {
  return text.size() >= head.size() && EqualsIgnoringAsciiCase(text.substr(0, head.size()), head);
}

// Builds one JSON object per entry, carrying its index in the package. An empty reason becomes
// JSON null rather than an empty string.
std::string OutcomeJson(size_t index, const PackageEntry& entry, const EntryOutcome& outcome) {
  return "{\"index\":" + std::to_string(index) + ",\"fileName\":" + JsonString(entry.fileName) +
         ",\"logicalDirectory\":" + JsonString(entry.logicalDirectory) + ",\"outcome\":\"" +
         EntryResultName(outcome.result) + "\"" + ",\"target\":" + JsonString(outcome.path) +
         ",\"size\":" + std::to_string(outcome.size) + ",\"reason\":" +
         (outcome.reason.empty() ? std::string("null") : JsonString(outcome.reason)) + "}";
}

}  // namespace

int RunExtract(const ParsedArguments& args) {
  const std::string path = SingleOperand(args, "package file");
  const std::string programRoot = args.Value("--program-root");
  const std::string projectRoot = args.Value("--project-root");
  // Both roots are set on the package before loading, and an empty value is refused just like an
  // absent option.
  if (programRoot.empty() || projectRoot.empty())
    throw UsageError("extract needs --program-root DIR and --project-root DIR");
  const bool json = args.Has("--json");

  // scoped installs sink for the rest of this function, so messages raised while the package loads
  // go to it.
  StderrMessageSink sink;
  ScopedMessageSink scoped(&sink);
  File file;
  OpenPackageForReading(file, path);
  Package package;
  package.programRoot = programRoot;
  package.projectRoot = projectRoot;
  // A look inside a package, not an install: this machine's Windows
  // directory is written only when asked for.
  const std::string systemStandIn = programRoot + "\\windows";
  if (!args.Has("--system-dirs")) package.windowsRoot = systemStandIn;
  LoadPackage(file, package);

  const int total = int(package.entries.size());
  const int restored = CountDone(package.outcomes);
  int systemEntries = 0;
  std::string entries;
  // Stops at the shorter of entries and outcomes, pairing each entry with the outcome at the same
  // index.
  for (size_t i = 0; i < package.entries.size() && i < package.outcomes.size(); ++i) {
    const PackageEntry& entry = *package.entries[i];
    const EntryOutcome& outcome = package.outcomes[i];
    if (!args.Has("--system-dirs") && StartsWith(entry.realDirectory, systemStandIn))
      ++systemEntries;
    // A comma goes before every object except the first, which builds the array body for the
    // document printed after the loop.
    if (json) entries += std::string(i ? "," : "") + OutcomeJson(i, entry, outcome);
    if (!outcome.Done())
      ErrorLine("lvp: " + std::string(EntryResultName(outcome.result)) + ": " +
                DescribeOutcome(outcome));
  }
  if (systemEntries > 0)
    ErrorLine("lvp: note: " + std::to_string(systemEntries) +
              " entries for the Windows or system directory were written below " + systemStandIn +
              " (--system-dirs writes them to this machine's Windows directory)");
  if (json) {
    PrintJson("{\"formatVersion\":" + std::to_string(kJsonFormatVersion) +
              ",\"package\":" + JsonString(path) + ",\"programRoot\":" + JsonString(programRoot) +
              ",\"projectRoot\":" + JsonString(projectRoot) +
              ",\"count\":" + std::to_string(total) + ",\"restored\":" + std::to_string(restored) +
              ",\"entries\":[" + entries + "]}");
  } else {
    OutputLine("restored " + std::to_string(restored) + " of " + std::to_string(total) +
               " entries below " + programRoot + " and " + projectRoot);
  }
  // Succeeds only when every entry was restored, so a package with no entries succeeds as 0 of 0.
  return restored == total ? kExitSuccess : kExitFailure;
}

// lvp pack OUTDIR [--add FILE[=COMMAND]]... [--add-dir DIR]... [--threads N]
// Packs this engineering machine headless, as the packager dialog does: it
// collects the list the dialog collects when it opens, adds the files and
// directories given here as the extra files dialog would, and runs the same
// generation routine. Messages go to stderr; a console also shows progress.
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "host/HostNames.h"
#include "package/FileSystem.h"
#include "package/Package.h"
#include "packaging/CollectPackageList.h"
#include "packaging/ExtraItems.h"
#include "packaging/Generation.h"
#include "packaging/PackageList.h"
#include "tools/lvp/Commands.h"
#include "win/Console.h"
#include "win/MessageBox.h"
#include "win/Progress.h"

namespace {

// One line on the console: the percentage and the file being written. It
// finishes its line before any message is printed.
class ConsoleProgress : public ProgressTarget {
 public:
  ConsoleProgress() : enabled_(IsConsole(stderr)) {}
  ~ConsoleProgress() override { EndLine(); }

  void SetRange(int lower, int upper) override {
    lower_ = lower & 0xFFFF;
    upper_ = upper & 0xFFFF;
    finished_ = false;
  }
  void SetPos(int position) override {
    position_ = position;
    // A bar goes back to 0 once the package is written; the line stays at
    // 100% instead.
    if (finished_) return;
    Draw();
    finished_ = position >= upper_;
  }
  int GetPos() override { return position_; }
  void SetCurrentFile(const char* path) override {
    file_ = path ? path : "";
    if (!finished_) Draw();
  }

  void EndLine() {
    if (!drawn_) return;
    WriteText(stderr, "\n");
    std::fflush(stderr);
    drawn_ = false;
    lastLength_ = 0;
  }

 private:
  void Draw() {
    if (!enabled_) return;
    const int span = upper_ - lower_;
    int percent = span > 0 ? (position_ - lower_) * 100 / span : 100;
    percent = percent < 0 ? 0 : percent > 100 ? 100 : percent;
    char head[16];
    std::snprintf(head, sizeof head, "\r%3d%% ", percent);
    std::string line = head + file_;
    // Blank out the rest of a longer line drawn before.
    const size_t length = line.size();
    if (length < lastLength_) line.append(lastLength_ - length, ' ');
    lastLength_ = length;
    WriteText(stderr, line);
    std::fflush(stderr);
    drawn_ = true;
  }

  bool enabled_;
  bool drawn_ = false;
  bool finished_ = false;
  int lower_ = 0, upper_ = 0, position_ = 0;
  std::string file_;
  size_t lastLength_ = 0;
};

// Prints messages on stderr, after ending the progress line.
class PackMessageSink : public MessageSink {
 public:
  explicit PackMessageSink(ConsoleProgress& progress) : progress_(progress) {}
  void Show(const ShownMessage& message) override {
    progress_.EndLine();
    stderr_.Show(message);
  }

 private:
  ConsoleProgress& progress_;
  StderrMessageSink stderr_;
};

struct Extra {
  bool directory;
  std::string path;
  std::string commandLine;
};

std::string ProgramDirectoryOfLvp() {
  char path[MAX_PATH + 1] = {};
  GetModuleFileNameA(nullptr, path, MAX_PATH);
  return DirectoryPart(path);
}

}  // namespace

int RunPack(const ParsedArguments& args) {
  const std::string outputPath = SingleOperand(args, "output directory");
  int threads = 0;
  if (args.Has("--threads")) {
    const std::string value = args.Value("--threads");
    char* end = nullptr;
    const long n = std::strtol(value.c_str(), &end, 10);
    if (value.empty() || *end != '\0' || n < 1 || n > 64)
      throw UsageError("--threads needs a number from 1 to 64, not \"" + value + "\"");
    threads = int(n);
  }
  // The extras in the order given, files and directories mixed.
  std::vector<Extra> extras;
  for (const auto& option : args.options) {
    if (option.first == "--add-dir") {
      extras.push_back({true, option.second, {}});
    } else if (option.first == "--add") {
      // FILE=COMMAND: the file's path ends at the first '=' (a path with
      // '=' in it cannot be added here).
      const std::string& value = option.second;
      const size_t equals = value.find('=');
      extras.push_back({false, value.substr(0, equals),
                        equals == std::string::npos ? std::string() : value.substr(equals + 1)});
    }
  }

  ConsoleProgress progress;
  PackMessageSink sink(progress);
  ScopedMessageSink scoped(&sink);

  PackageList list;
  const bool listLoaded = CollectPackageList(list);

  // The items of one run of the extra files dialog, in the order given.
  PackageListItems added;
  for (const Extra& extra : extras) {
    if (!extra.directory) {
      if (MakeFileItem(added, extra.path, extra.commandLine) != AddFileResult::kAdded)
        return kExitFailure;
      continue;
    }
    std::string failed;
    if (ListDirectoryItems(added, extra.path, 1, &failed) != ListDirectoryResult::kListed) {
      ErrorLine("lvp: cannot list the directory \"" + failed + "\"");
      return kExitFailure;
    }
  }
  for (auto& item : added) list.AddItem(std::move(item));

  const std::string installer = ProgramDirectoryOfLvp() + "\\" + host::kInstallerProgram;
  Package package;
  package.SetThreads(threads);
  const ULONGLONG started = GetTickCount64();
  const GenerateResult result =
      GeneratePackage(outputPath, listLoaded, list, package, &progress, installer);
  if (result != GenerateResult::kSucceeded) return kExitFailure;
  progress.EndLine();
  int64_t inFiles = 0, stored = 0;
  for (const auto& entry : package.entries) {
    inFiles += entry->status.size;
    stored += entry->storedLength;
  }
  char seconds[32];
  std::snprintf(seconds, sizeof seconds, "%.1f", double(GetTickCount64() - started) / 1000.0);
  OutputLine("packed " + outputPath + "\\" + host::kPackageFileName + ": " +
             std::to_string(package.entries.size()) + " entries, " + std::to_string(inFiles) +
             " bytes in files, " + std::to_string(stored) + " bytes stored, " + seconds + " s");
  // The packager says nothing of a missing installer; a command line may.
  if (!FileExists(installer))
    ErrorLine("lvp: note: no " + std::string(host::kInstallerProgram) + " beside lvp.exe, so " +
              outputPath + " holds no installer");
  return kExitSuccess;
}

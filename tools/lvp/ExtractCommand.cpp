// lvp extract: restores a package as the installer's loading does, without
// any of the installer's actions afterwards.
#include <string>

#include "package/Package.h"
#include "tools/lvp/Commands.h"
#include "tools/lvp/PackageFile.h"
#include "win/Console.h"
#include "win/MessageBox.h"

namespace {

// Prints each message and counts them: every message of the loading is a
// file that was not restored.
class CountingSink : public StderrMessageSink {
 public:
  void Show(const ShownMessage& message) override {
    StderrMessageSink::Show(message);
    ++count;
  }
  int count = 0;
};

}  // namespace

int RunExtract(const Arguments& args) {
  std::string path, programRoot, projectRoot;
  bool haveProgram = false, haveProject = false;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    if (a == "--program-root" || a == "--project-root") {
      if (i + 1 >= args.size()) return Usage(a + " needs a directory");
      (a == "--program-root" ? programRoot : projectRoot) = args[++i];
      (a == "--program-root" ? haveProgram : haveProject) = true;
    } else if (!a.empty() && a[0] == '-') {
      return Usage("unknown option \"" + a + "\"");
    } else if (path.empty()) {
      path = a;
    } else {
      return Usage("more than one package given");
    }
  }
  if (path.empty()) return Usage("extract needs a package file");
  if (!haveProgram || !haveProject || programRoot.empty() || projectRoot.empty())
    return Usage("extract needs --program-root DIR and --project-root DIR");

  CountingSink sink;
  ScopedMessageSink scoped(&sink);
  File file;
  OpenPackageForReading(file, path);
  Package package;
  package.programRoot = programRoot;
  package.projectRoot = projectRoot;
  LoadPackage(file, package);

  int total = int(package.entries.size());
  OutputLine("restored " + std::to_string(total - sink.count) + " of " + std::to_string(total) +
             " entries below " + programRoot + " and " + projectRoot);
  return sink.count == 0 ? kExitSuccess : kExitFailure;
}

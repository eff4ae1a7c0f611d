#include "package/PathMapping.h"

#include "win/AnsiText.h"

namespace {

const char kCorvane[] = "corvane";
const char kProject[] = "project";
const char kSystem32[] = "system32";
const char kWindows[] = "windows";

// Cut at the last backslash, character by character.
std::string Before(const std::string& path) {
  size_t last = AnsiFindLast(path, '\\');
  return last == kNotFound ? std::string() : path.substr(0, last);
}

enum class Root { kNone, kCorvane, kProject, kSystem32, kWindows };

// A logical directory names its root as its whole first component:
// "corvane\\driver", "project", "windows\\fonts". A keyword inside a name
// ("corvane_backup", "windows.globalization.dll") or further down the path is
// an ordinary name, and a full path never starts with a keyword.
struct LeadingRoot {
  Root root = Root::kNone;
  std::string rest;  // what follows the root: empty, or "\\" and names
};

LeadingRoot FindLeadingRoot(const std::string& text) {
  const size_t separator = AnsiFind(text, "\\");
  const std::string first = text.substr(0, separator);
  LeadingRoot found;
  if (first == kCorvane)
    found.root = Root::kCorvane;
  else if (first == kProject)
    found.root = Root::kProject;
  else if (first == kSystem32)
    found.root = Root::kSystem32;
  else if (first == kWindows)
    found.root = Root::kWindows;
  if (found.root != Root::kNone && separator != kNotFound) found.rest = text.substr(separator);
  return found;
}

MappedPaths Capture(const std::string& text, int depth, const MappingRoots& roots) {
  MappedPaths m{std::string(), text};
  const LeadingRoot leading = FindLeadingRoot(text);
  switch (leading.root) {
    case Root::kCorvane:
      m.realDirectory = roots.programRoot + leading.rest;
      break;
    case Root::kProject:
      // The project root ends in a backslash; the text's own one is dropped.
      if (leading.rest.empty())
        m.realDirectory = roots.projectRoot.empty()
                              ? std::string()
                              : roots.projectRoot.substr(0, roots.projectRoot.size() - 1);
      else
        m.realDirectory = roots.projectRoot + leading.rest.substr(1);
      break;
    case Root::kSystem32:
      m.realDirectory = roots.systemDirectory;
      if (text != kSystem32) m.realDirectory += "\\drivers";
      break;
    case Root::kWindows:
      m.realDirectory = roots.windowsDirectory;
      break;
    case Root::kNone: {
      // The full path of a file added by hand: keep up to depth trailing
      // names of its directory below "corvane". The drive never becomes a
      // name.
      m.realDirectory = Before(text);
      if (depth <= 0) {
        m.logicalDirectory = kCorvane;
        break;
      }
      std::string remaining = m.realDirectory;
      std::string names;
      for (int i = 0; i < depth; ++i) {
        size_t last = AnsiFindLast(remaining, '\\');
        if (last == kNotFound) break;
        std::string name = remaining.substr(last + 1);
        names = names.empty() ? name : name + "\\" + names;
        remaining.erase(last);
      }
      m.logicalDirectory = std::string(kCorvane) + "\\" + names;
      break;
    }
  }
  return m;
}

MappedPaths Install(const std::string& text, const MappingRoots& roots) {
  MappedPaths m{std::string(), text};
  const LeadingRoot leading = FindLeadingRoot(text);
  switch (leading.root) {
    case Root::kCorvane:
    case Root::kSystem32:
      m.realDirectory = roots.programRoot + leading.rest;
      break;
    case Root::kProject:
      m.realDirectory = roots.projectRoot + leading.rest;
      break;
    case Root::kWindows:
      m.realDirectory = roots.windowsDirectory;
      break;
    case Root::kNone:
      m.realDirectory = roots.programRoot + "\\" + text;
      break;
  }
  return m;
}

bool IsDotsOnly(const std::string& name) {
  // Windows drops trailing dots and spaces from a path's parts, so ". ." and
  // "..." climb as ".." does.
  size_t dots = 0;
  for (char c : name) {
    if (c == '.')
      ++dots;
    else if (c != ' ')
      return false;
  }
  return dots >= 2;
}

}  // namespace

MappedPaths MapLogicalDirectory(const std::string& logicalDirectory, MapMode mode, int depth,
                                const MappingRoots& roots) {
  return mode == MapMode::kCapture ? Capture(logicalDirectory, depth, roots)
                                   : Install(logicalDirectory, roots);
}

bool IsPlainFileName(const std::string& fileName) {
  if (fileName.empty() || fileName == "." || IsDotsOnly(fileName)) return false;
  return !AnsiContains(fileName, "\\") && !AnsiContains(fileName, "/") &&
         !AnsiContains(fileName, ":");
}

bool ClimbsOutOfRoot(const std::string& logicalDirectory) {
  std::string part;
  auto check = [&part]() { return IsDotsOnly(part); };
  for (size_t i = 0; i < logicalDirectory.size();) {
    size_t n = AnsiCharLength(logicalDirectory, i);
    char c = logicalDirectory[i];
    if (n == 1 && (c == '\\' || c == '/')) {
      if (check()) return true;
      part.clear();
    } else {
      part.append(logicalDirectory, i, n);
    }
    i += n;
  }
  return check();
}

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

MappedPaths Capture(const std::string& text, int depth, const MappingRoots& roots) {
  MappedPaths m{std::string(), text};
  if (AnsiContains(text, kCorvane)) {
    m.realDirectory = AnsiReplaceAll(text, kCorvane, roots.programRoot);
  } else if (AnsiContains(text, kProject)) {
    if (text == kProject) {
      m.realDirectory = roots.projectRoot.empty()
                            ? std::string()
                            : roots.projectRoot.substr(0, roots.projectRoot.size() - 1);
    } else {
      m.realDirectory = AnsiReplaceAll(text, std::string(kProject) + "\\", roots.projectRoot);
    }
  } else if (AnsiContains(text, kSystem32)) {
    m.realDirectory = roots.systemDirectory;
    if (text != kSystem32) m.realDirectory += "\\drivers";
  } else if (AnsiContains(text, kWindows)) {
    m.realDirectory = roots.windowsDirectory;
  } else {
    // The full path of a file added by hand: keep up to depth trailing names
    // of its directory below "corvane". The drive never becomes a name.
    m.realDirectory = Before(text);
    if (depth <= 0) {
      m.logicalDirectory = kCorvane;
    } else {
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
    }
  }
  return m;
}

MappedPaths Install(const std::string& text, const MappingRoots& roots) {
  MappedPaths m{std::string(), text};
  if (AnsiContains(text, kCorvane))
    m.realDirectory = AnsiReplaceAll(text, kCorvane, roots.programRoot);
  else if (AnsiContains(text, kProject))
    m.realDirectory = AnsiReplaceAll(text, kProject, roots.projectRoot);
  else if (AnsiContains(text, kSystem32))
    m.realDirectory = AnsiReplaceAll(text, kSystem32, roots.programRoot);
  else if (AnsiContains(text, kWindows))
    m.realDirectory = roots.windowsDirectory;
  else
    m.realDirectory = roots.programRoot + "\\" + text;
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

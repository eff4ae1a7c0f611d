// The mapping between a logical directory ("corvane", "project", "system32" or
// "windows", optionally followed by sub-directory names) and a real directory.
// The root is the whole first component of the text, matched with case; a
// text that starts otherwise is the full path of a file added by hand
// (capture) or a place below the program root (install).
// Pure text work: the caller supplies the roots of the machine at hand.
#pragma once

#include <string>

enum class MapMode {
  kCapture,  // packaging machine: where the file lies now
  kInstall,  // target machine: where the file is to be written
};

struct MappingRoots {
  // Capture: the host's program root (no trailing backslash) and project
  // root (with one). Install: the two target roots, used as typed.
  std::string programRoot;
  std::string projectRoot;
  std::string systemDirectory;  // capture only
  std::string windowsDirectory;
};

struct MappedPaths {
  std::string realDirectory;
  std::string logicalDirectory;  // rewritten in capture mode for a full path
};

MappedPaths MapLogicalDirectory(const std::string& logicalDirectory, MapMode mode, int depth,
                                const MappingRoots& roots);

// A record from a package names a place on the target machine: its file name
// must be a plain name and its logical directory must not climb out of the
// root it names.
bool IsPlainFileName(const std::string& fileName);
bool ClimbsOutOfRoot(const std::string& logicalDirectory);

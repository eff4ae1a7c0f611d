// Installing a run package on the target machine, independent of the dialog
// that gathers the values: the dialog validates the two paths (at most 256
// characters each) and calls InstallPackage from its OK handler.
#pragma once

#include <string>

#include "install/InstallReport.h"
#include "win/Progress.h"

class Package;

// What the install dialog's controls hold.
struct InstallValues {
  std::string programPath;  // where the host runtime's own files go
  std::string projectPath;  // where its project goes
  bool desktopShortcut = true;
  bool startMenuShortcut = true;
  bool startupShortcut = true;
};

// The viewer path must fit in 260 bytes with its NUL: program paths longer
// than this get no shortcuts.
constexpr size_t kMaxProgramPathForShortcuts = 246;

// Shown before the completion message when the shortcuts were skipped.
extern const char kShortcutsSkippedText[];

// The program path followed by "\\Panelrun.exe", the target of the shortcuts.
std::string ViewerPath(const std::string& programPath);

// The project name held in bytes 20 to 107 of "ProjTable.dat" in directory
// (which ends in a backslash), up to its first NUL; empty when the file is
// missing, cannot be opened or cannot be read.
std::string ReadProjectName(const std::string& directory);

// Installs "Lumvex.lvp" from the current directory below the two paths:
// refuses with message 110 when the host runtime is installed here, 113
// without a package file, 114 when it does not open, and with the checksum
// messages of PackageCheck.h when the package does not match the checksum
// file beside it (before anything is changed); otherwise stops the
// earlier service programs, restores every entry (progress 0 … 2n), runs the
// post-install actions, writes the profile keys, creates the ticked
// shortcuts and shows message 104. The dialog closes after each of these
// outcomes; the report says which it was, what happened to each entry and
// how many steps failed. An error raised while the package is read
// (ArchiveError, FileError) is passed on, and the dialog stays open. The
// process's current directory is the same afterwards.
InstallReport InstallPackage(Package& package, const InstallValues& values,
                             ProgressTarget* progress);

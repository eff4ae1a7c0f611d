// Removing an installation from the two paths the user typed: the service
// programs, both directory trees, the host's class key and the shortcuts.
#pragma once

#include <string>

#include "install/InstallReport.h"
#include "win/Progress.h"

class Package;

extern const char kUninstallDoneText[];
extern const char kUninstallEmptyPathText[];
extern const char kUninstallProtectedPathText[];  // %s: the path as typed

// Why a typed path must not be deleted as a whole tree: it is empty, a drive
// root (or share root), the Windows or system directory, or a directory that
// holds one of them. Paths are compared as the tree walk would reach them:
// "C:" and "C:\Windows\.." are the drive root.
bool IsProtectedDirectory(const std::string& path);

// Refuses, with a message and without changing anything, when either path is
// protected (the report says refused). Otherwise: progress range 0 … 5 at 0,
// unregisters the service programs under programPath, deletes programPath
// (position 2), the host class key and projectPath (position 5), and, when
// the program path leaves room for the viewer path, the three shortcuts and
// the completion message. The report counts the steps that failed.
UninstallReport UninstallPackage(Package& package, const std::string& programPath,
                                 const std::string& projectPath, ProgressTarget* progress);

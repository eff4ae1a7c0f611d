// What the installer does once every file of a package has been restored:
// registers the ATL library, runs each entry's command line or installs it
// as a kernel driver, and registers the host's service programs. The progress
// bar continues from where loading left it and ends full.
#pragma once

#include <string>

class Package;
class PackageEntry;

// Returns the number of steps that failed: commands that did not start,
// driver and service program steps (each also logged, see InstallLog.h).
int RunPostInstallActions(const Package& package);

// Runs the entry's command line in its real directory, hidden, without
// waiting. Nothing for an empty command or an entry that was not placed.
// False when the command could not be started.
bool RunEntryCommand(const PackageEntry& entry);

// Starts commandLine hidden, without waiting, and logs it with WinExec's
// result; false when it did not start.
bool StartLogged(const std::string& commandLine, const std::string& directory);

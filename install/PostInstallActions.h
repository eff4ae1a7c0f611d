// What the installer does once every file of a package has been restored:
// registers the ATL library, runs each entry's command line or installs it
// as a kernel driver, and registers the host's service programs. The progress
// bar continues from where loading left it and ends full.
#pragma once

#include <string>

class Package;
class PackageEntry;

void RunPostInstallActions(const Package& package);

// Runs the entry's command line in its real directory, hidden, without
// waiting. Nothing for an empty command or an entry that was not placed.
void RunEntryCommand(const PackageEntry& entry);

// Checks of a target machine on which the package of the sample engineering
// machine (scripts/sample-machine.sh, packed by lvp pack with the test driver
// added by hand) has been installed, whichever way: the same machine state
// is expected from the dialog and from an unattended install. The prepare
// step keeps the engineering machine's trees in C:\Source.
#pragma once

#include <string>
#include <vector>

#include "package/PackageRecord.h"

namespace install_test {

constexpr char kSampleSource[] = "C:\\Source";

// The records of a package: names, places and command lines, no data.
std::vector<PackageRecord> ReadRecords(const std::string& path);

// Every file below directory, by its path relative to it.
std::vector<std::string> FilesBelow(const std::string& directory, const std::string& prefix = "");

// The file each record was installed to: below the two paths, or in the
// drivers directory for a place that names system32.
std::string InstalledPathOf(const PackageRecord& record, const std::string& programPath,
                            const std::string& projectPath);

// Every entry as it lay on the engineering machine (bytes, write time,
// read-only and hidden); the number of entries compared.
int ExpectEntriesAsOnSource(const std::vector<PackageRecord>& records,
                            const std::string& programPath, const std::string& projectPath);

// The profile keys, the AppID, both service programs' services (automatic,
// from their new place), the kernel driver and the COM driver libraries.
void ExpectRuntimeRegistered(const std::string& programPath, const std::string& projectPath);

}  // namespace install_test

// The installer's check of the package against the checksum file beside it,
// made after the package is opened and before any service is stopped or any
// file written.
#pragma once

#include <string>

class File;

// Shown when the package's SHA-256 is not the one its checksum file gives;
// the texts name the package and the checksum file.
std::string ChecksumMismatchText(const std::string& packagePath, const std::string& checksumPath);
// Shown when the checksum file beside the package cannot be used.
std::string ChecksumUnusableText(const std::string& checksumPath, const std::string& problem);

// True when the package may be installed: it matches its checksum file, or
// has none (a package from an older packager). Otherwise shows the message
// and gives false; nothing has been changed. A read error of the package
// raises FileError.
bool PackageChecksumAllowsInstall(File& package);

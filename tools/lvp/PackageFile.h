// Opening a package file named on the command line.
#pragma once

#include <string>

#include "win/File.h"

// Opens path for reading, others may read too. Throws CommandError for a
// directory ("is a directory") or a file that does not open ("cannot be
// read: <the system's reason>").
void OpenPackageForReading(File& file, const std::string& path);

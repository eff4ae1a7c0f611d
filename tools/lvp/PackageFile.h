// Opening a package file named on the command line.
#pragma once

#include <string>

#include "win/File.h"

// Opens path for reading, others may read too; throws FileError naming it.
void OpenPackageForReading(File& file, const std::string& path);

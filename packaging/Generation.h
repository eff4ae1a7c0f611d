// What "生成" does once the output directory is known: the checks, the
// package file, the installer copy and every message of the packager. The
// packager dialog and "lvp pack" both call GeneratePackage.
#pragma once

#include <string>

#include "win/Progress.h"

class Package;
class PackageList;

enum class GenerateResult {
  kSucceeded,  // message 103 shown; the package and the installer are in place
  kFailed,     // a message has said why; the dialog closes
};

// Writes outputPath + "\\Lumvex.lvp" from list into package, with its
// checksum file "Lumvex.lvp.sha256", and copies the installer at
// installerPath to outputPath + "\\Lumset.exe". Each is moved into place only
// when complete: after a failure or an error the previous files stay as they
// were. progress may be null. File and archive errors (a full disk) are
// raised, not caught.
GenerateResult GeneratePackage(const std::string& outputPath, bool listLoaded, PackageList& list,
                               Package& package, ProgressTarget* progress,
                               const std::string& installerPath);

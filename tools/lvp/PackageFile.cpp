/*
 * Opens a package file named on the command line. A directory, or a file the system cannot open,
 * becomes a CommandError quoting the path.
 */
#include "tools/lvp/PackageFile.h"

#include <windows.h>

#include "tools/lvp/Commands.h"
#include "win/SystemError.h"

void OpenPackageForReading(File& file, const std::string& path) {
  const DWORD attributes = GetFileAttributesA(path.c_str());
  // A path whose attributes cannot be read falls through to Open, which reports the system's
  // reason.
  if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY))
    throw CommandError("\"" + path + "\" is a directory, not a package file");
  FileError error(FileError::kGeneric, path);
  if (!file.Open(path, File::modeRead | File::shareDenyWrite, &error))
    throw CommandError("\"" + path + "\" cannot be read: " + ReasonOf(error));
}

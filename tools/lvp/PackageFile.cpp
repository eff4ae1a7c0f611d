#include "tools/lvp/PackageFile.h"

void OpenPackageForReading(File& file, const std::string& path) {
  file.OpenOrThrow(path, File::modeRead | File::shareDenyWrite);
}

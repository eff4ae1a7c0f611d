// ReadProjectName (InstallSequence.h): opens the project index in the
// project path and reads the name from it.
#include <windows.h>
#include <shlwapi.h>

#include "host/HostNames.h"
#include "install/InstallSequence.h"
#include "install/ProjectIndex.h"
#include "win/File.h"

std::string ReadProjectName(const std::string& directory) {
  const std::string path = directory + host::kProjectIndexFile;
  if (!PathFileExistsA(path.c_str())) return {};
  File file;
  if (!file.Open(path, File::modeRead | File::shareDenyWrite)) return {};
  try {
    file.Seek(0, File::begin);
    return ReadProjectIndexName(file);
  } catch (const FileError&) {
    return {};
  }
}

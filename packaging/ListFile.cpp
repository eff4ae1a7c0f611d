// Opening the package list file and loading the list from it.
#include "packaging/PackageList.h"
#include "win/File.h"
#include "win/MessageBox.h"
#include "win/StringTable.h"

bool PackageList::LoadListFile(const std::string& fileName) {
  File file;
  if (!file.Open(fileName, File::modeRead | File::shareDenyWrite)) {
    AppMessageBox(FormatText(kIdsListLoadFailed, fileName));
    return false;
  }
  Archive archive(file, Archive::kLoad, Archive::kDefaultBufferSize);
  Load(archive);
  archive.Close();
  file.Close();
  return true;
}

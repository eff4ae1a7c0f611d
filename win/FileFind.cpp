/*
 * Fills found through the find-first and find-next calls, one entry per match, and closes the
 * search once no next entry comes.
 */
#include "win/FileFind.h"

#include <windows.h>

bool FindFiles(const std::string& pattern, std::vector<FoundFile>& found) {
  found.clear();
  WIN32_FIND_DATAA data;
  HANDLE find = FindFirstFileA(pattern.c_str(), &data);
  if (find == INVALID_HANDLE_VALUE) return false;
  do {
    found.push_back(FoundFile{data.cFileName, data.dwFileAttributes});
  } while (FindNextFileA(find, &data));
  FindClose(find);
  return true;
}

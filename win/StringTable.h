// The programs' string table: texts by number, in the ANSI code page.
#pragma once

#include <string>

enum StringId : unsigned {
  kIdsAbout = 101,
  kIdsFolder = 102,
  kIdsPackageDone = 103,
  kIdsInstallDone = 104,
  kIdsHostNotInstalled = 105,
  kIdsGenerateFailed = 106,
  kIdsNotFound = 107,
  kIdsListLoadFailed = 108,
  kIdsAlreadyAdded = 109,
  kIdsHostInstalled = 110,
  kIdsEnterFileName = 111,
  kIdsSelectRow = 112,
  kIdsNoPackageFile = 113,
  kIdsOpenFailed = 114,
  kIdsChooseOutput = 115,
};

// The text of a number; empty for a number the table does not hold.
std::string LoadText(unsigned id);
// The text with each %s replaced by argument, the way printf would.
std::string FormatText(unsigned id, const std::string& argument);
// printf-style formatting of a fixed text with one string.
std::string FormatString(const std::string& format, const std::string& argument);

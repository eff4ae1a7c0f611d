// The items of files added by hand, made the same way by the extra files
// dialog and by "lvp pack --add/--add-dir": a single file keeps its full path
// as its directory with depth 0; the files below a chosen directory keep
// their full paths with their nesting level as depth.
#pragma once

#include <string>

#include "packaging/PackageList.h"

enum class AddFileResult {
  kAdded,
  kEmptyName,     // message 111 shown
  kNotFound,      // message 107 shown: missing, or a directory
  kAlreadyAdded,  // message 109 shown: same name and path (ASCII case ignored) in items
};

// "添加文件": checks fileText, shows the message of a refusal, else appends
// an item (name after the last "\\", fileText as directory, commandLine,
// depth 0) to items.
AddFileResult MakeFileItem(PackageListItems& items, const std::string& fileText,
                           const std::string& commandLine);

enum class ListDirectoryResult {
  kListed,
  kCannotList,          // the directory itself could not be listed: nothing added
  kSubdirectoryFailed,  // a directory below could not be listed: what came before stays
};

// "添加目录": appends an item for every file below directoryPath, depth
// nestingLevel for the files directly in it and one more per level below.
// Junctions and symbolic links are not followed. failedDirectory, when given,
// receives the directory that could not be listed.
ListDirectoryResult ListDirectoryItems(PackageListItems& items, const std::string& directoryPath,
                                       int nestingLevel, std::string* failedDirectory = nullptr);

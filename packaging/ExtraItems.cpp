/*
 * Builds package list items for files added by hand. MakeFileItem checks one typed path, shows the
 * message for each refusal, and appends one item. ListDirectoryItems walks a directory tree depth
 * first, appending one item per file in the order found, and reports failure only through its
 * result and failedDirectory, with no message. Both only append to items and never remove.
 */
#include "packaging/ExtraItems.h"

#include "package/FileSystem.h"
#include "win/AnsiText.h"
#include "win/FileFind.h"
#include "win/MessageBox.h"
#include "win/StringTable.h"

AddFileResult MakeFileItem(PackageListItems& items, const std::string& fileText,
                           const std::string& commandLine) {
  if (fileText.empty()) {
    AppMessageBox(LoadText(kIdsEnterFileName));
    return AddFileResult::kEmptyName;
  }
  if (!FileExists(fileText)) {
    AppMessageBox(FormatText(kIdsNotFound, fileText));
    return AddFileResult::kNotFound;
  }
  const std::string name = NamePart(fileText);
  for (const auto& item : items) {
    // A duplicate needs both the name and the full path to match; the same name in another
    // directory is added.
    if (EqualsIgnoringAsciiCase(item->fileName, name) &&
        EqualsIgnoringAsciiCase(item->directory, fileText)) {
      AppMessageBox(FormatText(kIdsAlreadyAdded, name));
      return AddFileResult::kAlreadyAdded;
    }
  }
  auto item = std::make_unique<PackageListItem>();
  item->fileName = name;
  item->directory = fileText;
  item->commandLine = commandLine;
  items.push_back(std::move(item));
  return AddFileResult::kAdded;
}

ListDirectoryResult ListDirectoryItems(PackageListItems& items, const std::string& directoryPath,
                                       int nestingLevel, std::string* failedDirectory) {
  std::vector<FoundFile> found;
  // directoryPath is taken without a trailing separator: the pattern and each child path add one.
  if (!FindFiles(directoryPath + "\\*.*", found)) {
    if (failedDirectory) *failedDirectory = directoryPath;
    return ListDirectoryResult::kCannotList;
  }
  for (const FoundFile& entry : found) {
    // "." and ".." would list the same directory again or its parent.
    if (entry.IsDots()) continue;
    const std::string path = directoryPath + "\\" + entry.name;
    if (entry.IsDirectory()) {
      // A junction or link may point back up the tree: never follow one.
      if (entry.IsReparsePoint()) continue;
      // Any failure below, at whatever depth, is passed up as kSubdirectoryFailed and ends the
      // walk at every level; the items already appended stay, and failedDirectory holds the
      // deepest directory that failed.
      if (ListDirectoryItems(items, path, nestingLevel + 1, failedDirectory) !=
          ListDirectoryResult::kListed)
        return ListDirectoryResult::kSubdirectoryFailed;
    } else {
      auto item = std::make_unique<PackageListItem>();
      item->fileName = entry.name;
      item->directory = path;
      // Listing "D:\a" at level 1 gives "D:\a\x.txt" depth 1 and "D:\a\b\y.txt" depth 2.
      item->depth = nestingLevel;
      items.push_back(std::move(item));
    }
  }
  return ListDirectoryResult::kListed;
}

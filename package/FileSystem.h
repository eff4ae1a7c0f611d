// File-system helpers shared by packaging and installing. Paths are ANSI
// texts; searches in them go character by character.
#pragma once

#include <string>
#include <unordered_set>

// The path names an existing object that is not a directory. False for an
// empty or blank path and for one that ends in '/' or '\\'.
bool FileExists(const std::string& path);
// The path names an existing directory (drive roots included).
bool DirectoryExists(const std::string& path);
// Creates the directory and every missing directory above it. False for a
// drive root that does not exist and when a part of the path is a file.
bool MakeDirectoryTree(const std::string& path);
// Makes directories for many files in few calls: a directory made or found
// once is not looked at again.
class DirectoryCache {
 public:
  bool Make(const std::string& path);

 private:
  std::unordered_set<std::string> known_;
};

// The text before / after the last backslash; empty when there is none.
std::string DirectoryPart(const std::string& path);
std::string NamePart(const std::string& path);
// Deletes a directory with everything below it, passing over what cannot be
// deleted (read-only files and the directories that hold them stay). Does
// nothing for a path longer than 255 bytes.
void DeleteDirectoryTree(const std::string& path);

std::string SystemDirectory();
std::string WindowsDirectory();

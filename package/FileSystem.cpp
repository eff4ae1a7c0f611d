/*
 * Answers whether paths name files or directories, creates directory trees level by level, deletes
 * trees, and splits paths at the last backslash. The existence checks ask GetFileStatus first and
 * fall back to _access when it gives no status. MakeDirectoryTree builds on DirectoryExists and
 * CreateOneDirectory, and DirectoryCache wraps it so that a path made once is not checked again.
 */
#include "package/FileSystem.h"

#include <windows.h>
#include <io.h>

#include <cstring>
#include <vector>

#include "win/AnsiText.h"
#include "win/FileFind.h"
#include "win/FileStatus.h"

namespace {

// True when the last character is '/' or '\\'. A backslash counts only when its last occurrence is
// the final character, so "C:\a\" gives true and "C:\a" gives false.
bool EndsWithSeparator(const std::string& text) {
  if (text.empty()) return false;
  if (text.back() == '/') return true;
  size_t last = AnsiFindLast(text, '\\');
  return last != kNotFound && last == text.size() - 1;
}

bool CreateOneDirectory(const std::string& path) {
  return CreateDirectoryExA(SystemDirectory().c_str(), path.c_str(), nullptr) != FALSE;
}

}  // namespace

bool FileExists(const std::string& path) {
  std::string trimmed = TrimWhiteSpace(path);
  if (trimmed.empty() || EndsWithSeparator(trimmed)) return false;
  FileStatus status;
  if (GetFileStatus(path, status)) return (status.attribute & kAttributeDirectory) == 0;
  // Reached only when no status is given; _access with mode 0 tests existence only, so this branch
  // does not tell a file from a directory.
  return _access(path.c_str(), 0) == 0;
}

bool DirectoryExists(const std::string& path) {
  if (TrimWhiteSpace(path).empty()) return false;
  FileStatus status;
  if (GetFileStatus(path, status)) return (status.attribute & kAttributeDirectory) != 0;
  // Drive roots and paths ending in a backslash have no status of their own.
  return _access(path.c_str(), 0) == 0;
}

bool MakeDirectoryTree(const std::string& path) {
  if (DirectoryExists(path)) return true;

  std::string normal = TrimWhiteSpace(AnsiReplaceAll(path, "/", "\\"));
  while (EndsWithSeparator(normal)) normal.pop_back();
  // After the trailing separators are removed, exactly one backslash ends the path, so "C:/a/b/"
  // becomes "C:\a\b\". Three characters or fewer, such as "C:\", is a bare root and gives false.
  normal += '\\';
  if (normal.size() <= 3) return false;

  // One call is enough when only the last level is missing; otherwise the loop below walks every
  // level.
  if (CreateOneDirectory(normal)) return true;

  // Create the missing directories one level at a time, from the top.
  int separators = 0;
  for (size_t i = AnsiFind(normal, "\\"); i != kNotFound; i = AnsiFind(normal, "\\", i + 1)) {
    // The first backslash ends the drive part, so prefixes start at the second. For "C:\a\b\" the
    // tries are "C:\a\" and then "C:\a\b\".
    if (++separators < 2) continue;
    std::string prefix = normal.substr(0, i + 1);
    if (DirectoryExists(prefix)) {
      // A prefix that exists and equals the whole path, letter case aside, ends the walk with
      // success.
      if (EqualsIgnoringAsciiCase(prefix, normal)) return true;
      continue;
    }
    if (!CreateOneDirectory(prefix)) return false;
  }
  return true;
}

bool DirectoryCache::Make(const std::string& path) {
  // The key is the path exactly as given, so two spellings of one directory are each made once.
  if (known_.count(path)) return true;
  if (!MakeDirectoryTree(path)) return false;
  known_.insert(path);
  return true;
}

std::string DirectoryPart(const std::string& path) {
  size_t last = AnsiFindLast(path, '\\');
  return last == kNotFound ? std::string() : path.substr(0, last);
}

std::string NamePart(const std::string& path) {
  size_t last = AnsiFindLast(path, '\\');
  return last == kNotFound ? std::string() : path.substr(last + 1);
}

void DeleteDirectoryTree(const std::string& path) {
  if (!DirectoryExists(path)) return;
  if (path.size() > 255) return;
  std::vector<FoundFile> found;
  FindFiles(path + "\\*.*", found);
  for (const FoundFile& f : found) {
    std::string child = path + "\\" + f.name;
    if (!f.IsDirectory()) {
      DeleteFileA(child.c_str());
    } else if (!f.IsDots()) {
      // A junction or link is removed itself; what it points to is not ours.
      if (!f.IsReparsePoint()) DeleteDirectoryTree(child);
      RemoveDirectoryA(child.c_str());
    }
  }
  // The directory itself is removed last, after its contents; it stays when anything below it
  // could not be deleted.
  RemoveDirectoryA(path.c_str());
}

std::string SystemDirectory() {
  char buffer[MAX_PATH] = {};
  UINT n = GetSystemDirectoryA(buffer, MAX_PATH);
  // A return of MAX_PATH or more means the buffer was too small, and an empty text is given
  // instead; a failed call returns 0, which also gives an empty text.
  return n < MAX_PATH ? std::string(buffer, n) : std::string();
}

std::string WindowsDirectory() {
  char buffer[MAX_PATH] = {};
  UINT n = GetWindowsDirectoryA(buffer, MAX_PATH);
  return n < MAX_PATH ? std::string(buffer, n) : std::string();
}

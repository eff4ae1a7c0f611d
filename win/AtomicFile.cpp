/*
 * Implements the temporary-name scheme: a writer clears stale temporaries of the destination,
 * builds the new file under TemporaryPathFor, and MoveIntoPlace swaps it in with one replacing
 * move. TemporaryFileGuard deletes the temporary on any path that does not reach Keep. Whether a
 * temporary is stale is judged from the process id in its name.
 */
#include "win/AtomicFile.h"

#include <windows.h>

#include <cstdlib>

#include "win/AnsiText.h"
#include "win/File.h"

namespace {

const char kTemporaryInfix[] = ".tmp-";

FileError LastError(const std::string& path) {
  const DWORD code = GetLastError();
  return FileError(FileError::CauseFromOsError(code), path, code);
}

bool ProcessIsRunning(DWORD id) {
  if (id == GetCurrentProcessId()) return false;  // nothing of ours is open yet
  HANDLE process = OpenProcess(SYNCHRONIZE, FALSE, id);
  // A process that cannot be opened counts as gone, so its temporary is deleted.
  if (!process) return false;
  const bool running = WaitForSingleObject(process, 0) == WAIT_TIMEOUT;
  CloseHandle(process);
  return running;
}

}  // namespace

std::string TemporaryPathFor(const std::string& finalPath) {
  return finalPath + kTemporaryInfix + std::to_string(GetCurrentProcessId());
}

void RemoveStaleTemporaries(const std::string& finalPath) {
  // The last separator is found character by character, so a 0x5C trail byte of a double-byte name
  // is not taken for one; directory keeps its backslash.
  const size_t slash = AnsiFindLast(finalPath, '\\');
  const std::string directory = slash == kNotFound ? std::string() : finalPath.substr(0, slash + 1);
  const std::string prefix =
      (slash == kNotFound ? finalPath : finalPath.substr(slash + 1)) + kTemporaryInfix;

  WIN32_FIND_DATAA found;
  HANDLE search = FindFirstFileA((directory + prefix + "*").c_str(), &found);
  if (search == INVALID_HANDLE_VALUE) return;
  do {
    const std::string name = found.cFileName;
    if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) continue;
    // The prefix is checked again ignoring ASCII case, and the rest must be a decimal id of at
    // most 10 digits, the width of a 32-bit value, so that other files are left alone.
    if (name.size() <= prefix.size() ||
        !EqualsIgnoringAsciiCase(name.substr(0, prefix.size()), prefix))
      continue;
    const std::string id = name.substr(prefix.size());
    if (id.find_first_not_of("0123456789") != std::string::npos || id.size() > 10) continue;
    if (ProcessIsRunning(DWORD(std::strtoul(id.c_str(), nullptr, 10)))) continue;
    const std::string path = directory + name;
    // Read-only is cleared first so that the delete can succeed; a failure of either call is
    // ignored.
    SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_NORMAL);
    DeleteFileA(path.c_str());
  } while (FindNextFileA(search, &found));
  FindClose(search);
}

void MoveIntoPlace(const std::string& from, const std::string& to) {
  if (!MoveFileExA(from.c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
    throw LastError(to);
}

bool CopyFileIntoPlace(const std::string& source, const std::string& destination,
                       FileError* error) {
  RemoveStaleTemporaries(destination);
  TemporaryFileGuard temporary(TemporaryPathFor(destination));
  try {
    // FALSE lets CopyFileA overwrite a temporary already there under this process's id.
    if (!CopyFileA(source.c_str(), temporary.path().c_str(), FALSE)) throw LastError(source);
    // The copy keeps the source's attributes; a read-only one could be
    // neither flushed nor, later, deleted.
    SetFileAttributesA(temporary.path().c_str(), FILE_ATTRIBUTE_NORMAL);
    {
      File copy;
      // Opened without truncation only to flush the copied bytes to disk; the inner scope closes
      // it before the move.
      copy.OpenOrThrow(temporary.path(), File::modeWrite | File::modeCreate | File::modeNoTruncate |
                                             File::shareExclusive);
      copy.Flush();
      copy.Close();
    }
    MoveIntoPlace(temporary.path(), destination);
  } catch (const FileError& e) {
    if (error) *error = e;
    return false;
  }
  // Kept only after the move succeeded; on a FileError the guard deletes the temporary as it
  // leaves scope.
  temporary.Keep();
  return true;
}

TemporaryFileGuard::~TemporaryFileGuard() {
  if (kept_) return;
  SetFileAttributesA(path_.c_str(), FILE_ATTRIBUTE_NORMAL);
  DeleteFileA(path_.c_str());
}

// Files replaced whole: written or copied under a temporary name beside their
// final name and moved over it only once complete and on the disk, so that a
// failure or a kill never leaves a partial file under the final name. A
// temporary is the final name followed by ".tmp-" and the writing process's
// id; one that a killed process left behind is removed by the next writer.
#pragma once

#include <string>

#include "win/Errors.h"

// finalPath + ".tmp-" + the id of this process.
std::string TemporaryPathFor(const std::string& finalPath);

// Deletes the temporaries of finalPath whose process is no longer running.
void RemoveStaleTemporaries(const std::string& finalPath);

// Moves the complete file from over to, replacing to, and returns once the
// move is on the disk. Throws FileError naming to, with the system's reason.
void MoveIntoPlace(const std::string& from, const std::string& to);

// Copies source to destination through a temporary beside destination. False
// when source cannot be read or the copy cannot be made or moved (error says
// why); destination is then untouched and no temporary stays.
bool CopyFileIntoPlace(const std::string& source, const std::string& destination,
                       FileError* error = nullptr);

// Deletes its file when it goes out of scope, on success, failure or an
// exception alike, unless Keep() was called once the file was moved into
// place. Declare it before the File that writes the temporary, so that the
// file is closed first.
class TemporaryFileGuard {
 public:
  explicit TemporaryFileGuard(std::string path) : path_(std::move(path)) {}
  ~TemporaryFileGuard();
  TemporaryFileGuard(const TemporaryFileGuard&) = delete;
  TemporaryFileGuard& operator=(const TemporaryFileGuard&) = delete;

  const std::string& path() const { return path_; }
  void Keep() { kept_ = true; }

 private:
  std::string path_;
  bool kept_ = false;
};

#include "package/PackageEntry.h"

#include <new>

#include "host/HostRuntime.h"
#include "package/FileSystem.h"
#include "win/File.h"
#include "win/MessageBox.h"
#include "win/StringTable.h"

namespace {

const char kCompressError[] = "Compress file:%s Error.";
const char kUncompressError[] = "UnCompress file:%s Error.";

}  // namespace

std::string PackageEntry::FullPath() const { return realDirectory + "\\" + fileName; }

bool PackageEntry::Serialize(Archive& archive) {
  if (archive.IsStoring()) return StoreRecord(archive);
  PackageRecord record;
  ReadRecord(archive, record);
  return LoadRecord(std::move(record));
}

bool PackageEntry::StoreRecord(Archive& archive) {
  if (!Capture()) {
    AppMessageBox(FormatString(kCompressError, status.FullName()));
    return false;
  }
  WriteRecord(archive, status, storedLength, packedData.data(), fileName, commandLine,
              logicalDirectory);
  return true;
}

bool PackageEntry::LoadRecord(PackageRecord&& record) {
  status = record.status;
  storedLength = record.storedLength;
  fileName = std::move(record.fileName);
  commandLine = std::move(record.commandLine);
  logicalDirectory = std::move(record.logicalDirectory);

  // A package is outside input: a record may only name a file inside the
  // place its logical directory maps to.
  if (!IsPlainFileName(fileName) || ClimbsOutOfRoot(logicalDirectory)) {
    realDirectory.clear();
    AppMessageBox(FormatString(kUncompressError, status.FullName()));
    return false;
  }

  MapPaths(MapMode::kInstall, 0);
  if (storedLength == 0) {
    WriteTargetFile();
    return true;
  }
  packedData = std::move(record.storedData);
  if (!Restore()) {
    AppMessageBox(FormatString(kUncompressError, status.FullName()));
    return false;
  }
  return true;
}

bool PackageEntry::Capture() {
  FreeBuffers();
  storedLength = 0;
  if (!GetFileStatus(FullPath(), status)) return false;
  if (status.size > kMaxEntrySize) return false;
  if (status.size == 0) return true;
  if (!ReadSourceFile()) return false;
  storedLength = PackFileData(fileData.data(), int32_t(status.size), packedData.data());
  return true;
}

bool PackageEntry::ReadSourceFile() {
  File file;
  if (!file.Open(status.FullName(), File::modeRead | File::shareCompat)) return false;
  FreeBuffers();
  const size_t size = size_t(status.size);
  try {
    fileData.assign(size + 1, 0);
    packedData.assign(size + 1, 0);
  } catch (const std::bad_alloc&) {
    FreeBuffers();
    return false;
  }
  size_t got = file.Read(fileData.data(), size);
  file.Close();
  // A file that shrank since its status was taken would be stored with bytes
  // it no longer has.
  if (got != size) {
    FreeBuffers();
    return false;
  }
  return true;
}

bool PackageEntry::Restore() {
  if (status.size <= 0) return false;
  const size_t size = size_t(status.size);
  try {
    fileData.assign(size + 1, 0);
  } catch (const std::bad_alloc&) {
    return false;
  }
  if (!UnpackFileData(packedData.data(), storedLength, int32_t(status.size), fileData.data()))
    return false;
  return WriteTargetFile();
}

bool PackageEntry::WriteTargetFile() {
  const std::string path = FullPath();
  File file;
  if (!file.Open(path, File::modeCreate | File::modeWrite | File::shareCompat)) return false;
  if (storedLength > 0 && status.size > 0) file.Write(fileData.data(), size_t(status.size));
  file.Close();
  SetFileStatus(path, status);
  return true;
}

void PackageEntry::FreeBuffers() {
  std::vector<uint8_t>().swap(packedData);
  std::vector<uint8_t>().swap(fileData);
}

void PackageEntry::MapPaths(MapMode mode, int depth) {
  MappingRoots roots;
  if (mode == MapMode::kCapture) {
    roots.programRoot = ReadProgramRoot();
    roots.projectRoot = ReadProjectRoot();
    roots.systemDirectory = SystemDirectory();
  } else {
    roots.programRoot = targetProgramRoot;
    roots.projectRoot = targetProjectRoot;
  }
  roots.windowsDirectory = WindowsDirectory();
  MappedPaths mapped = MapLogicalDirectory(logicalDirectory, mode, depth, roots);
  realDirectory = mapped.realDirectory;
  logicalDirectory = mapped.logicalDirectory;
  MakeDirectoryTree(realDirectory);
}

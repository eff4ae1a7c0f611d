#include "package/Package.h"

#include "package/FileSystem.h"
#include "win/MessageBox.h"
#include "win/StringTable.h"

Package::Package() : header(MakeHeaderBlock()) {}

Package::~Package() { ClearEntries(); }

void Package::ClearEntries() {
  entries.clear();
  count = 0;
}

bool Package::Serialize(Archive& archive) {
  if (archive.IsStoring()) return Store(archive);
  Load(archive);
  return true;
}

bool Package::Store(Archive& archive) {
  archive.Write(header.data(), header.size());
  archive.WriteDword(uint32_t(count));
  for (int i = 0; i < count && size_t(i) < entries.size(); ++i) {
    PackageEntry& entry = *entries[size_t(i)];
    const std::string path = entry.FullPath();
    if (progress) progress->SetCurrentFile(path.c_str());
    if (!FileExists(path)) {
      AppMessageBox(FormatText(kIdsNotFound, path));
      return false;
    }
    if (!entry.Serialize(archive)) return false;
    if (progress) progress->SetPos(i);
  }
  if (progress) progress->SetPos(count);
  return true;
}

void Package::Load(Archive& archive) {
  PackageReader reader(archive);
  reader.ReadHeader();
  header = reader.header();
  count = reader.count();
  if (progress) {
    // Twice the count, computed without overflow; a window keeps 16 bits of it.
    progress->SetRange(0, count > 0 ? int(uint32_t(count) * 2u) : 0);
    progress->SetPos(0);
  }
  PackageRecord record;
  while (reader.Next(record)) {
    auto entry = std::make_unique<PackageEntry>();
    entry->targetProgramRoot = programRoot;
    entry->targetProjectRoot = projectRoot;
    if (progress) progress->SetCurrentFile(record.fileName.c_str());
    entry->LoadRecord(std::move(record));
    record = PackageRecord();
    if (progress) progress->SetPos(reader.index());
    entry->FreeBuffers();
    entries.push_back(std::move(entry));
  }
}

void LoadPackage(ByteStream& file, Package& package) {
  Archive archive(file, Archive::kLoad, Archive::kDefaultBufferSize);
  package.Serialize(archive);
  archive.Close();
}

// The list and its loading from an archive: format code only, no file system
// calls and no Windows header (the file itself is opened in ListFile.cpp).
#include "packaging/PackageList.h"

PackageList::PackageList() : header(MakeHeaderBlock()) {}

PackageList::~PackageList() {
  items.clear();
  count = 0;
}

void PackageList::AddItem(std::unique_ptr<PackageListItem> item) {
  items.push_back(std::move(item));
  count = int32_t(items.size());
}

void PackageList::Load(Archive& archive) {
  if (archive.Read(header.data(), header.size()) != header.size()) archive.ThrowEndOfFile();
  const int32_t stored = archive.ReadInt32();
  // A count the file cannot hold ends at its end: nothing is reserved for it.
  for (int32_t i = 0; i < stored; ++i) {
    auto item = std::make_unique<PackageListItem>();
    item->fileName = archive.ReadString();
    item->directory = archive.ReadString();
    item->commandLine = archive.ReadString();
    AddItem(std::move(item));
  }
}

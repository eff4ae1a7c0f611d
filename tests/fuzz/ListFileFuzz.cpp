// Feeds arbitrary bytes to the package list loader, as a list file on an
// engineering machine may hold them. Anything but a loaded list or an
// ArchiveError that names the file is a fault, and so is a list whose count
// disagrees with its items.
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "packaging/PackageList.h"
#include "win/Errors.h"
#include "win/MemoryStream.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  MemoryStream stream(std::vector<uint8_t>(data, data + size), "CVPacket.prj");
  Archive archive(stream, Archive::kLoad, 64);  // a small buffer crosses its edges often
  PackageList list;
  try {
    list.Load(archive);
  } catch (const ArchiveError& error) {
    if (error.fileName() != "CVPacket.prj") std::abort();
  }
  if (list.Count() != int32_t(list.items.size())) std::abort();
  for (const auto& item : list.items)
    if (item->depth != 0) std::abort();
  return 0;
}

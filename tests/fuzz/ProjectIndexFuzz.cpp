// Feeds arbitrary bytes to the reader of the host's project index
// "ProjTable.dat": the name comes from bytes 20 to 107 and never holds a NUL.
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "install/ProjectIndex.h"
#include "win/MemoryStream.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  MemoryStream stream(std::vector<uint8_t>(data, data + size), "ProjTable.dat");
  const std::string name = ReadProjectIndexName(stream);
  if (name.size() > kProjectRecordSize - kProjectNameOffset) std::abort();
  if (name.find('\0') != std::string::npos) std::abort();
  if (stream.Position() > int64_t(kProjectRecordSize)) std::abort();  // nothing after the record
  return 0;
}

/*
 * Reads the project name from the index's first record; a name filling the record needs no NUL.
 */
#include "install/ProjectIndex.h"

#include <cstring>

#include "win/ByteStream.h"

std::string ReadProjectIndexName(ByteStream& stream) {
  char record[kProjectRecordSize] = {};
  stream.Read(record, sizeof record);
  const char* name = record + kProjectNameOffset;
  return std::string(name, strnlen(name, kProjectRecordSize - kProjectNameOffset));
}

// The host runtime's project index "ProjTable.dat": the installer reads only
// the project name from the record at its start. ReadProjectName
// (InstallSequence.h) opens the file and reads the name with this.
#pragma once

#include <cstddef>
#include <string>

class ByteStream;

// The record at the start of the project index: 20 bytes the installer does
// not read, then the project name, NUL-terminated unless it fills the rest.
constexpr size_t kProjectRecordSize = 108;
constexpr size_t kProjectNameOffset = 20;

// The project name from the record at the stream's current position: up to
// 108 bytes are read, a shorter file leaves the rest of the record zero, and
// the name ends at its first NUL or at the end of the record. A read error
// (FileError) is passed on. Format code only: no Windows header.
std::string ReadProjectIndexName(ByteStream& stream);

// The system's own words for an error code, for messages that say why.
#pragma once

#include <string>

// "There is not enough space on the disk" for ERROR_DISK_FULL: the system's
// message in English where it has one, without the trailing full stop and
// line break; "system error N" when it has none.
std::string SystemErrorText(unsigned long code);

class FileError;
// Why a file operation failed: the system's text for its error code, or the
// standard text of the error when it carries no code.
std::string ReasonOf(const FileError& error);

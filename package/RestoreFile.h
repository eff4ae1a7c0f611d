// Writing one restored file: created (or emptied) at its target, its bytes
// given by a producer a piece at a time, its times set on the writing handle
// and its attributes after it is closed. A file that could not be written
// completely is removed. No message is shown: the outcome says what happened.
#pragma once

#include <functional>
#include <string>

#include "package/EntryOutcome.h"
#include "package/ZlibStream.h"
#include "win/FileStatus.h"

// Gives the file's bytes to the sink; false when the stored data does not
// give them.
using DataProducer = std::function<bool(const ByteSink& sink)>;

EntryOutcome WriteRestoredFile(const std::string& path, const FileStatus& status,
                               int32_t storedLength, const DataProducer& produce);

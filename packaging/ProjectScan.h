// What the project scan leaves out: history and temporary data files of the
// host runtime, known by fragments of their names.
#pragma once

#include <string>

// The fragments, matched case-sensitively anywhere in a file's name.
extern const char* const kExcludedNameFragments[7];

// True when name holds one of the excluded fragments. Directory names are
// never tested.
bool IsExcludedProjectFile(const std::string& name);

// Reading and writing the host runtime's installation data on this machine.
#pragma once

#include <string>

// The host's installation directory, without a trailing backslash; empty when
// the host runtime is not installed (or the key cannot be read).
std::string ReadProgramRoot();
// The host's current project directory (profile "ApplicationDirectory"),
// ending in a backslash; empty when not set.
std::string ReadProjectRoot();

// Section "Corvane50" of the profile; values read into 260 bytes.
std::string ReadHostProfile(const char* key);
void WriteHostProfile(const char* key, const std::string& value);

// The host runtime's two service programs: found under the program root,
// unregistered before an install or uninstall overwrites or deletes them, and
// registered after an install until their services start automatically.
#pragma once

#include <string>
#include <vector>

// The service programs present under programRoot, as absolute paths with the
// names as stored on disk, in the order the host starts them.
std::vector<std::string> FindServicePrograms(const std::string& programRoot);
// Unregisters each of them until its service is gone (at most five times),
// closing its windows each time. Returns the number of unregistrations that
// could not be started.
int StopServicePrograms(const std::string& programRoot);
// Registers each of them until its service starts automatically (at most
// three times), half a second apart. Returns the number of failed steps:
// registrations that could not be started, and programs whose service is not
// set to start automatically after the last attempt.
int RegisterServicePrograms(const std::string& programRoot);
// False when the program could not be started.
bool RegisterServiceProgram(const std::string& path);
bool UnregisterServiceProgram(const std::string& path);

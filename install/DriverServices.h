// Kernel drivers carried by a run package: which entries are drivers, and the
// names their services and installed files get, and the service steps.
#pragma once

#include <string>

// An entry whose file name contains ".sys", with case, anywhere: a.sys and
// a.sys.bak are drivers, A.SYS is not.
bool IsKernelDriverFile(const std::string& fileName);
// The file name up to, not including, its first ".".
std::string DriverServiceName(const std::string& fileName);
// The Windows directory + "\\system32\\drivers\\" + the file name.
std::string InstalledDriverPath(const std::string& fileName);

// Stops and deletes the service name when it exists; true when it is gone
// or was never there.
bool StopAndDeleteService(const std::string& name);
// StopAndDeleteService for the driver's service name.
bool RemoveDriverService(const std::string& fileName);
// Copies directory\fileName into the system's drivers directory (keeping a
// driver already there) and creates its service. False when the paths do not
// fit or the service step failed.
bool InstallDriverFile(const std::string& fileName, const std::string& directory);
// Creates a kernel driver service for filePath, started at once and at every
// boot; nothing when the service exists. False after a failure (its message
// has been shown).
bool CreateDriverService(const std::string& name, const std::string& filePath);

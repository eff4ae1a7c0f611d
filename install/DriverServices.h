// Kernel drivers carried by a run package: which entries are drivers, and the
// names their services and installed files get. The service steps themselves
// are members of Package.
#pragma once

#include <string>

// An entry whose file name contains ".sys", with case, anywhere: a.sys and
// a.sys.bak are drivers, A.SYS is not.
bool IsKernelDriverFile(const std::string& fileName);
// The file name up to, not including, its first ".".
std::string DriverServiceName(const std::string& fileName);
// The Windows directory + "\\system32\\drivers\\" + the file name.
std::string InstalledDriverPath(const std::string& fileName);

// Finds the driver libraries that the current project needs: the device
// configuration file "Unitcfg.dat" names a class ID per device, the registry
// names the in-process server of each class, and every server becomes a
// package list item that registers the library on the target machine.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "packaging/UnitConfig.h"

class PackageList;

// Server paths are split in a buffer of 260 bytes: a longer path (259
// characters and the NUL) names no library.
constexpr size_t kMaxServerPathLength = 259;

// Reads directory + "Unitcfg.dat" (no separator added), not shared with
// other programs. False, with no records, when the file cannot be opened;
// otherwise as ReadDeviceRecords.
bool ReadDeviceConfig(const std::string& directory, DeviceRecords& records);

// The default value of HKCR\CLSID\{classId}\InprocServer32. False when the
// key or the value is missing or the value does not fit 520 bytes.
bool FindInprocServer(const std::string& classId, std::string& serverPath);

// The server path of each class ID that has one, in order, duplicates kept.
void CollectServerPaths(const std::vector<std::string>& classIds,
                        std::vector<std::string>& serverPaths);

// The last non-empty backslash-separated part of a server path; false for a
// path longer than 259 characters, which names nothing.
bool ServerLibraryName(const std::string& serverPath, std::string& name);

// Appends one item per server path that the project's device records lead
// to: the library's name, "regsvr32 /s <name>", and the program root
// ("corvane") for the simulation and OPC libraries, else driverDirectory.
void AddDriverLibraries(PackageList& list, const std::string& projectRoot,
                        const std::string& driverDirectory);

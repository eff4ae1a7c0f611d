// The installation's entry in the system's programs list ("Apps and
// features", "Programs and Features"): how a person or a deployment tool
// finds, detects and removes what an unattended install put on the machine.
//
// The entry lies under HKEY_LOCAL_MACHINE in the registry view of the running
// build: a 32-bit Lumset.exe on 64-bit Windows writes
// SOFTWARE\WOW6432Node\Microsoft\Windows\CurrentVersion\Uninstall\LumvexCorvane,
// which is where the programs list looks for 32-bit programs; the 64-bit build
// writes the 64-bit view. No view flag is given, so each build writes the
// view the system redirects it to.
#pragma once

#include <cstdint>
#include <string>

// Below HKEY_LOCAL_MACHINE.
constexpr char kProgramsListKey[] =
    "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\LumvexCorvane";

struct ProgramsListEntry {
  std::string displayName;
  std::string displayVersion;
  std::string publisher;
  std::string installLocation;  // the program path
  std::string displayIcon;
  std::string uninstallString;       // shows the completion message
  std::string quietUninstallString;  // with /S: no window
  uint32_t estimatedSizeKiB = 0;
  uint32_t noModify = 1;
  uint32_t noRepair = 1;
};

// "INSTALLER" [/S] /uninstall /program="PROGRAM" /project="PROJECT", the
// paths quoted so that spaces in them survive.
std::string UninstallCommand(const std::string& installer, const std::string& programPath,
                             const std::string& projectPath, bool quiet);

// The product version of a program file's version resource, "1.0.0.1";
// empty when it has none.
std::string ProgramFileVersion(const std::string& path);

// The entry for an installation made from installer (the copy of Lumset.exe
// in the program root) at the two paths.
ProgramsListEntry MakeProgramsListEntry(const std::string& installer,
                                        const std::string& programPath,
                                        const std::string& projectPath,
                                        const std::string& projectName, int64_t bytes);

// Paths compared as the file system does: full paths, ignoring case and
// trailing backslashes. PathIsInside is true for the directory itself too.
bool SamePath(const std::string& a, const std::string& b);
bool PathIsInside(const std::string& path, const std::string& directory);

// Replaces the entry with this one; false with the system's reason when the
// key cannot be written.
bool WriteProgramsListEntry(const ProgramsListEntry& entry, std::string& reason);
// False when there is no entry.
bool ReadProgramsListEntry(ProgramsListEntry& entry);
// Removes the entry when its InstallLocation is programPath (ignoring case
// and a trailing backslash); true when it did.
bool RemoveProgramsListEntryFor(const std::string& programPath);

// What an install or uninstall did, as values: the dialog shows its messages
// as the work goes; runs without a person turn the same values into a log's
// summary and an exit code. Pure, no Windows header.
#pragma once

#include <cstdint>
#include <vector>

#include "package/EntryOutcome.h"

// The exit codes of runs without a person: the Windows Installer's values,
// which deployment tools map out of the box.
constexpr int kExitInstalled = 0;
constexpr int kExitFailed = 1603;         // any entry or step failed, no or damaged package
constexpr int kExitHostInstalled = 1638;  // the host runtime is installed by its own setup
constexpr int kExitBadCommandLine = 1639;

enum class InstallResult {
  kInstalled,         // the sequence ran to its end (its entries and steps may still have failed)
  kHostInstalled,     // refused: the host runtime's own installation is on this machine
  kNoPackageFile,     // refused: no package file
  kOpenFailed,        // refused: the package file does not open
  kChecksumMismatch,  // refused: the package does not match its checksum file
  kDamaged,           // the package could not be read to its end; the sequence stopped there
};

struct InstallReport {
  InstallResult result = InstallResult::kInstalled;
  // One per entry read, in package order.
  std::vector<EntryOutcome> entries;
  // Service program, driver and command steps that failed.
  int failedSteps = 0;

  int EntriesRestored() const;
  int64_t BytesRestored() const;
  // Installed, every entry restored and no step failed.
  bool Complete() const;
};

struct UninstallReport {
  bool refused = false;  // a path was empty or protected: nothing was changed
  int failedSteps = 0;
  bool Complete() const { return !refused && failedSteps == 0; }
};

// 0 when complete, 1638 for the host runtime's own installation, else 1603.
int ExitCodeOf(const InstallReport& report);
int ExitCodeOf(const UninstallReport& report);

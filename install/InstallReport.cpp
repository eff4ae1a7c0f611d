/*
 * Counts restored entries and their bytes by each outcome's Done(), and turns reports into exit
 * codes. An install counts as complete only when it ran to its end, no step failed and every entry
 * was restored.
 */
#include "install/InstallReport.h"

int InstallReport::EntriesRestored() const {
  int restored = 0;
  for (const EntryOutcome& entry : entries) restored += entry.Done() ? 1 : 0;
  return restored;
}

int64_t InstallReport::BytesRestored() const {
  int64_t bytes = 0;
  for (const EntryOutcome& entry : entries) bytes += entry.Done() ? entry.size : 0;
  return bytes;
}

bool InstallReport::Complete() const {
  return result == InstallResult::kInstalled && failedSteps == 0 &&
         EntriesRestored() == int(entries.size());
}

int ExitCodeOf(const InstallReport& report) {
  if (report.result == InstallResult::kHostInstalled) return kExitHostInstalled;
  return report.Complete() ? kExitInstalled : kExitFailed;
}

int ExitCodeOf(const UninstallReport& report) {
  return report.Complete() ? kExitInstalled : kExitFailed;
}

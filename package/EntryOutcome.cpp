/*
 * Turns an entry's result into a word and its outcome into one line of text, joining the path, the
 * record position and the reason.
 */
#include "package/EntryOutcome.h"

const char* EntryResultName(EntryResult result, bool restoring) {
  switch (result) {
    case EntryResult::kDone:
      return restoring ? "restored" : "captured";
    case EntryResult::kMissing:
      return "missing";
    case EntryResult::kRefused:
      return "refused";
    case EntryResult::kDamaged:
      return "damaged";
    case EntryResult::kFailed:
      return "failed";
  }
  // Reached only for a value outside the enumerators.
  return "";
}

std::string DescribeOutcome(const EntryOutcome& outcome) {
  std::string where = outcome.path;
  // A recordIndex of -1 means no record is named.
  if (outcome.recordIndex >= 0) {
    const std::string record = "record " + std::to_string(outcome.recordIndex) +
                               " at byte offset " + std::to_string(outcome.recordOffset);
    where = where.empty() ? record : where + " (" + record + ")";
  }
  if (outcome.reason.empty()) return where;
  // For example, path "a.txt", record 3 at offset 1210 and reason "x" give "a.txt (record 3 at
  // byte offset 1210): x".
  return where.empty() ? outcome.reason : where + ": " + outcome.reason;
}

// What happened to one entry when its file was captured or restored: the
// value that counts, summaries, logs and exit codes are made from. Messages
// for a person are made from it too, by whoever faces the person.
#pragma once

#include <cstdint>
#include <string>

enum class EntryResult {
  kDone,     // captured or restored completely
  kMissing,  // capture: no file of that name (or it is a directory)
  kRefused,  // restore: its name is not plain, or its directory climbs out of its root
  kDamaged,  // restore: its record cannot give the file's bytes
  kFailed,   // the file could not be read or written completely; reason says why
};

struct EntryOutcome {
  EntryResult result = EntryResult::kDone;
  // Restore: the target path on this machine (empty when refused before it
  // was mapped). Capture: the source path.
  std::string path;
  // Why it was not done: the system's text ("There is not enough space on
  // the disk") or what is wrong with the record.
  std::string reason;
  int64_t size = 0;
  // The record, for damage: its index and byte offset in the package.
  int recordIndex = -1;
  int64_t recordOffset = -1;

  bool Done() const { return result == EntryResult::kDone; }
};

inline EntryOutcome MakeOutcome(EntryResult result, std::string path, std::string reason = {}) {
  EntryOutcome outcome;
  outcome.result = result;
  outcome.path = std::move(path);
  outcome.reason = std::move(reason);
  return outcome;
}

// "restored", "missing", "refused", "damaged", "failed"; capture says
// "captured" for kDone.
const char* EntryResultName(EntryResult result, bool restoring = true);

// "record 3 at byte offset 1210: <reason>" or "<path>: <reason>".
std::string DescribeOutcome(const EntryOutcome& outcome);
